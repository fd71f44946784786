// Static text: one line aligned left, centred or right (optionally centred vertically), lines
// broken to the width (STATIC_WORDWRAP), or an etched horizontal line. Hidden statics serve
// as placeholders whose rectangle a dialog reads.
#pragma once

#include "platform/ui/Control.h"

class StaticText : public Control {
public:
    bool IsTabStop() const override { return false; }

protected:
    void Paint(Dc& dc) override;
};
