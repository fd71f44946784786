/*
 * Normalizes, intersects and unites half-open rectangles, using IsRectEmpty to decide when a
 * result collapses to all zeros.
 */
#include "platform/Rect.h"

#include <algorithm>
#include <utility>

void Rect::NormalizeRect()
{
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}

int Rect::IntersectRect(const Rect& a, const Rect& b)
{
    Rect r(std::max(a.left, b.left), std::max(a.top, b.top),
           std::min(a.right, b.right), std::min(a.bottom, b.bottom));
    // Disjoint operands leave r inverted: [0,10) and [20,30) give left 20, right 10, so r is
    // empty.
    if (a.IsRectEmpty() || b.IsRectEmpty() || r.IsRectEmpty()) {
        SetRectEmpty();
        return 0;
    }
    *this = r;
    return 1;
}

int Rect::UnionRect(const Rect& a, const Rect& b)
{
    const bool ea = a.IsRectEmpty(), eb = b.IsRectEmpty();
    if (ea && eb) {
        SetRectEmpty();
        return 0;
    }
    // An empty operand is skipped, so its coordinates never stretch the union.
    if (ea) { *this = b; return 1; }
    if (eb) { *this = a; return 1; }
    *this = Rect(std::min(a.left, b.left), std::min(a.top, b.top),
                 std::max(a.right, b.right), std::max(a.bottom, b.bottom));
    return 1;
}
