// The zoom buttons of the main window: param1 0 is the percentage readout (its window text
// beside an icon), 1 the plus and any other value the minus button.
#pragma once

#include "controls/BaseButton.h"

class ScaleButton : public BaseButton {
public:
    void Draw(PaintDc& dc, const Rect& client) override;
};
