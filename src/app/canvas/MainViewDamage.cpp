#include "app/canvas/MainViewDamage.h"

#include "scene/PqObj.h"

#include <cstddef>

namespace {

void Add(Rect& damage, Rect r)
{
    if (r.IsRectEmpty()) return;
    // Antialiased edges may touch the pixel just outside a rectangle.
    r.InflateRect(1, 1);
    damage.UnionRect(damage, r);
}

void AddAll(Rect& damage, const std::vector<Rect>& rects)
{
    for (const Rect& r : rects) Add(damage, r);
}

const ViewFrame::Item* Find(const ViewFrame& f, const PqObj* o, size_t& index)
{
    for (size_t i = 0; i < f.items.size(); i++)
        if (f.items[i].obj == o) {
            index = i;
            return &f.items[i];
        }
    return nullptr;
}

// An object that changed, appeared, moved in the stack or was drawn anew damages where it
// was and where it is now.
bool ObjectsDamage(const ViewFrame& a, const ViewFrame& b, Rect& damage)
{
    for (size_t i = 0; i < b.items.size(); i++) {
        const ViewFrame::Item& now = b.items[i];
        size_t at = 0;
        const ViewFrame::Item* was = Find(a, now.obj, at);
        const bool same = was && !now.changed && at == i && was->rect == now.rect && was->stamp == now.stamp &&
                          was->blend == now.blend;
        if (same) continue;
        // A clipping mask clears everything below it outside itself: the whole canvas.
        if (now.blend == PQB_CLIP || (was && was->blend == PQB_CLIP)) return false;
        Add(damage, now.rect);
        if (was) Add(damage, was->rect);
    }
    for (const ViewFrame::Item& was : a.items) {
        size_t at = 0;
        if (Find(b, was.obj, at)) continue;
        if (was.blend == PQB_CLIP) return false;
        Add(damage, was.rect);
    }
    return true;
}

}  // namespace

Rect FrameDamage(const ViewFrame& a, const ViewFrame& b)
{
    const Rect all(Point(0, 0), b.size);
    if (!a.valid || !b.valid || a.size != b.size || a.zpos != b.zpos || a.background != b.background || a.whole ||
        b.whole)
        return all;
    Rect damage;
    if (!ObjectsDamage(a, b, damage)) return all;
    if (a.phase != b.phase || a.frames != b.frames) {
        AddAll(damage, a.frames);
        AddAll(damage, b.frames);
    }
    if (a.caret != b.caret) {
        Add(damage, a.caret);
        Add(damage, b.caret);
    }
    if (a.band != b.band) {
        Add(damage, a.band);
        Add(damage, b.band);
    }
    Rect clipped;
    clipped.IntersectRect(damage, all);
    return clipped;
}
