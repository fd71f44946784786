// The emboss's drawing side: the light offset and blur from the view transform, the mask area
// that both height samples read, the height profile of its contour curve, and the shading of
// what the shape has drawn (in the raster image or the exported inner-effects picture).
#include "scene/effects/FiEmboss.h"

#include "imaging/PqAlpha.h"
#include "imaging/PqOutline.h"
#include "imaging/SImage.h"
#include "imaging/Spline.h"
#include "scene/effects/FiCommon.h"
#include "scene/effects/FiDraw.h"

namespace {

// The contour curves: knots of the blurred coverage 0..1 against the relative height, and the
// extra blur radius that the curves with several slopes need to stay smooth.
struct Contour {
    int n;
    double x[8], y[8];
    float extra;
};
const Contour kContours[8] = {
    {3, {0, 0.5, 1}, {0, 0.5, 1}, 0},                                                            // Linear
    {3, {0, 0.1, 1}, {0, 0.26, 1}, 0},                                                           // Exponent
    {3, {0, 0.79, 1}, {0, 0.51, 1}, 0},                                                          // Logarithm
    {3, {0, 0.5, 1}, {1, 0, 1}, 1},                                                              // U-shape
    {5, {0, 0.25, 0.5, 0.75, 1}, {1, 0, 0.5, 0, 1}, 2},                                          // W-shape
    {4, {0, 0.33, 0.67, 1}, {0, 1, 0, 1}, 2},                                                    // Sine
    {8, {0, 0.14, 0.29, 0.43, 0.57, 0.71, 0.86, 1}, {0, 0.3, 0.2, 0.5, 0.4, 0.7, 0.6, 1}, 2},  // Stairs
    {4, {0, 0.4, 0.6, 1}, {0, 0.25, 0.75, 1}, 0},                                                // Gaussian
};

// The form's ranges: soften 1..10, depth 0..150 % (255 is 100 %).
constexpr float kMaxDepth = 382.5f;

// A stored contour outside the list is taken as the first one.
const Contour& ContourOf(int32_t contour) { return kContours[contour >= 0 && contour < 8 ? contour : 0]; }

float EmbossRadius(const FiEmboss& e) { return FiEmbossRadius(e.dblur, e.depth, e.contour); }

void EmbossProfile(const FiEmboss& e, float o, int profile[256]) { FiEmbossProfile(e.contour, e.depth, o, profile); }

}  // namespace

float FiEmbossRadius(float dblur, float depth, int32_t contour)
{
    return FiCap(dblur + (depth > 255.0f ? 1.0f : 0.0f) + ContourOf(contour).extra);
}

void FiEmbossProfile(int32_t contour, float depth, float o, int profile[256])
{
    const Contour& c = ContourOf(contour);
    Spline curve;
    curve.Init(c.x, c.y, c.n);
    const double scale = static_cast<double>(o) * FiClamp(depth, 0.0f, kMaxDepth);
    for (int i = 0; i < 256; i++) profile[i] = static_cast<int>(curve.Eval(i / 255.0) * scale);
}

void FiEmboss::Measure(const Mat4& s)
{
    const FiPolar light = FiPolarThrough(s, size, angle);
    dsize = light.dist;
    dangle = light.angle;
    dblur = FiClamp(soften, 1.0f, 10.0f) * FiMeanScale(s);
}

void FiEmboss::ClipRect(Rect* rclip, const Rect& bounds, const Rect& window)
{
    rcont.SetRectEmpty();
    if (!enable || rclip->IsRectEmpty()) return;
    const int n = FiMarginUnit(EmbossRadius(*this));
    Rect wider = window;
    wider.InflateRect(3 * n, 3 * n);
    const Point d = FiPixelOffset(dangle, dsize);

    // The shape's visible part, and the parts whose copies one light offset away are visible:
    // each pixel reads the heights on both sides of it.
    Rect area, part, moved;
    area.IntersectRect(bounds, wider);
    for (int sign : {1, -1}) {
        moved = bounds;
        moved.OffsetRect(sign * d.x, sign * d.y);
        if (!part.IntersectRect(moved, bounds)) continue;
        if (!part.IntersectRect(part, wider)) continue;
        part.OffsetRect(-sign * d.x, -sign * d.y);
        area.UnionRect(area, part);
    }
    if (area.IsRectEmpty()) return;
    rcont = area;
    rclip->UnionRect(*rclip, rcont);
    rcont.InflateRect(3 * n, 3 * n);
}

void FiEmboss::Render(SImage& gimg, Point p, const PqAlpha& ai, const Rect& rclip, float o)
{
    if (!enable || rcont.IsRectEmpty()) return;
    PqAlpha b;
    if (!FiBlurredMask(ai, rclip, rcont, EmbossRadius(*this), b)) return;
    int profile[256];
    EmbossProfile(*this, o, profile);
    b.Emboss(gimg, rcont.TopLeft() + p, profile, FiCap(dsize), dangle);
}

int FiEmboss::ExportCr(SImage& si, PqOutline& ol, float o)
{
    Rect bb;
    ol.GetBounds(bb, 0);
    return ExportAt(si, bb.TopLeft(), ol, o);
}

int FiEmboss::ExportAt(SImage& si, Point at, PqOutline& ol, float o)
{
    // The raster shades what the shape drew; the export has only si (the inner effects) to
    // hand, so the shading goes over it as a layer that gives the same pixels over the fill.
    if (!enable) return 0;
    PqAlpha b;
    Rect r1;
    if (!FiBlurredOutline(ol, EmbossRadius(*this), b, r1)) return 0;
    int profile[256];
    EmbossProfile(*this, o, profile);
    b.EmbossLayer(si, r1.TopLeft() - at, profile, FiCap(dsize), dangle);
    return 0;
}
