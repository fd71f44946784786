// The multi-line side of Edit: wrapping, the scroll bar and painting the lines.
#include <algorithm>

#include "platform/ui/Edit.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/TextWrap.h"

int Edit::VisibleLines() const
{
    const int h = Font()->Height();
    // Example: a 100 px text area with a 16 px font shows 6 lines. A zero font height, or a field
    // shorter than one line, still counts as 1.
    return h > 0 ? std::max(1, TextArea().Height() / h) : 1;
}

void Edit::Rewrap()
{
    // The width is kept at least 1, so WrapText never gets zero or a negative width when the text
    // area is empty.
    lines_ = WrapText(*Font(), text_, std::max(1, TextArea().Width()));
    UpdateBar();
}

void Edit::UpdateBar()
{
    // Clamping keeps the last page full. With 20 lines and 6 visible, top_ stays within 0..14. It
    // is done before the bar check, so it holds even without a bar.
    top_ = std::clamp(top_, 0, std::max(0, static_cast<int>(lines_.size()) - VisibleLines()));
    if (!bar_) return;
    bar_->SetRange(0, std::max(0, static_cast<int>(lines_.size()) - 1));
    bar_->SetPage(VisibleLines());
    bar_->SetPos(top_);
}

void Edit::ScrollToLine(int line)
{
    const int old = top_;
    top_ = line;
    UpdateBar();
    // Repaints only when the clamped position moved, so scrolling past either end costs nothing.
    if (top_ != old) Invalidate();
}

void Edit::OnBarScroll(WParam w)
{
    // A page step leaves one line from the previous page in view, and is never less than 1.
    const int page = std::max(1, VisibleLines() - 1);
    switch (ScrollCode(w)) {
    case SCROLL_LINEUP: ScrollToLine(top_ - 1); break;
    case SCROLL_LINEDOWN: ScrollToLine(top_ + 1); break;
    case SCROLL_PAGEUP: ScrollToLine(top_ - page); break;
    case SCROLL_PAGEDOWN: ScrollToLine(top_ + page); break;
    case SCROLL_THUMBTRACK:
    case SCROLL_THUMBPOSITION: ScrollToLine(ScrollPos(w)); break;
    case SCROLL_TOP: ScrollToLine(0); break;
    // Asks for a line past the end, and UpdateBar clamps it to the last full page.
    case SCROLL_BOTTOM: ScrollToLine(static_cast<int>(lines_.size())); break;
    default: break;
    }
}

void Edit::PaintLines(Dc& dc, const Rect& area)
{
    const auto f = dc.Font();
    if (!f) return;
    const Rect saved = dc.Clip();
    dc.SetClip(area);
    // The whole-text highlight shows only while the field has the focus.
    const bool sel = allSelected_ && HasFocus();
    dc.SetTextColor(sel ? GetSysColor(COLOR_HIGHLIGHTTEXT) : TextColorFor(COLOR_WINDOWTEXT));
    int y = area.top;
    for (size_t i = static_cast<size_t>(top_); i < lines_.size() && y < area.bottom; ++i, y += f->Height()) {
        // Each line is highlighted only to its own width plus 2 px, not across the whole area.
        if (sel) dc.FillRect({area.left, y, area.left + f->TextWidth(lines_[i]) + 2, y + f->Height()}, COLOR_HIGHLIGHT);
        dc.TextOut(area.left, y, lines_[i]);
    }
    dc.SetClip(saved);
}
