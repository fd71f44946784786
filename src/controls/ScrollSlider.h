// The thumb track of a scroll bar. The thumb's place is the base class's normalised press
// point along the bar (0 at the start, 1 at the end), which a press or drag on the track sets
// and which the bar sets when its position changes. The thumb is as long as the track less
// the range, but at least twice the bar's thickness.
#pragma once

#include "controls/BaseButton.h"

class ScrollSlider : public BaseButton {
public:
    static constexpr int kDefaultRange = 1000000;

    void SetPos(float t) { SetPos(t, t); }
    void SetPos(float x, float y);
    void Draw(PaintDc& dc, const Rect& client) override;

    // Offset and length of the thumb along a track of length len and thickness thick.
    static void Thumb(int len, int thick, int range, float t, int& offset, int& length);

    int vertical = 1;
    int range = kDefaultRange;
};
