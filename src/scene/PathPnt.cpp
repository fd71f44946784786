/*
 * Converts float points to 26.6 fixed point and grows a FreeType outline by one contour, building
 * a larger copy and swapping it in only after every step has succeeded.
 */
#include "scene/PathPnt.h"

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
    const double c = std::fmax(-kMaxCoord, std::fmin(kMaxCoord, double(v)));
    // 2^24 times 64 is 2^30, which fits int32; the cast truncates toward zero, so 1.5 gives 96 and
    // -0.01 gives 0.
    return static_cast<int32_t>(c * 64.0);
}

} // namespace

PathPnt PathPnt::From(const Vec3& p, uint8_t tag)
{
    PathPnt q;
    q.x = To26(p.x);
    q.y = To26(p.y);
    q.tag = tag;
    return q;
}

int AppendContour(PqOutline& ol, const std::vector<PathPnt>& pts)
{
    if (pts.empty()) return 1;
    const int p1 = ol.NumPoints(), c1 = ol.NumContours();
    // Capping at kMaxCount + 1 keeps the int conversion in range while an oversized list still
    // fails the count check below.
    const int p2 = static_cast<int>(std::min(pts.size(), size_t(PqOutline::kMaxCount) + 1));
    if (p1 + p2 > PqOutline::kMaxCount || c1 + 1 > PqOutline::kMaxCount) return 1;
    PqOutline o3;
    if (VERI_EC_T("FT_Outline_New(FtLib::library,p1+p2,c1+1,&o3)",
                  FT_Outline_New(FtLib::library, static_cast<FT_UInt>(p1 + p2), c1 + 1, &o3.ft))) {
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
    // The contour entry is the index of its last point: with 4 existing points and 3 new ones it
    // is 6.
    o3.ft.contours[c1] = static_cast<PqOutline::ContourT>(p1 + p2 - 1);
    ol = std::move(o3);
    return 0;
}
