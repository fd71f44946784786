/*
 * Keeps the position clamped into the range and fills the inside of the sunken frame from the left
 * in proportion to it.
 */
#include "platform/ui/ProgressBar.h"

#include <algorithm>

void ProgressBar::SetRange(int min, int max)
{
    min_ = min;
    // A max below min collapses to min, so the span is never negative.
    max_ = std::max(min, max);
    pos_ = std::clamp(pos_, min_, max_);
    Invalidate();
}

void ProgressBar::SetPos(int pos)
{
    pos = std::clamp(pos, min_, max_);
    if (pos == pos_) return;
    pos_ = pos;
    Invalidate();
}

void ProgressBar::Paint(Dc& dc)
{
    const Rect c = dc.Bounds();
    dc.FillRect(c, COLOR_BTNFACE);
    dc.Frame3d(c, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHILIGHT));
    Rect in = c;
    in.DeflateRect(2, 2);
    const int span = max_ - min_;
    // The product is taken in 64 bits. With an inner width of 196 and pos 30 in 0 .. 100, the fill
    // is 196 * 30 / 100 = 58 pixels.
    const int w = span > 0 ? static_cast<int>(static_cast<long long>(in.Width()) * (pos_ - min_) / span) : 0;
    dc.FillRect({in.left, in.top, in.left + w, in.bottom}, COLOR_HIGHLIGHT);
}
