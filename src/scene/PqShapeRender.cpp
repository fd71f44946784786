// The shape's geometry chain and raster pipeline. Everything expensive happens only while the
// cache is clear; a cached shape costs two compositions per frame. The mask covers only what
// the effects need of the visible window, and the image only the visible part of the shape.
#include "scene/PqShape.h"

#include "imaging/Veri.h"
#include "scene/IRound.h"
#include "scene/PqShapeLayers.h"
#include "scene/effects/FiCommon.h"
#include "scene/effects/FiDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

float AxisLength(const Mat4& m, int row) { return std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1]); }

// A blurred mask is read three radii beyond the part it lights and padded by three more
// before the blur; a light offset moves what is read by its length.
int MaskReach(float radius, float dist = 0.0f, float angle = 0.0f)
{
    const Point d = FiPixelOffset(angle, dist);
    return 6 * FiMarginUnit(radius) + std::max(std::abs(d.x), std::abs(d.y));
}

} // namespace

int PqShape::Update(const Mat4& m0, const Mat4& ms, const Mat4& mo)
{
    if (cached && !moving) return 0;
    if (!cached) {
        moving = false;
        Place(m0, ms, mo);
        return 0;
    }
    // A whole-pixel move: measuring is cheap next to the effects, and an outline that landed
    // exactly the distance further on is drawn into the same pixels there.
    const Placed before = Placement();
    const PqOutline was = std::move(ol);
    Place(m0, ms, mo);
    FollowMove(before, !empty && ol.IsOffsetOf(was, moved.x * 64, moved.y * 64));
    return 0;
}

void PqShape::ShiftSelected(Point d) { KeepForMove(d, selected && cached); }

void PqShape::Place(const Mat4& m0, const Mat4& ms, const Mat4& mo)
{
    // An empty base outline (a damaged file or JSON document can carry one) leaves nothing to
    // draw and no bounds.
    empty = outline.IsEmpty() ? 1 : 0;
    if (empty) {
        ol.Free();
        rect.SetRectEmpty();
        rbounds.SetRectEmpty();
        obox.SetRectEmpty();
        return;
    }
    outline.CopyTo(&ol);
    Mat4 u;
    ol.GetUnitMatrix(u, &boxw, &boxh);
    const Mat4& v = ViewOf(m0, mo);
    Point w;
    Measure(WithoutWhole(v, &w) * matrix * u, v, selected ? ms : m0, w);
}

Mat4 PqShape::WithoutWhole(const Mat4& v, Point* w)
{
    // Far beyond any canvas the whole part is left in: it would not fit 26.6 units.
    const float x = std::round(v.m[3][0]), y = std::round(v.m[3][1]);
    if (!(std::fabs(x) < 1e6f && std::fabs(y) < 1e6f)) {
        *w = Point();
        return v;
    }
    *w = Point(static_cast<int>(x), static_cast<int>(y));
    Mat4 r = v;
    r.m[3][0] -= x;
    r.m[3][1] -= y;
    return r;
}

void PqShape::Measure(const Mat4& d, const Mat4& v, const Mat4& s, Point w)
{
    ol.Transform(d);
    ol.Shift(FT_Pos(w.x) * 64, FT_Pos(w.y) * 64);
    const Mat4 p = v * matrix;  // the placement without the unit frame
    if (embolden != 0) ol.Offset(3.0f * embolden * (AxisLength(p, 0) + AxisLength(p, 1)) / 2.0f);

    Rect r;
    ol.GetBounds(r, 3 * IROUND(blur));
    const FT_BBox b = ol.CBox();
    obox.SetRect(static_cast<int>(b.xMin), static_cast<int>(b.yMin), static_cast<int>(b.xMax),
                 static_cast<int>(b.yMax));
    rbounds = r;

    grad.Measure(boxw, boxh, p);
    outshad.Measure(s, r, rbounds);
    inshad.Measure(s);
    inglow.Measure(s);
    outglow.Measure(s, p, ol, r);
    emboss.Measure(s);
    stroke.Measure(p, ol, r, boxw, boxh);
    glitter.Measure(boxw, boxh, p);
    reflect.Measure(r);
    rect = r;
}

int PqShape::Render(SImage& img, Point zpos)
{
    return RenderWithin(img, zpos, Rect(-zpos.x, -zpos.y, img.w - zpos.x, img.h - zpos.y));
}

int PqShape::RenderWithin(SImage& img, Point zpos, const Rect& area)
{
    Rect window = area;
    reflect.ExtendWindow(window);
    Rect vis;
    if (empty || !vis.IntersectRect(window, GetRect(0))) {
        // Nothing below survives a clipping mask that is not there.
        if (!empty && blend == PQB_CLIP) img.Fill(0);
        DropKept();
        cached = 1;
        if (gimg.buf || !grect.IsRectEmpty()) stamp = NewStamp();
        grect.SetRectEmpty();
        gimg.Free();
        return 0;
    }
    if (!(vis == grect)) {
        grect = vis;
        cached = 0;
    }
    if (!cached) RebuildImage(window);
    VERI_T("reflect.Overlay(img,zpos,blend)", reflect.Composite(img, zpos, blend, gimg, grect.TopLeft()));
    return 0;
}

void PqShape::MaskArea(const Rect& window)
{
    // A blurred mask is built over the window grown by three blur radii, so that the blur
    // at the window's edge reads the same coverage as in an unclipped render (a banded
    // export then shows no seam).
    const int reach = 3 * IROUND(blur);
    Rect wide = window;
    wide.InflateRect(reach, reach);
    rclip.SetRectEmpty();
    grad.ClipRect(&rclip, rbounds, wide);
    emboss.ClipRect(&rclip, rbounds, window);
    outshad.ClipRect(&rclip, rbounds, window);
    inshad.ClipRect(&rclip, rbounds, window);
    inglow.ClipRect(&rclip, rbounds, window);
    outglow.ClipRect(window);
    // The effects read the blurred mask to the edge of rclip, but a blur near an edge that the
    // window cut is short of the coverage beyond it: the mask reaches one blur margin further
    // (never past the outline's own bounds, so an unclipped render is unchanged).
    if (!rclip.IsRectEmpty() && reach > 0) {
        rclip.InflateRect(reach, reach);
        rclip.IntersectRect(rclip, rbounds);
    }
}

void PqShape::RebuildImage(const Rect& window)
{
    const int from = redrawFrom;
    redrawFrom = PQL_FILL;
    MaskArea(window);
    const PqShapeLayers::Source source{ol, rect, window, blur, opacity};
    const bool resume = from != PQL_FILL && kept && kept->Serves(from, source);
    // Parts kept for another layer do not serve this run; a run of changes to one layer
    // keeps its own from this build on.
    if (!resume) kept.reset();
    if (!resume && from != PQL_FILL) kept = std::make_unique<PqShapeLayers>(from, source);
    ai.Free();
    if (!(resume && kept->TakeMask(ai, rclip)) && !rclip.IsRectEmpty()) BuildMask();

    // Layers kept over all of the image leave nothing to clear.
    const bool covered = resume && kept->Covers(grect);
    if (!covered) gimg.Recreate(grect.Width(), grect.Height());
    else if (gimg.w != grect.Width() || gimg.h != grect.Height()) gimg.Create(grect.Width(), grect.Height(), 0, 0);
    const Point p(-grect.left, -grect.top);
    int layer = PQL_FILL;
    if (resume && gimg.IsValid() && kept->DrawBelow(gimg, grect)) layer = from;
    drawnFrom = layer;
    for (; layer < PQL_COUNT; ++layer) {
        if (kept && !resume && layer == from && !kept->KeepBelow(gimg, grect)) kept.reset();
        DrawLayer(layer, p);
    }
    // The mask only serves the effects of this build, or of the next ones of the run.
    if (kept) kept->KeepMask(ai, rclip);
    ai.Free();
    cached = 1;
    stamp = NewStamp();
}

void PqShape::DrawLayer(int layer, Point p)
{
    switch (layer) {
    case PQL_FILL: grad.Render(gimg, p, ai, rclip, opacity); break;
    case PQL_GLOSS: glitter.Render(opacity, gimg, p); break;
    case PQL_INSHAD: inshad.Render(gimg, p, ai, rclip, opacity); break;
    case PQL_INGLOW: inglow.Render(gimg, p, ai, rclip, opacity); break;
    case PQL_STROKE: stroke.Render(opacity, gimg, p); break;
    case PQL_EMBOSS: emboss.Render(gimg, p, ai, rclip, opacity); break;
    case PQL_OUTGLOW: outglow.Render(opacity, gimg, p, 0); break;
    case PQL_OUTSHAD: outshad.Render(gimg, p, ai, rclip, opacity); break;
    case PQL_REFLECT: reflect.Render(gimg, p); break;
    default: break;
    }
}

void PqShape::BuildMask()
{
    if (!VERI_T("ai.Init(rclip.Width(),rclip.Height())!=NULL", ai.Init(rclip.Width(), rclip.Height()) != nullptr))
        return;
    VERI_EC_T("ol.Render(ai,rclip.TopLeft())", ol.Render(ai, rclip.TopLeft()));
    // The blur rounds its radius to whole pixels; a mask too small for it lies wholly outside
    // the window, where the blur is never seen.
    const int r = IROUND(blur);
    if (r > 0 && ai.w > 2 * r && ai.h > 2 * r) ai.Blur(blur, ai);
}

int PqShape::Reach() const
{
    if (empty) return 0;
    int r = 3 * IROUND(blur);
    if (outshad.enable) r = std::max(r, MaskReach(outshad.dsize, outshad.ddist, outshad.dangle));
    if (inshad.enable) r = std::max(r, MaskReach(inshad.dsize, inshad.ddist, inshad.dangle));
    if (inglow.enable) r = std::max(r, MaskReach(inglow.dsize));
    if (outglow.enable) r = std::max(r, MaskReach(outglow.dsize));
    if (emboss.enable)
        r = std::max(r, MaskReach(FiEmbossRadius(emboss.dblur, emboss.depth, emboss.contour), emboss.dsize, emboss.dangle));
    return r;
}

void PqShape::InvalidateLayer(int layer)
{
    // A change on top of one not yet drawn must also draw what that one changed.
    const int from = cached ? layer : std::min(redrawFrom, layer);
    PqObj::Invalidate();
    redrawFrom = std::clamp(from, int(PQL_FILL), int(PQL_REFLECT));
    if (redrawFrom == PQL_FILL) DropKept();
}

void PqShape::Invalidate()
{
    DropKept();
    PqObj::Invalidate();
}

void PqShape::InvalidateSelected()
{
    if (selected) DropKept();
    PqObj::InvalidateSelected();
}

void PqShape::FreeImages()
{
    DropKept();
    PqObj::FreeImages();
}

void PqShape::SetSelected(int v)
{
    if (!v) DropKept();
    PqObj::SetSelected(v);
}

void PqShape::DropKept()
{
    redrawFrom = PQL_FILL;
    kept.reset();
}

size_t PqShape::KeptBytes() const { return kept ? kept->MemSize() : 0; }
