// The editing operations of the document's commands: grouping, ungrouping and breaking
// shapes apart, stacking order, deleting and duplicating the selected top-level children.
#include "scene/PqGroup.h"

#include "imaging/Veri.h"
#include "scene/ObjFactory.h"
#include "scene/PqShape.h"

#include <algorithm>
#include <cstddef>

int PqGroup::SelCount() const
{
    return static_cast<int>(std::count_if(objs.begin(), objs.end(), [](const PqObj* o) { return o->selected != 0; }));
}

int PqGroup::CanGroup() const { return SelCount() > 1 ? 1 : 0; }

void PqGroup::GroupSelected(float zoom)
{
    if (SelCount() <= 1) return;
    auto made = std::make_unique<PqGroup>();
    Rect r;
    size_t at = 0;
    for (size_t i = 0; i < objs.size();) {
        if (!objs[i]->selected) {
            i++;
            continue;
        }
        objs[i]->MergeRect(r);
        made->objs.push_back(objs.take(i));
        at = i;
    }
    VERI_T("g->objs.size()>1", made->objs.size() > 1);
    // The group takes the stacking place of the topmost grouped object.
    PqGroup* g = objs.insert(at, std::move(made));
    g->SetSelected(1);
    // The unit square onto the grouped bounds, from device pixels back to document pixels.
    const float cx = static_cast<float>(r.left + r.right) / 2.0f;
    const float cy = static_cast<float>(r.top + r.bottom) / 2.0f;
    g->matrix = Mat4::Scale(1.0f / zoom) * Mat4::Translate(cx, cy) *
                Mat4::Scale(static_cast<float>(r.Width()), static_cast<float>(r.Height()));
}

namespace {

// A selected shape whose base outline holds more than one contour breaks apart.
bool CanBreak(const PqObj* o)
{
    const PqShape* s = o->selected && o->type == PQO_SHAPE ? dynamic_cast<const PqShape*>(o) : nullptr;
    return s && s->outline.NumContours() > 1;
}

} // namespace

int PqGroup::CanUngroup() const
{
    for (const PqObj* o : objs)
        if (o->selected && o->type == PQO_GROUP) return 1;
    for (const PqObj* o : objs)
        if (CanBreak(o)) return 2;
    return 0;
}

void PqGroup::Ungroup()
{
    if (CanUngroup() == 2) {
        BreakSelected();
        return;
    }
    for (size_t i = 0; i < objs.size();) {
        PqObj* o = objs[i];
        if (!o->selected || o->type != PQO_GROUP) {
            i++;
            continue;
        }
        // A group of any size dissolves: loading and storing can leave one with a single child.
        i += Dissolve(i);
    }
}

size_t PqGroup::Dissolve(size_t i)
{
    std::unique_ptr<PqObj> o = objs.take(i);
    return objs.splice(i, static_cast<PqGroup&>(*o).objs);
}

void PqGroup::BreakSelected()
{
    for (size_t i = 0; i < objs.size();) {
        PqObj* o = objs[i];
        if (!CanBreak(o)) {
            i++;
            continue;
        }
        // The pieces go in above the shape, in contour order; a shape whose contours are all
        // flat yields none and stays as it was.
        const int made = static_cast<const PqShape*>(o)->BreakApart(objs, static_cast<int>(i) + 1);
        if (made == 0) {
            i++;
            continue;
        }
        objs.erase(i);
        i += static_cast<size_t>(made);
    }
}

namespace {

bool Sel(const PqObj* o) { return o->selected != 0; }

// The lowest unselected child with a selected one somewhere above it: {unselected, selected}.
bool FindSelectedAbove(const OwnedList<PqObj>& v, size_t& u, size_t& s)
{
    size_t i = 0;
    while (i < v.size() && Sel(v[i])) i++;
    if (i == v.size()) return false;
    u = i;
    for (i = u + 1; i < v.size(); i++)
        if (Sel(v[i])) {
            s = i;
            return true;
        }
    return false;
}

// The highest unselected child with a selected one somewhere below it.
bool FindSelectedBelow(const OwnedList<PqObj>& v, size_t& u, size_t& s)
{
    size_t i = v.size();
    while (i > 0 && Sel(v[i - 1])) i--;
    if (i == 0) return false;
    u = i - 1;
    for (i = u; i > 0; i--)
        if (Sel(v[i - 1])) {
            s = i - 1;
            return true;
        }
    return false;
}

} // namespace

int PqGroup::CanSendToBack() const
{
    size_t u, s;
    return objs.size() >= 2 && FindSelectedAbove(objs, u, s) ? 1 : 0;
}

void PqGroup::SendToBack()
{
    size_t u, s;
    while (FindSelectedAbove(objs, u, s)) objs.move(s, u);
}

int PqGroup::CanBringToFront() const
{
    size_t u, s;
    return objs.size() >= 2 && FindSelectedBelow(objs, u, s) ? 1 : 0;
}

void PqGroup::BringToFront()
{
    size_t u, s;
    while (FindSelectedBelow(objs, u, s)) objs.move(s, u);
}

int PqGroup::CanSendBackward() const
{
    for (size_t i = 1; i < objs.size(); i++)
        if (Sel(objs[i]) && !Sel(objs[i - 1])) return 1;
    return 0;
}

void PqGroup::SendBackward()
{
    for (size_t i = 1; i < objs.size(); i++)
        if (Sel(objs[i]) && !Sel(objs[i - 1])) objs.swap(i, i - 1);
}

int PqGroup::CanBringForward() const
{
    for (size_t i = 0; i + 1 < objs.size(); i++)
        if (Sel(objs[i]) && !Sel(objs[i + 1])) return 1;
    return 0;
}

void PqGroup::BringForward()
{
    for (size_t i = objs.size(); i-- > 1;)
        if (Sel(objs[i - 1]) && !Sel(objs[i])) objs.swap(i - 1, i);
}

void PqGroup::DeleteSelected()
{
    objs.erase_if(Sel);
}

void PqGroup::DuplicateSelected()
{
    for (size_t i = 0; i < objs.size(); i++) {
        PqObj* o = objs[i];
        if (!Sel(o)) continue;
        std::unique_ptr<PqObj> c = NewSceneObj(o->type);
        if (!VERI_T("o!=NULL", c != nullptr)) continue;
        o->CopyTo(c.get());
        c->Transform(Mat4::Translate(10.0f, 10.0f));
        objs.insert(i + 1, std::move(c));
        o->SetSelected(0);
        i++;  // skip the copy
    }
}
