/*
 * Draws and positions the picker's HSL sliders: RampColor gives the colour at each point of the
 * ramp on a 0..240 scale, Draw fills one vertical line per inner pixel column and rings the
 * position, and SetPos and GetPos convert between the quantity's value and the stored x.
 */
#include "controls/ColorSliderHSL.h"

#include "platform/window/PaintDc.h"

#include <cmath>

void ColorSliderHSL::SetPos(float x)
{
    // The stored x for lightness is the value shifted by a half and wrapped: value 0.75 gives
    // 0.25, value 0.5 gives 0 and then 1, the right end.
    if (param1 == kLight) {
        x -= 0.5f;
        if (x <= 0) x += 1;
    }
    nx = x;
    ny = 0;
    RedrawNow();
}

float ColorSliderHSL::GetPos() const
{
    if (param1 != kLight) return nx;
    // Undoes the shift: stored 0.25 reads back as 0.75.
    const float x = nx + 0.5f;
    return x > 1 ? x - 1 : x;
}

Vec3 ColorSliderHSL::RampColor(float e) const
{
    switch (param1) {
    case kHue: return {e * 239, 240, 120};
    case kSat: return {hue, e * 240, 120};
    case kLight: {
        const float f = e + 0.5f;
        return {hue, 240, (f > 1 ? f - 1 : f) * 240};
    }
    default: return {0, 0, 0};
    }
}

void ColorSliderHSL::Draw(PaintDc& dc, const Rect& client)
{
    SImage si;
    const int dx = client.Width(), dy = client.Height();
    if (!NewImage(si, client, 0)) return;
    // The one-pixel frame is left out; e runs from 0 at column 1 to just under 1 at column dx - 2.
    for (int i = 1; i <= dx - 2; ++i) {
        const uint32_t c = RgbFromHsl(RampColor(float(i - 1) / float(dx - 2)));
        si.VLine(i, 1, dy - 1, c);
    }
    // The marker uses the same inner width: width 102 and nx 0.5 give x 51.
    const int x = int(std::lround(float(dx - 2) * nx + 1)), y = dy / 2;
    Rect ring(x - 1, y - 1, x + 1, y + 1);
    const int types[4] = {3, 2, 3, 2}, amounts[4] = {100, 150, 200, 250};
    for (int k = 0; k < 4; ++k) {
        si.ShadeFrame(ring, 15, types[k], amounts[k]);
        ring.InflateRect(1, 1);
    }
    si.ShadeFrame(client, 15, 2, 255);
    Present(dc, si);
}
