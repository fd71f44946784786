/*
 * Implements a group as an owned list of children and forwards most operations to each child in
 * list order, adding PqObj's own behaviour where the base has one. Selection flows both ways:
 * SetSelected pushes a value down, while SelectOnly recomputes the group's flag from its children.
 * Copies go through CreateObj on the destination, so a child whose type has no maker is left out
 * of the copy.
 */
#include "scene/PqGroup.h"

#include "imaging/Veri.h"
#include "scene/ObjFactory.h"

PqGroup::PqGroup() { type = PQO_GROUP; }

PqGroup::~PqGroup() { DeleteAll(); }

void PqGroup::DeleteAll() { objs.clear(); }

PqObj* PqGroup::CreateObj(int t)
{
    // A code with no maker is traced and yields null; otherwise the new child is appended at the
    // end of the list.
    std::unique_ptr<PqObj> o = NewSceneObj(t);
    if (!VERI_T("o!=NULL", o != nullptr)) return nullptr;
    return objs.push_back(std::move(o));
}

void PqGroup::CopyStyles(const PqObj* src)
{
    for (PqObj* o : objs) {
        if (!o->selected) continue;
        o->CopyStyles(src);
        // Restyled children are invalidated only when this group is the scene (type PQO_SCENE); a
        // plain group does not invalidate them.
        if (type == PQO_SCENE) o->Invalidate();
    }
}

PqObj* PqGroup::FirstShape()
{
    // Only direct children are searched; a text or shape nested inside a subgroup is not found.
    for (PqObj* o : objs)
        if (o->type == PQO_TEXT || o->type == PQO_SHAPE) return o;
    return nullptr;
}

void PqGroup::CopyChildrenTo(PqGroup* dst) const
{
    for (const PqObj* o : objs)
        if (PqObj* c = dst->CreateObj(o->type)) o->CopyTo(c);
}

void PqGroup::CopyTo(PqObj* dst) const
{
    PqObj::CopyTo(dst);
    CopyChildrenTo(static_cast<PqGroup*>(dst));
}

void PqGroup::CopySelectedTo(PqGroup* dst) const
{
    PqObj::CopyTo(dst);
    // Unlike CopyTo, only the directly selected children are copied, each one in full.
    for (const PqObj* o : objs)
        if (o->selected)
            if (PqObj* c = dst->CreateObj(o->type)) o->CopyTo(c);
}

int PqGroup::IsEqual(const PqObj* o, EqualBy by) const
{
    // Equal types make o a group too.
    if (!PqObj::IsEqual(o, by)) return 0;
    const PqGroup* g = static_cast<const PqGroup*>(o);
    // The counts are compared first so the loop can index both lists; children must match position
    // by position.
    if (g->objs.size() != objs.size()) return 0;
    for (size_t i = 0; i < objs.size(); i++)
        if (objs[i]->type != g->objs[i]->type || !objs[i]->IsEqual(g->objs[i], by)) return 0;
    return 1;
}

void PqGroup::CollectStyles(PqGroup* list)
{
    for (PqObj* o : objs) o->CollectStyles(list);
}

// Legacy records hold no groups: the document's legacy reader creates the objects itself.
void PqGroup::ImportLegacy(const PqOldObj&) {}

void PqGroup::GetColorRefs(std::vector<Vec3*>& refs, int selonly)
{
    PqObj::GetColorRefs(refs, selonly);
    for (PqObj* o : objs) o->GetColorRefs(refs, selonly);
}

void PqGroup::GetColors(std::vector<Vec3>& colors) const
{
    for (const PqObj* o : objs) o->GetColors(colors);
}

void PqGroup::PassDown(intptr_t a, intptr_t b)
{
    for (PqObj* o : objs) o->PassDown(a, b);
}

Rect PqGroup::GetSelRect() const
{
    Rect r;
    for (const PqObj* o : objs) {
        if (!o->selected) continue;
        // The document shows the whole selection; a group folds by composition code.
        if (type == PQO_SCENE) r.UnionRect(r, o->GetRect(1));
        else o->MergeRect(r);
    }
    return r;
}

void PqGroup::SetSelected(int v)
{
    // An empty group has nothing to select.
    selected = objs.empty() ? 0 : v;
    for (PqObj* o : objs) o->SetSelected(v);
}

void PqGroup::SelectOnly(const PqObj* o)
{
    if (o == this) {
        SetSelected(1);
        return;
    }
    int any = 0;
    for (PqObj* c : objs) {
        c->SelectOnly(o);
        if (c->selected) any = 1;
    }
    // The group counts as selected exactly when at least one child stayed selected after the pass.
    selected = any;
}

PqObj* PqGroup::FindSelText(PqObj* o)
{
    for (PqObj* c : objs)
        if (c->FindSelText(o)) return o;
    return nullptr;
}

int PqGroup::CountSelected(int t) const
{
    int n = 0;
    for (const PqObj* o : objs) n += o->CountSelected(t);
    return n;
}

void PqGroup::TransformSelected(const Mat4& a, const Mat4& m)
{
    PqObj::TransformSelected(a, m);
    for (PqObj* o : objs) o->TransformSelected(a, m);
}

void PqGroup::Transform(const Mat4& m)
{
    PqObj::Transform(m);
    for (PqObj* o : objs) o->Transform(m);
}

void PqGroup::Invalidate()
{
    for (PqObj* o : objs) o->Invalidate();
}

void PqGroup::FreeImages()
{
    PqObj::FreeImages();
    for (PqObj* o : objs) o->FreeImages();
}

void PqGroup::InvalidateSelected()
{
    for (PqObj* o : objs) o->InvalidateSelected();
}

int PqGroup::IsCached() const
{
    // An empty group reports itself as cached.
    for (const PqObj* o : objs)
        if (!o->IsCached()) return 0;
    return 1;
}

void PqGroup::Dump(std::string& text, int full) const
{
    if (!full) {
        for (const PqObj* o : objs) o->Dump(text, 0);
        return;
    }
    // Two children produce bs:[{...},{...}] after the group's head.
    DumpHead(text);
    text += "bs:[";
    for (size_t i = 0; i < objs.size(); i++) {
        if (i) text += ",";
        text += "{";
        objs[i]->Dump(text, 1);
        text += "}";
    }
    text += "]";
}
