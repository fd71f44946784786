// The stroke's drawing side: the band outline and gradient axis built from the placement, the
// band drawn into the object's image by its style, and the band written as one filled path.
#include "scene/effects/FiStroke.h"

#include "imaging/GradFill.h"
#include "imaging/Mat4.h"
#include "imaging/PqAlpha.h"
#include "imaging/SImage.h"
#include "imaging/Veri.h"
#include "scene/SvgEx.h"
#include "scene/effects/FiCommon.h"
#include "scene/effects/FiDraw.h"

#include <cmath>
#include <vector>

namespace {

// The form offers sizes 1..100; a damaged size must not make a band of unbounded width.
constexpr float kMaxSize = 100.0f;

// Fill kinds and styles from damaged files are held to the ones that exist.
int32_t FillKind(int32_t fill) { return FiClampInt(fill, 0, 2); }

// Centre draws over everything, outside behind what the shape drew, inside only over it.
int DrawMode(int32_t style)
{
    static const int modes[3] = {PqAlpha::kOver, PqAlpha::kBehind, PqAlpha::kInside};
    return modes[FiClampInt(style, FiStroke::kCenter, FiStroke::kInside)];
}

float Distance(const Vec3& a, const Vec3& b)
{
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

void FiStroke::Measure(const Mat4& p, const PqOutline& shape, Rect& r, float boxw, float boxh)
{
    if (!enable) return;
    // A stroke that cannot be built is left out of this render only; the setting stays on.
    ol.Free();
    rcont.SetRectEmpty();
    dradius = FiMeanScale(p) * FiClamp(size, 0.0f, kMaxSize) / 10.0f;
    if (!shape.HasSegment() || ol.Stroke(dradius, shape) != 0) {
        ol.Free();
        return;
    }
    ol.GetBounds(rcont, 0);
    FiUnite(r, rcont, "rr.UnionRect(rr,rcont)");

    // The axis in the unit frame, centred on the origin: a linear gradient runs from one side
    // of the box to the other along its direction; a radial one reaches the box's corners.
    if (FillKind(fill) == 1) {
        const float c = std::cos(gangle), s = std::sin(gangle);
        const float e = (std::fabs(c) * boxw + std::fabs(s) * boxh) * gscale;
        ga = Vec3(-e * c, -e * s, 0);
        gb = Vec3(e * c, e * s, 0);
    } else {
        ga = Vec3(0, 0, 0);
        gb = Vec3(std::sqrt(boxw * boxw + boxh * boxh) * gscale, 0, 0);
    }
    ga = p.Apply(ga);
    gb = p.Apply(gb);
}

void FiStroke::Render(float o, SImage& gimg, Point p)
{
    if (!enable || ol.IsEmpty()) return;
    Rect moved = rcont, ri;
    moved.OffsetRect(p);
    if (!ri.IntersectRect(Rect(0, 0, gimg.w, gimg.h), moved)) return;
    PqAlpha m;
    if (!VERI_T("ai.Init(ri.Width(),ri.Height())!=NULL", m.Init(ri.Width(), ri.Height()) != nullptr)) return;
    if (VERI_EC_T("ol.Render(ai,-p+ri.TopLeft())", ol.Render(m, ri.TopLeft() - p)) != 0) return;

    const int mode = DrawMode(style);
    const int32_t kind = FillKind(fill);
    if (kind != 0) {
        const Vec3 shift(static_cast<float>(p.x), static_cast<float>(p.y), 0);
        FillGradientMask(gimg, m, ri.TopLeft(), gd, ga + shift, gb + shift, o * opacity, mode, kind == 2);
    } else {
        m.Draw(gimg, ri.TopLeft(), FiArgb(color, FiAlpha(o * opacity)), nullptr, mode);
    }
}

int FiStroke::Export(SvgEx* svg, float o)
{
    // Always a filled band, never the writer's stroke attributes: the band is the same shape
    // as in the raster, round joins and caps included.
    if (!enable || ol.IsEmpty()) return 0;
    const int32_t kind = FillKind(fill);
    if (kind != 0) {
        if (kind == 2)
            svg->radgrad(ga.x, ga.y, Distance(ga, gb));
        else
            svg->lingrad(ga.x, ga.y, gb.x, gb.y);
        std::vector<GradStop> stops;
        gd.ExportStops(stops);
        for (const GradStop& s : stops) svg->stop(s.pos, s.color, o * s.opacity * opacity);
    }
    VERI_EC_T("ol.Export(NULL,svg)", ol.Export(svg));
    if (kind != 0)
        svg->gfill(nullptr);
    else
        svg->fill(nullptr, FiRgb(color), o * opacity);
    return 0;
}
