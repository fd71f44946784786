/*
 * Stores the thumb's normalised place and paints the track, drawing the thumb from Thumb's offset
 * and length along the axis that vertical selects.
 */
#include "controls/ScrollSlider.h"

#include "platform/window/PaintDc.h"

#include <algorithm>

void ScrollSlider::SetPos(float x, float y)
{
    nx = x;
    ny = y;
    RedrawNow();
}

void ScrollSlider::Thumb(int len, int thick, int rng, float t, int& offset, int& length)
{
    // In 64 bits: a range near the int limits must not wrap the difference.
    length = int(std::max<long long>(static_cast<long long>(len) - rng, 2LL * thick));
    // With len 200, range 150 and thick 16, the thumb is max(50, 32) = 50 long, and t 0.5 puts it
    // at offset 75.
    offset = int(float(len - length) * t);
}

void ScrollSlider::Draw(PaintDc& dc, const Rect& client)
{
    SImage si;
    NewImage(si, client, 0xFFFAFAFA);
    if (enabled) {
        si.ShadeFrame(client, 15, 2, 10);
        const int len = vertical ? si.h : si.w, thick = vertical ? si.w : si.h;
        int offset, length;
        Thumb(len, thick, range, vertical ? ny : nx, offset, length);
        const uint32_t color = hover ? 0xFF5093B3 : 0xFFB4B4B4;
        const int a0 = offset + 3, a1 = offset + length - 2;
        if (vertical) si.FillRect(Rect(4, a0, thick - 4, a1), color);
        else si.FillRect(Rect(a0, 4, a1, thick - 4), color);
    }
    Present(dc, si);
}
