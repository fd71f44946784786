// The page preview of the print dialog: the page as a white sheet with a shadow, scaled to
// fit with a margin, and the image's place on it as a grey hatch. The six values are in any
// one unit the owner likes (the printer's pixels).
#pragma once

#include "platform/ui/Button.h"

class PagePrevCtrl : public Button {
public:
    PagePrevCtrl() : Button(CtlKind::OwnerDraw) {}

    // New page and image values, then a repaint at once. Answers 1.
    int Redraw(float pageW, float pageH, float imageW, float imageH, float imageX, float imageY);

    // Where the page and the image land in a preview of w by h pixels; empty rectangles when
    // there is no page to draw (no size, or no room for one).
    struct Layout {
        Rect page, image;
    };
    Layout LayOut(int w, int h) const;

    float pagew = 0, pageh = 0;
    float imagew = 0, imageh = 0;
    float imagex = 0, imagey = 0;

protected:
    void DrawItemNow(DrawItem& item) override;
};
