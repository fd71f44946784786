// Group operations the libraries use to turn document objects into library entries: taking
// the style of the one selected object, and making one item of a selection (normalised to the
// unit frame and flattened).
#include "scene/PqGroup.h"

#include "scene/PqShape.h"

#include <algorithm>
#include <climits>

namespace {

const PqObj* FindSelLeaf(const PqGroup& g)
{
    for (const PqObj* o : g.objs) {
        if (!o->selected) continue;
        if (o->type == PQO_TEXT || o->type == PQO_SHAPE) return o;
        if (const PqGroup* c = dynamic_cast<const PqGroup*>(o))
            if (const PqObj* f = FindSelLeaf(*c)) return f;
    }
    return nullptr;
}

// The union of the leaves' outline boxes (26.6 units) of the last update.
void UnionLeafBoxes(const PqGroup& g, Rect& r, bool& any)
{
    for (const PqObj* o : g.objs) {
        if (const PqGroup* c = dynamic_cast<const PqGroup*>(o)) {
            UnionLeafBoxes(*c, r, any);
            continue;
        }
        if (o->obox.IsRectEmpty()) continue;
        r = any ? Rect(std::min(r.left, o->obox.left), std::min(r.top, o->obox.top),
                       std::max(r.right, o->obox.right), std::max(r.bottom, o->obox.bottom))
                : o->obox;
        any = true;
    }
}

// Moves the leaves of g, in order, to the end of out; the nested groups go.
void Flatten(PqGroup& g, OwnedList<PqObj>& out)
{
    g.objs.drain([&out](std::unique_ptr<PqObj> o) {
        if (PqGroup* c = dynamic_cast<PqGroup*>(o.get())) Flatten(*c, out);
        else out.push_back(std::move(o));
    });
}

} // namespace

int PqGroup::GetSelStyle(PqShape* dst) const
{
    const PqShape* s = dynamic_cast<const PqShape*>(FindSelLeaf(*this));
    if (!s) return 0;
    // The shape part only: a text's layout has no place in a style.
    s->PqShape::CopyTo(dst);
    dst->type = PQO_SHAPE;
    return 1;
}

void PqGroup::Normalize()
{
    const PqShape plain;
    SetSelected(1);
    CopyStyles(&plain);
    for (PqObj* o : objs)
        if (PqShape* s = dynamic_cast<PqShape*>(o)) {
            s->opacity = plain.opacity;
            s->blur = plain.blur;
            s->embolden = plain.embolden;
        }
    const Mat4 id = Mat4::Identity();
    Invalidate();
    Update(id, id, id);
    Rect box;
    bool any = false;
    UnionLeafBoxes(*this, box, any);
    Invalidate();
    if (!any) return;
    const float w = float(box.Width()) / 64.0f, h = float(box.Height()) / 64.0f;
    const float cx = float((double(box.left) + box.right) / 128.0), cy = float((double(box.top) + box.bottom) / 128.0);
    const float side = std::max(w, h);
    const float k = side > 0 ? 1.0f / side : 1.0f;
    Transform(Mat4::Scale(k) * Mat4::Translate(-cx, -cy));
}

std::unique_ptr<PqObj> PqGroup::Collapse(std::unique_ptr<PqGroup> g)
{
    OwnedList<PqObj> flat;
    Flatten(*g, flat);
    g->objs = std::move(flat);
    if (g->objs.size() == 1) return g->objs.take(0);
    return g;
}
