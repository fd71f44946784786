#include "scene/PqSceneHolder.h"

#include "imaging/SImageRows.h"
#include "imaging/Veri.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Slices of an export drawing: a few million pixels, and a few rows at least so that the
// margins that blurs read beyond a slice stay small beside it. Larger slices spend less of
// their time on those margins; the memory is a few images of a slice.
constexpr int kSlicePixels = 6000000;
constexpr int kMinSliceRows = 16;

} // namespace

int PqSceneHolder::IsEqual(const PqObj* o, EqualBy by) const
{
    const PqSceneHolder* h = dynamic_cast<const PqSceneHolder*>(o);
    if (!h || !PqGroup::IsEqual(o, by)) return 0;
    return fixed == h->fixed && width == h->width && height == h->height && units == h->units &&
           dpi == h->dpi && bgcolor == h->bgcolor && transparent == h->transparent;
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

Rect PqSceneHolder::GetExportRect(float scale)
{
    const Mat4 m1 = Mat4::Scale(scale);
    Invalidate();
    VERI_EC_T("PqGroup::Update(m1,m1,m1)", PqGroup::Update(m1, m1, m1));
    const Rect r = GetCanvasRect(scale);
    Invalidate();
    return r;
}

int PqSceneHolder::SliceRows(int w) { return std::max(kMinSliceRows, kSlicePixels / std::max(w, 1)); }

int PqSceneHolder::ExportRender(SImage& img, Point offset, float scale)
{
    const Mat4 m1 = Mat4::Scale(scale);
    // The geometry does not depend on the window, so it is brought up to date once. Every
    // object keeps an image of its part of the target until it is composed, so a large target
    // is drawn in slices of rows, straight into the target's own rows, each slice's images
    // freed before the next: the memory then stays that of one slice however large the
    // export. Slices meet without seams, as the bands of an export do.
    Invalidate();
    VERI_EC_T("PqGroup::Update(m1,m1,m1)", PqGroup::Update(m1, m1, m1));
    const int rows = SliceRows(img.w);
    DropChildImages(true);
    for (int y0 = 0; y0 < img.h; y0 += rows) {
        SImageRows part(img, y0, std::min(rows, img.h - y0));
        VERI_EC_T("PqGroup::Render(img,zpos)", PqGroup::Render(part.Image(), Point(offset.x, offset.y - y0)));
        FreeImages();
    }
    DropChildImages(false);
    Invalidate();
    return 0;
}
