// The gloss-shape row: the gloss editor, four row units high. Its value is the address of
// the editor's four points, which live as long as the row.
#pragma once

#include "controls/FcCtrl.h"
#include "controls/GlossBtn.h"

class FcGloss : public FcCtrl {
public:
    int Create(VeForm* form, std::shared_ptr<const UiFont> font, Rect r1, int szx, int& cid) override;
    int OnNotify(int id, unsigned code) override;
    void SetValue(intptr_t value) override;
    intptr_t GetValue() override { return reinterpret_cast<intptr_t>(gbtn.GetPoints()); }
    void Enable(int on) override { gbtn.Enable(on); }

    GlossBtn gbtn;
    int id = 0;
};
