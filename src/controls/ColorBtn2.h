// The colour swatch of the style forms: a framed swatch of a colour or of a gradient over a
// checkerboard, with a drop-down box at its right when the control is wide enough. A click
// opens the colour picker on the colour, or the gradient editor on the gradient.
//
// The picker and the editor are reached through two hooks, so the swatch does not depend on
// them: pickColor is called with the button and its colour (the picker edits the colour in
// place and posts WMU_VALUECHANGED to the button, which passes it on to its parent);
// editGradient is called with the button and its gradient and runs the editor modally, which
// writes its result back into the gradient and notifies the same way. A hook left empty
// makes the click do nothing. A new swatch opens the colour picker (kept for later clicks and
// deleted with the swatch) and the gradient editor; owners may replace either hook.
#pragma once

#include "controls/BaseButton.h"
#include "imaging/GradData.h"
#include "imaging/Vec3.h"

#include <functional>

class ColorBtn2 : public BaseButton {
public:
    ColorBtn2();

    std::function<void(ColorBtn2& btn, Vec3& clr)> pickColor;
    std::function<void(ColorBtn2& btn, GradData& gradient)> editGradient;

    // The swatch and the drop-down box of a client of dx by dy pixels; the box is empty
    // when the control is too narrow for one.
    struct Parts {
        Rect swatch, box;
    };
    static Parts LayOut(int dx, int dy);

    int OnLButtonDown(unsigned flags, int x, int y) override;
    void Draw(PaintDc& dc, const Rect& client) override;

    Vec3 clr;          // the colour shown and edited in colour mode
    GradData gradient; // the gradient shown and edited in gradient mode
    int gradmode = 0;  // nonzero: gradient mode; set by the owner

private:
    void DrawSwatch(SImage& si, const Rect& swatch);
    void DrawBox(SImage& si, const Rect& box) const;
};
