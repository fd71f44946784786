// A tone curve drawn as a filled area: white under the curve, grey above, in a double frame.
// The spline is the caller's and must outlive the graph.
#pragma once

#include "controls/BaseButton.h"

class Spline;

class Graph : public BaseButton {
public:
    void SetSpline(const Spline* s) { spline = s; }
    void Draw(PaintDc& dc, const Rect& client) override;
    // Draws the graph of a w by h client into si.
    void Render(SImage& si, int w, int h) const;

    const Spline* spline = nullptr;
};
