// Placing, drawing, compositing and exporting the reflection.
#include "scene/effects/FiReflect.h"

#include "imaging/Veri.h"
#include "scene/PqObj.h"
#include "scene/SvgEx.h"

#include <algorithm>
#include <cstdint>

namespace {

// v held inside lo..hi; no number reads as lo.
float Held(float v, float lo, float hi) { return v >= lo ? (v <= hi ? v : hi) : lo; }

// The rows between the object's bottom and the reflection's top: negative for an overlap.
int Gap(const Rect& r, float pos) { return static_cast<int>(float(r.Height()) * Held(pos, -0.25f, 0.25f)); }

// Object rectangles reach a billion pixels either way; one beyond them and its reflection
// would not fit an int. The reflection's rows are held to twice that.
int Row(int64_t y)
{
    constexpr int64_t kLimit = int64_t(1) << 31;
    return static_cast<int>(std::clamp<int64_t>(y, -kLimit + 1, kLimit - 1));
}

} // namespace

void FiReflect::Measure(const Rect& r)
{
    if (!enable) return;
    rsrc = r;
    if (r.IsRectEmpty()) {
        r2.SetRectEmpty();
        return;
    }
    r2 = r;
    r2.top = Row(int64_t(r.bottom) + Gap(r, pos));
    r2.bottom = Row(int64_t(r2.top) + static_cast<int64_t>(float(r.Height()) * Held(size, 0.0f, 1.0f)));
    if (r2.top >= r2.bottom) r2.bottom = Row(int64_t(r2.top) + 1);
    if (r2.top >= r2.bottom) r2.top = r2.bottom - 1;
}

void FiReflect::ExtendWindow(Rect& window)
{
    if (!enable) return;
    if (!r2c.IntersectRect(r2, window)) return;
    // The rows of the object that r2c mirrors: r2c taken up by the gap, turned about the foot.
    const int64_t gap = Gap(rsrc, pos), foot = 2 * int64_t(rsrc.bottom);
    r2c_.SetRect(r2c.left, Row(foot - (int64_t(r2c.bottom) - gap)), r2c.right, Row(foot - (int64_t(r2c.top) - gap)));
    VERI_T("r2c_.IsRectEmpty()==0", r2c_.IsRectEmpty() == 0);
    // A window wholly below the object shows none of the object itself, only its reflection:
    // the mirrored rows alone are rendered then, not every row between them and the window
    // (which, for the slices of a large export far down a reflection, would be most of the
    // object at every slice).
    if (window.top >= rsrc.bottom) {
        window = r2c_;
        return;
    }
    VERI_T("rwnd.UnionRect(rwnd,r2c_)", window.UnionRect(window, r2c_));
}

void FiReflect::Follow(Point d)
{
    r2c.OffsetRect(d);
    r2c_.OffsetRect(d);
    rbuilt.OffsetRect(d);
}

void FiReflect::Render(const SImage& gimg, Point p)
{
    rbuilt = r2c;
    if (!enable || r2c.IsRectEmpty()) {
        rimg.Free();
        return;
    }
    if (!rimg.Create(r2c.Width(), r2c.Height(), 0, 1)) return;
    Rect a = r2c_;
    a.OffsetRect(p);
    Rect b = r2;
    b.OffsetRect(-r2c.left, -r2c.top);
    // The fade runs over the whole reflection, also when only part of it is visible.
    gimg.ReflectFade(rimg, a.bottom - 1, b.top, b.bottom, opacity);
}

int FiReflect::Overlay(SImage& img, Point zpos, int blend)
{
    if (!enable || r2c.IsRectEmpty()) return 1;
    VERI_T("img.Overlay(rimg,r2c.TopLeft()+zpos,blend)", img.Overlay(rimg, r2c.TopLeft() + zpos, blend));
    return 1;
}

int FiReflect::Composite(SImage& img, Point zpos, int blend, const SImage& gimg, Point gpos)
{
    const bool on = enable && !r2c.IsRectEmpty();
    if (on && !(rbuilt == r2c)) Render(gimg, Point() - gpos);
    if (!on || blend != PQB_CLIP) {
        Overlay(img, zpos, blend);
        VERI_T("img.Overlay(gimg,grect.TopLeft()+zpos,blend)", img.Overlay(gimg, gpos + zpos, blend));
        return 1;
    }
    // One mask of the reflection and the object over it.
    Rect both;
    both.UnionRect(r2c, Rect(gpos, Size(gimg.w, gimg.h)));
    SImage mask;
    if (!mask.Create(both.Width(), both.Height(), 0, 1)) return 1;
    mask.Overlay(rimg, r2c.TopLeft() - both.TopLeft(), PQB_OVERLAY);
    mask.Overlay(gimg, gpos - both.TopLeft(), PQB_OVERLAY);
    VERI_T("img.Overlay(gimg,grect.TopLeft()+zpos,blend)", img.Overlay(mask, both.TopLeft() + zpos, blend));
    return 1;
}

int FiReflect::Export(SvgEx* svg, const SImage& si) const
{
    if (!enable || !svg || r2.IsRectEmpty()) return 0;
    // si must cover the object exactly: the mirrored rows are its last ones.
    if (si.w != r2.Width() || si.h < r2.Height()) return 0;
    SImage t;
    if (!t.Create(r2.Width(), r2.Height(), 0, 1)) return 0;
    si.ReflectFade(t, si.h - 1, 0, r2.Height(), opacity);
    svg->image(t, r2.left, r2.top);
    return 0;
}
