#include "controls/ToolBorder.h"

#include "platform/window/PaintDc.h"

#include <numbers>

void ToolBorder::Draw(PaintDc& dc, const Rect& client)
{
    SImage si;
    NewImage(si, client, 0xFFCDDBE5);
    const int w = si.w, h = si.h;
    // The frame starts above the control (and for the sides ends below it), so that only
    // the outer edges show and the border joins the panel's other pieces.
    if (param2 == 3) {
        si.ShadeFrame2(Rect(0, -2, w, h), 2 | 4 | 8, 2, 3, 100);
    } else {
        si.GradientRect(0, 0, w, h, 0xFFECECF1, 0xFFCDDBE5, std::numbers::pi_v<float> / 2, 1.0f);
        si.ShadeFrame2(Rect(0, -2, w, h + 2), param2 == 1 ? 4 : 8, 2, 3, 100);
    }
    Present(dc, si);
}
