// The size grip in the main window's lower right corner: a triangle of six sunken dots.
#pragma once

#include "controls/BaseButton.h"

class SizeGrip : public BaseButton {
public:
    void Draw(PaintDc& dc, const Rect& client) override;
};
