#include "imaging/CuShape.h"

#include "imaging/Veri.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A builder coordinate in 26.6 units, truncated toward zero; no number becomes 0 and huge
// values are held inside the 32-bit range.
int32_t To26(float v)
{
    const double d = double(v) * 64.0;
    if (!std::isfinite(d)) return 0;
    return static_cast<int32_t>(std::clamp(d, -2147483647.0, 2147483647.0));
}

// The parameter at which a ray from origin along dir reaches the line at edge, or kNoHit when
// the ray runs along it or points away.
constexpr float kNoHit = 10000.0f;
constexpr float kFlat = 1.1920929e-7f;

float Hit(float edge, float origin, float dir)
{
    if (!(std::fabs(dir) > kFlat)) return kNoHit;
    const float t = (edge - origin) / dir;
    return t < 0 ? kNoHit : t;
}

} // namespace

int CuShape::Reset()
{
    Free();
    newpnts.clear();
    cur = Vec3();
    return 0;
}

void CuShape::Append(const Vec3& p, uint8_t tag)
{
    newpnts.push_back({To26(p.x), To26(p.y), tag});
}

void CuShape::MoveTo(const Vec3& p)
{
    VERI(newpnts.size()==0);
    Append(p, FT_CURVE_TAG_ON);
    cur = p;
}

void CuShape::LineTo(const Vec3& p)
{
    Append(p, FT_CURVE_TAG_ON);
    cur = p;
}

void CuShape::ConicTo(const Vec3& c, const Vec3& p)
{
    Append(c, FT_CURVE_TAG_CONIC);
    Append(p, FT_CURVE_TAG_ON);
    cur = p;
}

int CuShape::ClosePath()
{
    if (newpnts.empty()) return 0;
    const int p1 = IsEmpty() ? 0 : NumPoints(), c1 = IsEmpty() ? 0 : NumContours();
    const int k = static_cast<int>(newpnts.size());
    // FreeType counts in 16 bits: a contour that would overflow them is dropped.
    if (p1 + k > kMaxCount || c1 + 1 > kMaxCount) {
        newpnts.clear();
        return 0;
    }
    FT_Outline n{};
    if (VERI_EC(FT_Outline_New(FtLib::library, FT_UInt(p1 + k), c1 + 1, &n))) {
        newpnts.clear();
        return 0;
    }
    if (p1 > 0 && c1 > 0) {
        std::memcpy(n.points, ft.points, size_t(p1) * sizeof(FT_Vector));
        std::memcpy(n.tags, ft.tags, size_t(p1));
        std::memcpy(n.contours, ft.contours, size_t(c1) * sizeof(ContourT));
    }
    for (int i = 0; i < k; i++) {
        n.points[p1 + i] = {newpnts[i].x, newpnts[i].y};
        n.tags[p1 + i] = static_cast<TagT>(newpnts[i].tag);
    }
    n.contours[c1] = static_cast<ContourT>(p1 + k - 1);
    if (!IsEmpty()) VERI_EC(FT_Outline_Done(FtLib::library, &ft));
    ft = n;
    newpnts.clear();
    return 0;
}

int CuShape::MakeHalfPlane(const Vec3 p[4])
{
    Reset();
    const float B = kBox;

    // Where the end tangent, continued from p3, leaves the box: bottom, top or right edge.
    const Vec3 d = p[3] - p[2];
    const float tB = Hit(B, p[3].y, d.y), tT = Hit(-B, p[3].y, d.y), tR = Hit(B, p[3].x, d.x);
    if (tB < tT && tB < tR) {
        MoveTo({B, -B});
        LineTo({B, B});
        LineTo({p[3].x + d.x * tB, B});
    } else if (tB > tT && tT < tR) {
        MoveTo({p[3].x + d.x * tT, -B});
    } else {
        MoveTo({B, -B});
        LineTo({B, p[3].y + d.y * tR});
    }

    LineTo(p[3]);
    const Vec3 mid((p[1].x + p[2].x) / 2, (p[1].y + p[2].y) / 2, (p[1].z + p[2].z) / 2);
    ConicTo(p[2], mid);
    ConicTo(p[1], p[0]);

    // Where the start tangent, continued backwards from p0, leaves the box: bottom, top or left.
    const Vec3 e = p[0] - p[1];
    const float uB = Hit(B, p[0].y, e.y), uT = Hit(-B, p[0].y, e.y), uL = Hit(-B, p[0].x, e.x);
    if (uB < uT && uB < uL) {
        LineTo({p[0].x + e.x * uB, B});
        LineTo({-B, B});
        LineTo({-B, -B});
    } else if (uB > uT && uT < uL) {
        LineTo({p[0].x + e.x * uT, -B});
    } else {
        LineTo({-B, p[0].y + e.y * uL});
        LineTo({-B, -B});
    }
    // The closing segment runs along the top edge back to the start.
    return ClosePath();
}

int CuShape::MakeRoundRect(float a, float b)
{
    VERI(a>b);
    Reset();
    MoveTo({b, a});
    ConicTo({a, a}, {a, b});
    LineTo({a, -b});
    ConicTo({a, -a}, {b, -a});
    LineTo({-b, -a});
    ConicTo({-a, -a}, {-a, -b});
    LineTo({-a, b});
    ConicTo({-a, a}, {-b, a});
    return ClosePath();
}
