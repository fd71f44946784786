// The read-out of the colour picker: its window text (the picked colour's values) fitted
// into the control on a light face.
#pragma once

#include "controls/BaseButton.h"

class ColorStatHSL : public BaseButton {
public:
    void Draw(PaintDc& dc, const Rect& client) override;
};
