// Placing, drawing and exporting the gloss.
#include "scene/effects/FiGlitter.h"

#include "imaging/GradData.h"
#include "imaging/GradFill.h"
#include "imaging/Mat4.h"
#include "imaging/PqAlpha.h"
#include "imaging/SImage.h"
#include "imaging/Veri.h"
#include "scene/SvgEx.h"

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;

// Rotation of the gloss frame by r radians: x' = x·cos r + y·sin r, y' = -x·sin r + y·cos r.
Mat4 Rotation(float r)
{
    Mat4 m;
    m.m[0][0] = std::cos(r);
    m.m[1][0] = std::sin(r);
    m.m[0][1] = -std::sin(r);
    m.m[1][1] = std::cos(r);
    return m;
}

const Vec3 kWhiteHsl(0, 0, 240);
const Vec3 kWhiteRgb(1, 1, 1);

} // namespace

void FiGlitter::Measure(float boxw, float boxh, const Mat4& P)
{
    if (!enable) return;
    shape.MakeHalfPlane(pts);

    // The gloss frame's +-1000 lands on the box's edges after the rotation; when the unit
    // frame's y runs up the screen the frame is turned over, so that the gloss frame's top is
    // the upper side on the screen.
    const float down = P.Apply({0, 1, 0}).y - P.Apply({0, 0, 0}).y;
    const Mat4 toBox = Mat4::Scale(1, down < 0 ? -1.0f : 1.0f) * Mat4::Scale(boxw * 0.001f, boxh * 0.001f);
    const Mat4 M = P * toBox * Rotation(rotate * kPi / 180.0f);
    shape.Transform(M);
    shape.GetBounds(rcont, 0);

    // The axis runs from the curve's lowest point across to the box's top edge (grada 0), its
    // length kept for every angle.
    const float v = grada * kPi / 180.0f + 1.5707964f;
    float ymax = pts[0].y;
    for (const Vec3& q : pts) ymax = std::fmax(ymax, q.y);
    const float C = (ymax + 1000.0f) / 2.0f;
    ga = M.Apply({1000.0f * std::cos(v), C - 1000.0f + C * std::sin(v), 0});
    gb = M.Apply({-1000.0f * std::cos(v), C - 1000.0f - C * std::sin(v), 0});

    const Mat4 B = P * toBox;
    const Vec3 corners[4] = {{-1000, -1000}, {1000, -1000}, {1000, 1000}, {-1000, 1000}};
    for (int i = 0; i < 4; i++) box[i] = B.Apply(corners[i]);
}

void FiGlitter::Render(float o, SImage& gimg, Point p)
{
    if (!enable || shape.IsEmpty()) return;
    Rect moved = rcont;
    moved.OffsetRect(p);
    Rect ri;
    if (!ri.IntersectRect(Rect(0, 0, gimg.w, gimg.h), moved)) return;

    PqAlpha ai;
    if (!VERI_T("ai.Init(ri.Width(),ri.Height())!=NULL", ai.Init(ri.Width(), ri.Height()) != nullptr)) return;
    VERI_EC_T("shape.Render(ai,-p+ri.TopLeft())", shape.Render(ai, ri.TopLeft() - p));

    const float a0 = o * tint.z / 240.0f;
    GradData gd;
    gd.Clear();
    gd.AddStop(0, a0, kWhiteHsl);
    gd.AddStop(1, (1 - grad) * (tint.z / 240.0f * o), kWhiteHsl);
    const Vec3 off(float(p.x), float(p.y), 0);
    FillGradientMask(gimg, ai, ri.TopLeft(), gd, ga + off, gb + off, 1, kGradInside, 0);
}

int FiGlitter::Export(SvgEx* svg, float o)
{
    if (!enable || !svg || shape.IsEmpty()) return 0;
    VERI_EC_T("shape.Export(NULL,svg)", shape.Export(svg));
    const float a0 = o * tint.z / 240.0f;
    if (grad != 0) {
        svg->lingrad(ga.x, ga.y, gb.x, gb.y);
        svg->stop(0, kWhiteRgb, a0);
        svg->stop(1, kWhiteRgb, tint.z / 240.0f * o * (1 - grad));
        svg->gfill(nullptr);
    } else {
        svg->fill(nullptr, kWhiteRgb, a0);
    }
    return 0;
}

int FiGlitter::Export(SvgEx* svg, const PqOutline* mask, float o)
{
    if (!enable || !svg || !mask) return 0;
    VERI_EC_T("mask->Export(NULL,svg)", mask->Export(svg));
    VERI_EC_T("svg->bclip()", svg->bclip());
    VERI_EC_T("Export(NULL,svg,gopac)", Export(svg, o));
    VERI_EC_T("svg->eclip()", svg->eclip());
    return 0;
}

int FiGlitter::ExportBoxed(SvgEx* svg, float o)
{
    if (!enable || !svg) return 0;
    svg->bpath();
    svg->moveto(box[0].x, box[0].y);
    for (int i = 1; i < 4; i++) svg->lineto(box[i].x, box[i].y);
    svg->epath();
    VERI_EC_T("svg->bclip()", svg->bclip());
    VERI_EC_T("Export(NULL,svg,gopac)", Export(svg, o));
    VERI_EC_T("svg->eclip()", svg->eclip());
    return 0;
}
