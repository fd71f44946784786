// A colour or gradient row: a label and the swatch button. The swatch opens the colour
// picker or the gradient editor itself and hears back WMU_VALUECHANGED, which it passes on to
// the form with its id; the row then posts the address of the swatch's colour (a Vec3) or
// gradient (a GradData), which lives as long as the row.
#pragma once

#include <string>

#include "controls/ColorBtn2.h"
#include "controls/FcCtrl.h"

class FcColorSel : public FcCtrl {
public:
    FcColorSel(std::string label, int gradmode);

    int Create(VeForm* form, std::shared_ptr<const UiFont> font, Rect r1, int szx, int& cid) override;
    int OnNotify(int id, unsigned code) override;
    void SetValue(intptr_t value) override;
    intptr_t GetValue() override;
    void Enable(int on) override;

    ColorBtn2 cbtn;
    int id = 0;

private:
    std::string text;
};
