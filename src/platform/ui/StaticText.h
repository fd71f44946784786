// Static text: one line aligned left, centred or right (optionally centred vertically), lines
// broken to the width (STATIC_WORDWRAP), or an etched horizontal line. Hidden statics serve
// as placeholders whose rectangle a dialog reads. With STATIC_NOTIFY a click on it tells the
// parent, as a list's column heading does.
#pragma once

#include "platform/ui/Control.h"

class StaticText : public Control {
public:
    bool IsTabStop() const override { return false; }
    LResult WndProc(unsigned msg, WParam w, LParam l) override;

protected:
    void Paint(Dc& dc) override;
};
