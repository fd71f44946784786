// Rectangle arithmetic for the paths every repaint takes (clipping at each level of the tree,
// joining damage), inline: out of line, these calls cost a small repaint more than its pixels.
#pragma once

#include <algorithm>

#include "platform/Rect.h"

// The overlap of a and b in out; false when they do not overlap (out is then meaningless).
inline bool Overlap(const Rect& a, const Rect& b, Rect& out)
{
    out.left = std::max(a.left, b.left);
    out.top = std::max(a.top, b.top);
    out.right = std::min(a.right, b.right);
    out.bottom = std::min(a.bottom, b.bottom);
    return out.left < out.right && out.top < out.bottom;
}

// Grows into the smallest rectangle that holds both it and r; an empty one holds nothing.
inline void Join(Rect& into, const Rect& r)
{
    if (r.IsRectEmpty()) return;
    if (into.IsRectEmpty()) {
        into = r;
        return;
    }
    into = {std::min(into.left, r.left), std::min(into.top, r.top), std::max(into.right, r.right),
            std::max(into.bottom, r.bottom)};
}
