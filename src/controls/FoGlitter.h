// The Gloss page: opacity, the shape presets, rotation, the gloss-shape editor and the
// highlight's gradient. The editor previews the page's opacity and gradient; a preset writes
// its shape and values to the document at once, and the list falls back to "Custom" when the
// user edits the shape, opacity or gradient (not the rotation).
#pragma once

#include "controls/VeForm.h"
#include "imaging/Vec3.h"

class GlossBtn;

class FoGlitter : public VeForm {
public:
    struct Preset {
        const char* name;
        Vec3 pts[4];
        int opacity, rotate, grad, grada;
    };
    static constexpr int kPresets = 7;
    // Entries 1 to 7 of the presets list; entry 0 is "Custom".
    static const Preset kPreset[kPresets];

protected:
    void BuildCtrls() override;
    void OnValueChanged(const std::string& name, intptr_t value, int user) override;

private:
    GlossBtn* Editor() const;
    void ApplyPreset(const Preset& p);
    void ShowCustom();
};
