// The drawing side of the outer and inner glow. The outer glow renders an outline of its own,
// the shape's grown by the spread, so it needs no part of the shape's mask; the inner glow
// lights the shape's own blurred coverage along its edge or in its centre.
#include "scene/effects/FiInGlow.h"
#include "scene/effects/FiOutGlow.h"

#include "imaging/PqAlpha.h"
#include "imaging/SImage.h"
#include "imaging/Veri.h"
#include "scene/IRound.h"
#include "scene/SvgEx.h"
#include "scene/effects/FiCommon.h"
#include "scene/effects/FiDraw.h"
#include "scene/effects/ToneTable.h"

namespace {

// The margin the glow keeps around its outline: three blur radii, capped.
int GlowReach(float dsize) { return 3 * IROUND(FiCap(dsize)); }

FiTone InnerTone(int32_t style)
{
    return FiClampInt(style, FiInGlow::kEdge, FiInGlow::kCenter) == FiInGlow::kCenter ? FiTone::InnerGlowCenter
                                                                                     : FiTone::InnerGlowEdge;
}

}  // namespace

// ---- outer glow

void FiOutGlow::Measure(const Mat4& s, const Mat4& p, const PqOutline& shape, Rect& r)
{
    if (!enable) return;
    dsize = size * FiMeanScale(s);
    rcont.SetRectEmpty();
    // The spread grows the outline by ms(P)·spread/320 pixels (the stroker's radius is in
    // 1/64 pixel and whole units); below one unit the border is the outline itself.
    const float radius = FiMeanScale(p) * FiClamp(spread, 0.0f, 100.0f) / 5.0f;
    if (!shape.HasSegment()) {
        ol.Free();
        return;
    }
    if (radius < 1.0f) {
        shape.CopyTo(&ol);
    } else if (ol.StrokeBorder(radius, shape) != 0) {
        // A border that cannot be built leaves the glow out of this render only.
        ol.Free();
        return;
    }
    ol.GetBounds(rcont, GlowReach(dsize));
    FiUnite(r, rcont, "rr.UnionRect(rr,rcont)");
}

void FiOutGlow::ClipRect(const Rect& window)
{
    if (!enable) return;
    // Taken afresh from the outline, so that a window that moves without a new measure never
    // clips an area that an earlier window already clipped.
    rcont.SetRectEmpty();
    if (ol.IsEmpty()) return;
    Rect area, wider = window;
    ol.GetBounds(area, GlowReach(dsize));
    const int n = 2 * FiMarginUnit(dsize);
    wider.InflateRect(n, n);
    if (!rcont.IntersectRect(area, wider)) return;
    // A visible part narrower than three radii would be all blur margin: skipped this render.
    const int reach = GlowReach(dsize);
    if (rcont.Width() < reach || rcont.Height() < reach) rcont.SetRectEmpty();
}

void FiOutGlow::Render(float o, SImage& img, Point p, int own)
{
    if (!enable || rcont.IsRectEmpty() || ol.IsEmpty()) return;
    PqAlpha m;
    if (!VERI_T("_ai.Init(rcont.Width(),rcont.Height())!=NULL", m.Init(rcont.Width(), rcont.Height()) != nullptr))
        return;
    if (VERI_EC_T("ol.Render(_ai,rcont.TopLeft())", ol.Render(m, rcont.TopLeft())) != 0) return;
    uint8_t table[256];
    FiToneTable(FiTone::OuterGlow, spread, dsize, opacity, o, table);
    m.Blur(FiCap(dsize), m);
    m.Draw(img, rcont.TopLeft() + p, FiArgb(color, 255), table, own ? PqAlpha::kReplace : PqAlpha::kBehind);
}

int FiOutGlow::Export(SvgEx* svg, float o)
{
    // The whole glow as measured: a render since may have clipped the area to its window.
    if (!enable || ol.IsEmpty()) return 0;
    ol.GetBounds(rcont, GlowReach(dsize));
    SImage si;
    if (!si.Create(rcont.Width(), rcont.Height(), 0)) return 0;
    Render(o, si, Point{-rcont.left, -rcont.top}, 1);
    VERI_EC_T("svg->image(si,rcont.left,rcont.top)", svg->image(si, rcont.left, rcont.top));
    return 0;
}

// ---- inner glow

void FiInGlow::Measure(const Mat4& s) { dsize = size * FiMeanScale(s); }

void FiInGlow::ClipRect(Rect* rclip, const Rect& bounds, const Rect& window)
{
    rcont.SetRectEmpty();
    if (!enable || rclip->IsRectEmpty()) return;
    FiMaskArea(*rclip, bounds, window, Point{0, 0}, FiMarginUnit(dsize), rcont);
}

void FiInGlow::Render(SImage& gimg, Point p, const PqAlpha& ai, const Rect& rclip, float o)
{
    if (!enable || rcont.IsRectEmpty()) return;
    uint8_t table[256];
    FiToneTable(InnerTone(style), choke, dsize, opacity, o, table);
    FiDrawBlurred(gimg, rcont.TopLeft() + p, ai, rclip, rcont, dsize, table, FiArgb(color, 255), PqAlpha::kInside);
}

int FiInGlow::ExportCr(SImage& si, PqOutline& ol, float o)
{
    if (!enable) return 0;
    uint8_t table[256];
    FiToneTable(InnerTone(style), choke, dsize, opacity, o, table);
    FiExportInner(si, ol, dsize, table, FiArgb(color, 255), Point{0, 0});
    return 0;
}
