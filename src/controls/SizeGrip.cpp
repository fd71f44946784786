/*
 * Paints the grip as a diagonal gradient, with a lighter overlay under hover and small frames set
 * in a triangle.
 */
#include "controls/SizeGrip.h"

#include "platform/window/PaintDc.h"

#include <numbers>

void SizeGrip::Draw(PaintDc& dc, const Rect& client)
{
    constexpr float kDiagonal = std::numbers::pi_v<float> / 4;
    SImage si;
    NewImage(si, client, 0xFFFFFFFF);
    const int w = si.w, h = si.h;
    si.GradientRect(0, 0, w, h, 0xFFC8C8C8, 0xFF3F6C7E, kDiagonal, 1.0f);
    if (hover) si.GradientRect(0, 0, w, h, 0x64FFFFFF, 0xFFFFFFFF, kDiagonal, 2.0f);
    else si.GradientRect(0, 0, w, h, 0x46FFFFFF, 0xE1FFFFFF, kDiagonal, 2.0f);
    // i + j ≤ 2 gives 3 + 2 + 1 = 6 dots, 4 pixels apart, running from the bottom-right corner.
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; i + j <= 2; ++j)
            si.ShadeFrame(Rect(w - 4 * i - 5, h - 5 - 4 * j, w - 4 * i - 2, h - 2 - 4 * j), 15, 1, 50);
    si.ShadeFrame(client, 1 | 4, 2, 10);
    Present(dc, si);
}
