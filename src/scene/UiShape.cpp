/*
 * Builds a FreeType outline from floating-point path commands. Each command turns its points into
 * 26.6 values and queues them in pts. ClosePath appends the queued points to ol as one contour
 * through AppendContour. Finalising then copies ol into the base outline and sets matrix to the
 * inverse of its unit matrix. Until an outline is finalised, Update measures ol directly as a band
 * in device coordinates. A point past the outline's limit sets overflow_, so the contour fails
 * when it closes, and the flag is cleared with it.
 */
#include "scene/UiShape.h"

#include "imaging/Veri.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Far beyond any drawing, and small enough that 26.6 arithmetic never overflows.
constexpr double kMaxCoord = 16777216.0;

int32_t To26(float v)
{
    if (std::isnan(v)) return 0;
    // The clamp keeps the product within ±2^30, which an int32 holds; 1.5 becomes 96 and NaN
    // becomes 0.
    return static_cast<int32_t>(std::clamp(double(v), -kMaxCoord, kMaxCoord) * 64.0);
}

// Appends pts as one more contour of ol; nonzero, leaving ol as it was, when the outline
// would exceed its counts.
int AppendContour(PqOutline& ol, const std::vector<PathPnt>& pts)
{
    const int p1 = ol.NumPoints(), c1 = ol.NumContours();
    // Capping the count at one past the limit lets the check below reject any larger contour
    // without the size_t-to-int cast overflowing.
    const int p2 = static_cast<int>(std::min(pts.size(), size_t(PqOutline::kMaxCount) + 1));
    if (p1 + p2 > PqOutline::kMaxCount || c1 + 1 > PqOutline::kMaxCount) return 1;
    PqOutline o3;
    if (VERI_EC_T("FT_Outline_New(FtLib::library,p1+p2,c1+1,&o3)",
                  FT_Outline_New(FtLib::library, static_cast<FT_UInt>(p1 + p2), c1 + 1, &o3.ft))) {
        // When allocation fails, o3 is reset so that it owns nothing, and ol keeps its old points.
        o3.Init();
        return 1;
    }
    if (p1 > 0) {
        std::memcpy(o3.ft.points, ol.ft.points, size_t(p1) * sizeof(FT_Vector));
        std::memcpy(o3.ft.tags, ol.ft.tags, size_t(p1));
        std::memcpy(o3.ft.contours, ol.ft.contours, size_t(c1) * sizeof(PqOutline::ContourT));
    }
    for (int i = 0; i < p2; i++) {
        const PathPnt& q = pts[size_t(i)];
        o3.ft.points[p1 + i] = FT_Vector{q.x, q.y};
        o3.ft.tags[p1 + i] = static_cast<PqOutline::TagT>(q.tag);
    }
    // Each contour entry holds the index of its last point, so the new contour ends at the
    // outline's last point.
    o3.ft.contours[c1] = static_cast<PqOutline::ContourT>(p1 + p2 - 1);
    // ol is replaced only after o3 is complete, so a failure above leaves it intact.
    ol = std::move(o3);
    return 0;
}

} // namespace

UiShape::UiShape()
{
    // A new shape fills solid black.
    grad.fill = FiGradient::kSolid;
    grad.color = Vec3(0, 0, 0);
}

void UiShape::Add(const Vec3& p, uint8_t tag)
{
    // Beyond the outline's limit the contour is refused when it closes.
    if (pts.size() >= size_t(PqOutline::kMaxCount)) {
        // The point is dropped; ClosePath sees the flag and refuses the whole contour.
        overflow_ = true;
        return;
    }
    pts.push_back(PathPnt{To26(p.x), To26(p.y), tag});
}

void UiShape::MoveTo(const Vec3& p)
{
    // A second move before any segment moves the contour's start.
    if (!pts.empty()) pts.pop_back();
    Add(p, FT_CURVE_TAG_ON);
}

void UiShape::LineTo(const Vec3& p) { Add(p, FT_CURVE_TAG_ON); }

void UiShape::ConicTo(const Vec3& c, const Vec3& e)
{
    Add(c, FT_CURVE_TAG_CONIC);
    Add(e, FT_CURVE_TAG_ON);
}

void UiShape::CubicTo(const Vec3& c1, const Vec3& c2, const Vec3& e)
{
    Add(c1, FT_CURVE_TAG_CUBIC);
    Add(c2, FT_CURVE_TAG_CUBIC);
    Add(e, FT_CURVE_TAG_ON);
}

int UiShape::ClosePath(int finalise)
{
    int result = 0;
    if (!pts.empty()) {
        // The queue and the flag are reset even when the contour fails, so the next MoveTo starts
        // a fresh contour.
        if (overflow_ || AppendContour(ol, pts)) result = -1;
        pts.clear();
        overflow_ = false;
    }
    if (!finalise || result) return result;
    // An outline without area is not finalised and is left in ol.
    if (!ol.HasArea()) return 1;
    ol.CopyTo(&outline);
    Mat4 u;
    outline.GetUnitMatrix(u, &boxw, &boxh);
    // The unit matrix maps the outline into its unit box; its inverse places that box back where
    // the points were given.
    matrix = u.Invert();
    Invalidate();
    return 0;
}

void UiShape::AddLine(float width, const Vec3& p0, const Vec3& p1)
{
    const Vec3 d = p1 - p0;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (!(len > 0)) return;
    const float k = width / 2 / len;
    // o is the half-width offset perpendicular to the line: for p0=(0,0), p1=(10,0) and width 4,
    // k=0.2 and o=(0,-2), which gives corners (0,2), (10,2), (10,-2) and (0,-2).
    const Vec3 o(d.y * k, -d.x * k);
    MoveTo(p0 - o);
    LineTo(p1 - o);
    LineTo(p1 + o);
    LineTo(p0 + o);
    ClosePath(0);
}

int UiShape::Update(const Mat4& m0, const Mat4& ms, const Mat4& mo)
{
    if (!outline.IsEmpty()) return PqShape::Update(m0, ms, mo);
    // A band keeps the outline it was built as, at device coordinates.
    if (cached) return 0;
    // The band path runs only while no base outline exists; empty records whether ol has any
    // points.
    empty = ol.IsEmpty() ? 1 : 0;
    if (!empty) Measure(Mat4::Identity(), ViewOf(m0, mo), selected ? ms : m0);
    return 0;
}

int UiShape::Render(SImage& img, Point zpos)
{
    const Mat4 m0;
    // The traced results are not passed on; Render always answers 0.
    VERI_EC_T("NdShape::Update(m0,m0,m0)", Update(m0, m0, m0));
    VERI_EC_T("NdShape::Render(img,zpos)", PqShape::Render(img, zpos));
    return 0;
}
