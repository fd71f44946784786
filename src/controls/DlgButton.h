// The push buttons of the template library dialog: a bar button with its icon square in the
// left end and a down state the owner sets (the page or view that is on).
#pragma once

#include "controls/BaseButton.h"

class DlgButton : public BaseButton {
public:
    void Draw(PaintDc& dc, const Rect& client) override;

    int down = 0;
};
