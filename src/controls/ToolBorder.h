// A border of a floating panel, by which the user resizes it: param2 1 left, 2 right,
// 3 bottom; param1 holds the panel's resize flags for its owner.
#pragma once

#include "controls/BaseButton.h"

class ToolBorder : public BaseButton {
public:
    void Draw(PaintDc& dc, const Rect& client) override;
};
