/*
 * Draws the spline as a filled area into an image: each pixel column gets a white line from the
 * curve down to the bottom, over grey inside a shaded frame.
 */
#include "controls/Graph.h"

#include <algorithm>
#include <cmath>

#include "imaging/Spline.h"
#include "imaging/Veri.h"
#include "platform/window/PaintDc.h"

void Graph::Render(SImage& si, int w, int h) const
{
    if (!VERI(si.Create(w, h, 0xFF646464))) return;
    si.ShadeFrame2(Rect(0, 0, w, h), 15, 3, 2, 50);
    if (!spline) return;
    for (int i = 0; i < w; ++i) {
        // A graph one pixel wide shows the curve's start.
        const double t = w > 1 ? static_cast<double>(i) / (w - 1) : 0.0;
        // With a height of 100, a value of 0.75 puts the top at row 25; values outside 0..1 are
        // clamped to the edges.
        const double top = (1.0 - spline->Eval(t)) * h;
        const int y0 = static_cast<int>(std::clamp(top, 0.0, static_cast<double>(h)));
        si.VLine(i, y0, h, 0xFFFFFFFF);
    }
}

void Graph::Draw(PaintDc& dc, const Rect& client)
{
    SImage si;
    Render(si, client.Width(), client.Height());
    if (si.IsValid()) Present(dc, si);
}
