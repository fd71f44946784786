/*
 * Paints the minimise box: a gradient box inset from the control's edges, lighter while hover is
 * set, with a dark line below it, a gloss on its upper half and a partial frame around the client.
 */
#include "controls/ToolMin.h"

#include "controls/UiEnv.h"
#include "platform/window/PaintDc.h"

#include <numbers>

void ToolMin::Draw(PaintDc& dc, const Rect& client)
{
    constexpr float kDown = std::numbers::pi_v<float> / 2;
    SImage si;
    NewImage(si, client, 0xFFECECF1);
    const int w = si.w, h = si.h;
    // The inset grows with the interface scale. Example: a T(25) of 25 gives e = 0 and f = 5; a
    // T(25) of 37 gives e = 4 and f = 9.
    const int e = (UiEnv::T(25) - 25) / 3, f = e + 5;
    const Rect box(f, f, w - f, h - f);
    si.GradientRect(box.left, box.top, box.Width(), box.Height(), hover ? 0xFFFAFAFF : 0xFFECECF1,
                    hover ? 0xFF94C2D8 : 0xFF86B4CA, -kDown, 1.0f);
    si.ShadeHLine(box.bottom, box.left, box.right, -50);
    si.ShadeHLine(box.bottom + 1, box.left, box.right, -100);
    si.ShadeFrame(box, 15, 2, 50);
    si.GradientRect(box.left + 1, box.top + 1, box.Width() - 2, box.Height() / 2, 0xFFFFFFFF, 0x00FFFFFF, kDown, 0.5f);
    si.ShadeFrame2(client, 1 | 8, 2, 3, 100);
    Present(dc, si);
}
