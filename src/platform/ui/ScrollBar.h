// A scroll bar: arrows at both ends, a trough and a thumb sized by the page. It reports every
// request (line, page, thumb track and position, end) to its parent with MSG_VSCROLL or
// MSG_HSCROLL and leaves moving to the parent, which answers with SetPos; only while the thumb
// is dragged does the bar draw it where the pointer holds it. Pressing an arrow or the trough
// repeats on a timer while held.
#pragma once

#include "platform/ui/Control.h"

class ScrollBar : public Control {
public:
    explicit ScrollBar(bool vertical = true) : vertical_(vertical) {}

    static int Thickness();

    void SetRange(int min, int max);
    void SetPage(int page);
    void SetPos(int pos);  // clamped to min .. max - page + 1
    int Pos() const { return pos_; }
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Page() const { return page_; }
    int MaxPos() const;
    bool IsTabStop() const override { return false; }
    // The parent's own scroll bar: requests carry 0 in place of the bar's handle.
    bool notifyOwnBar = false;

    LResult WndProc(unsigned msg, WParam w, LParam l) override;

protected:
    void Paint(Dc& dc) override;

private:
    enum Part { NONE, ARROW_LESS, ARROW_MORE, PAGE_LESS, PAGE_MORE, THUMB };
    struct Layout {
        int length = 0, arrow = 0, thumbStart = 0, thumbLen = 0;
    };
    Layout Measure(int pos) const;
    Part HitPart(Point p) const;
    int Along(Point p) const { return vertical_ ? p.y : p.x; }
    int PosFromThumb(int start) const;
    void Request(unsigned code, int pos = 0);
    void RepeatStep();

    bool vertical_;
    int min_ = 0, max_ = 100, page_ = 0, pos_ = 0;
    Part pressed_ = NONE;
    int dragOffset_ = 0, trackPos_ = 0;
};
