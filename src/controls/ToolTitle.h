// The title bar of a floating panel: the panel's icon and its window text. Joined, it has no
// bottom edge and runs into the panel's body.
#pragma once

#include "controls/BaseButton.h"

class ToolTitle : public BaseButton {
public:
    void Draw(PaintDc& dc, const Rect& client) override;

    int joined = 1;
};
