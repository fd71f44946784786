#include "scene/PqSceneHolder.h"

#include "imaging/Veri.h"

#include <cmath>

int PqSceneHolder::IsEqual(const PqObj* o) const
{
    const PqSceneHolder* h = dynamic_cast<const PqSceneHolder*>(o);
    if (!h || !PqGroup::IsEqual(o)) return 0;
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

int PqSceneHolder::ExportRender(SImage& img, Point offset, float scale)
{
    const Mat4 m1 = Mat4::Scale(scale);
    Invalidate();
    VERI_EC_T("PqGroup::Update(m1,m1,m1)", PqGroup::Update(m1, m1, m1));
    VERI_EC_T("PqGroup::Render(img,zpos)", PqGroup::Render(img, offset));
    Invalidate();
    return 0;
}
