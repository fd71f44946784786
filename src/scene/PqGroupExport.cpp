// A group's vector export: masks are never drawn (they act through the clips of the other
// children), and a base shape with intersections above it is written as one clip group. What
// SVG cannot draw (an addition to what lies below, a blurred shape with more than a fill) is
// written as the picture the raster draws, with the child's outline kept beside it, unpainted,
// for editing.
#include "scene/PqGroup.h"

#include "imaging/PqOutline.h"
#include "imaging/Veri.h"
#include "scene/IRound.h"
#include "scene/OverDifference.h"
#include "scene/PqShape.h"
#include "scene/SvgEx.h"

int PqGroup::Export(SvgEx* svg)
{
    if (ExportMaskGroup(svg) == 0) return 0;
    for (size_t i = 0; i < objs.size(); i++) {
        PqObj* c = objs[i];
        if (c->blend == PQB_KNOCKOUT || c->blend == PQB_CLIP) continue;
        VERI_EC_T("(*it)->bClip(cr,svg)", c->bClip(svg));
        if (NeedsPicture(*c)) {
            VERI_EC_T("ExportPicture(svg,i)", ExportPicture(svg, i));
        } else {
            VERI_EC_T("ExportReflect(cr,svg,it)", ExportReflect(svg, c));
            VERI_EC_T("(*it)->Export(cr,svg)", c->Export(svg));
            VERI_EC_T("ExportGlitter(cr,svg,it)", ExportGlitter(svg, c));
        }
        VERI_EC_T("(*it)->eClip(cr,svg)", c->eClip(svg));
    }
    return 0;
}

bool PqGroup::NeedsPicture(const PqObj& c)
{
    if (c.blend == PQB_ADD) return true;
    const PqShape* s = dynamic_cast<const PqShape*>(&c);
    return s && IROUND(s->blur) > 0 && !s->BlursAsFilter();
}

int PqGroup::ExportPicture(SvgEx* svg, size_t index)
{
    // The child's picture is what it changes in the group's raster image: the siblings below
    // it are drawn, then the child, and the difference is the picture that, drawn over the
    // siblings as the SVG has them, gives the raster's pixels, whatever the child's
    // composition.
    PqObj* c = objs[index];
    Rect r;
    if (!r.IntersectRect(c->GetRect(1), Rect(0, 0, svg->width(), svg->height()))) return 0;
    SImage below, after;
    if (!below.Create(r.Width(), r.Height(), 0)) return 0;
    const Point p(-r.left, -r.top);
    // The captures' windows and images are not the view's: drawn anew here, and the next
    // frame rebuilds them.
    for (size_t j = 0; j <= index; j++) objs[j]->Invalidate();
    for (size_t j = 0; j < index; j++) VERI_EC_T("(*it)->Render(si,-rect.TopLeft())", objs[j]->Render(below, p));
    if (!below.Copy(&after)) return 0;
    VERI_EC_T("(*it)->Render(si,-rect.TopLeft())", c->Render(after, p));
    for (size_t j = 0; j <= index; j++) objs[j]->Invalidate();
    OverDifference(below, after);
    VERI_EC_T("svg->image(si,rect.left,rect.top)", svg->image(after, r.left, r.top));
    if (const std::unique_ptr<PqOutline> ol = c->GetOutline()) {
        VERI_EC_T("ol->Export(NULL,svg)", ol->Export(svg));
        svg->hidden();
    }
    return 0;
}

int PqGroup::ExportMaskGroup(SvgEx* svg)
{
    if (objs.size() < 2) return -1;
    const PqObj* base = objs[0];
    if (base->blend != PQB_OVERLAY || (base->type != PQO_TEXT && base->type != PQO_SHAPE)) return -1;
    for (size_t i = 1; i < objs.size(); i++)
        if (objs[i]->blend != PQB_INTERSECT) return -1;
    // The base opens a clip group with its own outline and leaves it open, so every later
    // child is drawn inside it.
    objs[0]->maskbase = 1;
    for (PqObj* c : objs) {
        VERI_EC_T("ExportReflect(cr,svg,it)", ExportReflect(svg, c));
        VERI_EC_T("(*it)->Export(cr,svg)", c->Export(svg));
        VERI_EC_T("ExportGlitter(cr,svg,it)", ExportGlitter(svg, c));
    }
    svg->eclip();
    return 0;
}

int PqGroup::ExportReflect(SvgEx* svg, PqObj* c)
{
    if (!c->reflect.enable) return 0;
    // The reflection mirrors the child as drawn on its own: captured without its reflection
    // and as a plain overlay (an intersection would find nothing below it in the capture).
    const Rect r = c->GetRect(0);
    SImage si;
    si.Create(r.Width(), r.Height(), 0);
    const int32_t code = c->blend;
    c->Invalidate();
    c->reflect.enable = 0;
    c->blend = PQB_OVERLAY;
    VERI_EC_T("(*it)->Render(si,-rect.TopLeft())", c->Render(si, Point(-r.left, -r.top)));
    c->blend = code;
    c->reflect.enable = 1;
    // The capture's window and image are not the view's: the next frame rebuilds them.
    c->Invalidate();
    // si already carries the child's opacity.
    VERI_EC_T("(*it)->reflect.Export(cr,svg,si,(*it)->opacity)", c->reflect.Export(svg, si));
    return 0;
}

int PqGroup::ExportGlitter(SvgEx* svg, PqObj* c)
{
    if ((c->type != PQO_GROUP && c->type != PQO_BITMAP) || !c->glitter.enable) return 0;
    const std::unique_ptr<PqOutline> ol = c->GetOutline();
    // A picture has no outline: its gloss is clipped to its box.
    if (!ol) return c->glitter.ExportBoxed(svg, c->opacity);
    VERI_EC_T("(*it)->glitter.Export(cr,svg,ol,(*it)->opacity)", c->glitter.Export(svg, ol.get(), c->opacity));
    return 0;
}
