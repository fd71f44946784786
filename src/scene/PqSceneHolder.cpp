#include "scene/PqSceneHolder.h"

#include "imaging/Veri.h"
#include "scene/ExportSlices.h"
#include "scene/PqShape.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The farthest any object of g works beyond a window, as of the last update.
int ReachOf(const PqGroup& g)
{
    int r = 0;
    for (const PqObj* o : g.objs) {
        if (o->type == PQO_GROUP)
            r = std::max(r, ReachOf(*static_cast<const PqGroup*>(o)));
        else if (const PqShape* s = dynamic_cast<const PqShape*>(o))
            r = std::max(r, s->Reach());
    }
    return r;
}

} // namespace

int PqSceneHolder::IsEqual(const PqObj* o, EqualBy by) const
{
    const PqSceneHolder* h = dynamic_cast<const PqSceneHolder*>(o);
    if (!h || !PqGroup::IsEqual(o, by)) return 0;
    // A canvas that follows its objects only remembers a size (Image Options measures the
    // objects into it as it opens): the work is the same whatever it holds.
    const bool sized = by == kEqualState || fixed == 1;
    return fixed == h->fixed && (!sized || (width == h->width && height == h->height)) && units == h->units &&
           dpi == h->dpi && bgcolor == h->bgcolor && transparent == h->transparent;
}

void PqSceneHolder::SetCanvas(int w, int h, int canvasDpi)
{
    width = w;
    height = h;
    dpi = canvasDpi;
}

void PqSceneHolder::CopyHeader(PqSceneHolder* dst) const
{
    dst->fixed = fixed;
    dst->width = width;
    dst->height = height;
    dst->units = units;
    dst->dpi = dpi;
    dst->bgcolor = bgcolor;
    dst->transparent = transparent;
}

void PqSceneHolder::CopyScene(PqSceneHolder* dst) const
{
    if (dst == this) return;
    dst->DeleteAll();
    PqGroup::CopyTo(dst);
    CopyHeader(dst);
}

Rect PqSceneHolder::GetCanvasRect(float scale) const
{
    if (fixed != 1) return GetRect(1);
    const int w = static_cast<int>(std::ceil(static_cast<double>(width) * scale));
    const int h = static_cast<int>(std::ceil(static_cast<double>(height) * scale));
    const int left = -(w / 2), top = -(h / 2);
    return Rect(left, top, left + w, top + h);
}

void PqSceneHolder::UpdateAt(float scale)
{
    const Mat4 m1 = Mat4::Scale(scale);
    Invalidate();
    VERI_EC_T("PqGroup::Update(m1,m1,m1)", PqGroup::Update(m1, m1, m1));
}

Rect PqSceneHolder::GetExportRect(float scale)
{
    UpdateAt(scale);
    const Rect r = GetCanvasRect(scale);
    Invalidate();
    return r;
}

int PqSceneHolder::SliceRows(int w) { return ExportSlices::FullRows(w); }

int PqSceneHolder::EffectReach(float scale)
{
    UpdateAt(scale);
    const int reach = ReachOf(*this);
    Invalidate();
    return reach;
}

int PqSceneHolder::StripRows(int w, float scale) { return ExportSlices::StripRows(w, EffectReach(scale)); }

int PqSceneHolder::ExportRender(SImage& img, Point offset, float scale)
{
    // The geometry does not depend on the window, so it is brought up to date once. Every
    // object keeps an image of its part of the target until it is composed, so a large target
    // is drawn in pieces, each piece's images freed before the next: the memory then stays
    // that of one piece however large the export. Pieces meet without seams, as the bands of
    // an export do.
    UpdateAt(scale);
    ExportSlices pieces(img.w, img.h, ReachOf(*this));
    DropChildImages(true);
    const int r = pieces.ForEach(img, [&](SImage& part, Point at) {
        VERI_EC_T("PqGroup::Render(img,zpos)", PqGroup::Render(part, offset - at));
        FreeImages();
        return 0;
    });
    DropChildImages(false);
    Invalidate();
    return r;
}
