// The arrow button of scroll bars and combo lists: a small triangle pointing up, down, left
// or right (param1 1 to 4) in a shaded box. It repeats its click while held.
#pragma once

#include "controls/BaseButton.h"

enum : int { ARR_UP = 1, ARR_DOWN = 2, ARR_LEFT = 3, ARR_RIGHT = 4 };

class ArrBtn : public BaseButton {
public:
    ArrBtn() { autorepeat = 1; }

    // The shaded sides: 1 top, 2 bottom, 4 left, 8 right (all by default). A vertical bar's
    // arrows leave the edge next to the thumb track unshaded.
    void SetSides(int mask);
    void Draw(PaintDc& dc, const Rect& client) override;

    // Draws the arrow for direction dir into si (w by h) in color; pressed moves it a pixel.
    static void DrawArrow(SImage& si, int dir, int pressed, uint32_t color);

    int sides = 15;
};
