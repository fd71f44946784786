// The clips of the vector export. Knockout and clipping masks and intersections remove parts
// of other objects, which SVG can only say with clip paths: before each export a group gives
// each child the outlines of the masks above it (a knockout as its outline cut out of the
// child's bounds) and an intersection the merged outlines of the plain objects below it.
#include "scene/PqGroup.h"

#include "imaging/PqOutline.h"
#include "imaging/Veri.h"
#include "scene/SvgEx.h"

int PqObj::bClip(SvgEx* svg) const
{
    for (const std::unique_ptr<PqOutline>& c : clips) {
        VERI_EC_T("(*it)->Export(cr,svg)", c->Export(svg));
        svg->bclip();
    }
    return 0;
}

int PqObj::eClip(SvgEx* svg) const
{
    for (size_t i = 0; i < clips.size(); i++) svg->eclip();
    return 0;
}

int PqGroup::ResetClips()
{
    PqObj::ResetClips();
    for (PqObj* c : objs) VERI_EC_T("(*it)->ResetClips()", c->ResetClips());
    return 0;
}

namespace {

// The merged outlines of the plain (code 0) siblings below index i, nearest first; null when
// none has an outline.
std::unique_ptr<PqOutline> OverlaysBelow(const OwnedList<PqObj>& objs, size_t i)
{
    std::unique_ptr<PqOutline> clp;
    for (size_t j = i; j-- > 0;) {
        if (objs[j]->blend != PQB_OVERLAY) continue;
        std::unique_ptr<PqOutline> o = objs[j]->GetOutline();
        if (!o) continue;
        if (!clp)
            clp = std::move(o);
        else
            VERI_EC_T("clp->Merge(*_clp)", clp->Merge(*o));
    }
    return clp;
}

void ClipsFromMasksAbove(const OwnedList<PqObj>& objs, size_t i)
{
    PqObj* c = objs[i];
    for (size_t j = i + 1; j < objs.size(); j++) {
        const PqObj* m = objs[j];
        if (m->blend == PQB_CLIP) {
            if (std::unique_ptr<PqOutline> clp = m->GetOutline()) c->AddClip(std::move(clp));
        } else if (m->blend == PQB_KNOCKOUT) {
            const Rect r0 = c->GetRect(1);
            Rect overlap;
            if (!overlap.IntersectRect(m->GetRect(0), r0)) continue;
            std::unique_ptr<PqOutline> clp = m->GetOutline();
            if (!clp) continue;  // a knockout without an outline cuts nothing
            VERI_EC_T("clp->Invert(r0)", clp->Invert(r0));
            c->AddClip(std::move(clp));
        }
    }
}

} // namespace

int PqGroup::UpdateClips()
{
    for (size_t i = 0; i < objs.size(); i++) {
        PqObj* c = objs[i];
        if (PqGroup* g = dynamic_cast<PqGroup*>(c)) g->UpdateClips();
        ClipsFromMasksAbove(objs, i);
        if (c->blend == PQB_INTERSECT)
            if (std::unique_ptr<PqOutline> clp = OverlaysBelow(objs, i)) c->AddClip(std::move(clp));
    }
    return 0;
}
