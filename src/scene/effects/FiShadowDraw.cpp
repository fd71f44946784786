// The drawing side of the drop shadow and the inner shadow: device values from the view
// transform, the mask area their shifted copies read, the blurred and toned coverage drawn
// behind or inside the shape, and their vector export as embedded pictures.
#include "scene/effects/FiInShad.h"
#include "scene/effects/FiOutShad.h"

#include "imaging/PqAlpha.h"
#include "imaging/PqOutline.h"
#include "imaging/SImage.h"
#include "imaging/Veri.h"
#include "scene/SvgEx.h"
#include "scene/effects/FiCommon.h"
#include "scene/effects/FiDraw.h"
#include "scene/effects/ToneTable.h"

namespace {

// Both shadows: the offset through the view transform, the blur radius by its mean scale.
template <class Shadow>
void MeasureShadow(Shadow& s, const Mat4& view)
{
    const FiPolar d = FiPolarThrough(view, s.distance, s.angle);
    s.ddist = d.dist;
    s.dangle = d.angle;
    s.dsize = s.size * FiMeanScale(view);
}

// The part of si outside the rectangle r, laid over with argb: beyond the shifted mask the
// inner shadow is at its full strength, as the raster's inside drawing makes it.
void OverOutside(SImage& si, const Rect& r, uint32_t argb)
{
    if ((argb >> 24) == 0) return;
    const Rect all(0, 0, si.w, si.h);
    Rect in;
    if (!in.IntersectRect(all, r)) {
        si.TintRect(all, argb, 1);
        return;
    }
    si.TintRect(Rect(0, 0, si.w, in.top), argb, 1);
    si.TintRect(Rect(0, in.bottom, si.w, si.h), argb, 1);
    si.TintRect(Rect(0, in.top, in.left, in.bottom), argb, 1);
    si.TintRect(Rect(in.right, in.top, si.w, in.bottom), argb, 1);
}

}  // namespace

// ---- drop shadow

void FiOutShad::Measure(const Mat4& s, Rect& r, const Rect& bounds)
{
    MeasureShadow(*this, s);
    Rect ra = bounds;
    if (enable) {
        const Point d = FiPixelOffset(dangle, ddist);
        dx = d.x;
        dy = d.y;
        ra.OffsetRect(d);
        Inflate(ra, 2);
    }
    FiUnite(r, ra, "rr.UnionRect(rr,ra)");
}

void FiOutShad::ClipRect(Rect* rclip, const Rect& bounds, const Rect& window)
{
    // Unlike the inner effects this goes on when the shape itself is not visible: its shifted
    // copy may still reach into the window.
    rcont.SetRectEmpty();
    if (!enable) return;
    FiMaskArea(*rclip, bounds, window, FiPixelOffset(dangle, ddist), FiMarginUnit(dsize), rcont);
}

void FiOutShad::Render(SImage& gimg, Point p, const PqAlpha& ai, const Rect& rclip, float o)
{
    if (!enable || rcont.IsRectEmpty()) return;
    uint8_t table[256];
    FiToneTable(FiTone::DropShadow, spread, dsize, opacity, o, table);
    FiDrawBlurred(gimg, rcont.TopLeft() + p + Point{dx, dy}, ai, rclip, rcont, dsize, table, FiArgb(color, 255),
                  PqAlpha::kBehind);
}

int FiOutShad::Export(SvgEx* svg, PqOutline& ol, float o)
{
    if (!enable) return 0;
    PqAlpha b;
    Rect r1;
    if (!FiBlurredOutline(ol, dsize, b, r1)) return 0;
    SImage si;
    if (!si.Create(r1.Width(), r1.Height(), 0)) return 0;
    uint8_t table[256];
    FiToneTable(FiTone::DropShadow, spread, dsize, opacity, o, table);
    b.Draw(si, Point{0, 0}, FiArgb(color, 255), table, PqAlpha::kReplace);
    VERI_EC_T("svg->image(si,ox,oy)", svg->image(si, r1.left + dx, r1.top + dy));
    return 0;
}

// ---- inner shadow

void FiInShad::Measure(const Mat4& s) { MeasureShadow(*this, s); }

void FiInShad::ClipRect(Rect* rclip, const Rect& bounds, const Rect& window)
{
    // Drawn only over the shape's own pixels: nothing to do where the shape is not visible.
    rcont.SetRectEmpty();
    if (!enable || rclip->IsRectEmpty()) return;
    FiMaskArea(*rclip, bounds, window, FiPixelOffset(dangle, ddist), FiMarginUnit(dsize), rcont);
}

void FiInShad::Render(SImage& gimg, Point p, const PqAlpha& ai, const Rect& rclip, float o)
{
    if (!enable || rcont.IsRectEmpty()) return;
    uint8_t table[256];
    FiToneTable(FiTone::InnerShadow, choke, dsize, opacity, o, table);
    // Inside drawing with a table also tints everything outside the shifted mask with its
    // first entry: where the shifted coverage no longer reaches, the shadow is at full strength.
    FiDrawBlurred(gimg, rcont.TopLeft() + p + FiPixelOffset(dangle, ddist), ai, rclip, rcont, dsize, table,
                  FiArgb(color, 255), PqAlpha::kInside);
}

int FiInShad::ExportCr(SImage& si, PqOutline& ol, float o)
{
    if (!enable) return 0;
    uint8_t table[256];
    FiToneTable(FiTone::InnerShadow, choke, dsize, opacity, o, table);
    const Rect drawn = FiExportInner(si, ol, dsize, table, FiArgb(color, 255), FiPixelOffset(dangle, ddist));
    if (!drawn.IsRectEmpty()) OverOutside(si, drawn, FiArgb(color, table[0]));
    return 0;
}
