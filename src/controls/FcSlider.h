// A slider row: the slider (its caption format draws the value, "Opacity, (%d%%)"), and at
// the right a number field with spin arrows. Moving the slider writes the number; typing a
// whole number within the range moves the slider and posts it, even between the slider's
// steps; anything else typed is ignored, and the field shows the value in force again when
// it is left. The value is an integer within minimum ... maximum.
#pragma once

#include <string>

#include "controls/FcCtrl.h"
#include "controls/Slider2.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UpDown.h"

class FcSlider : public FcCtrl {
public:
    static constexpr int kFieldDu = 35;   // the number field's width in dialog units
    static constexpr int kSliderGapDu = 40;  // the slider ends this far left of the row's end

    FcSlider(std::string format, int vmin, int vmax) : text(std::move(format)), v1(vmin), v2(vmax) {}

    int Create(VeForm* form, std::shared_ptr<const UiFont> font, Rect r1, int szx, int& cid) override;
    int OnNotify(int id, unsigned code) override;
    void SetValue(intptr_t value) override;
    intptr_t GetValue() override;
    void Enable(int on) override;
    void Layout(int width) override;

    // The number a field's text holds, read whole (blanks around it allowed), into v when it
    // lies within min ... max; false, v untouched, for any other text ("12abc", "1e3", "").
    static bool ReadNumber(const std::string& text, int min, int max, int& v);

    int Min() const { return v1; }
    int Max() const { return v2; }

    Slider2 slider;
    Edit edit;
    UpDown spin;
    int sid = 0, eid = 0, uid = 0;

private:
    bool OnSliderMoved();
    bool OnFieldChanged();
    void OnFieldLeft();

    std::string text;
    int v1, v2;
    int value = 0;  // the value in force: last set, moved to or typed
};
