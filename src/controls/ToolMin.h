// A minimise box for a panel title. No panel shows one at present; the class is kept so that
// a panel can.
#pragma once

#include "controls/BaseButton.h"

class ToolMin : public BaseButton {
public:
    void Draw(PaintDc& dc, const Rect& client) override;
};
