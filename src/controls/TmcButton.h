// A category tab of the template library dialog. All tabs share one vertical gradient: the
// owner gives each tab the gradient's points and its background's origin in the tab's own
// client pixels, so the tabs read as one surface.
#pragma once

#include "controls/BaseButton.h"

class TmcButton : public BaseButton {
public:
    void Draw(PaintDc& dc, const Rect& client) override;

    const SImage* bgi = nullptr;  // the dialog's background image
    int x0 = 0, y0 = 0;           // gradient start, and where bgi's origin lies in this tab
    int x1 = 0, y1 = 0;           // gradient end
    int selected = 0;
};
