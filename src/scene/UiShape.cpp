#include "scene/UiShape.h"

#include "imaging/Veri.h"

#include <cmath>

UiShape::UiShape()
{
    grad.fill = FiGradient::kSolid;
    grad.color = Vec3(0, 0, 0);
}

void UiShape::Add(const Vec3& p, uint8_t tag)
{
    // Beyond the outline's limit the contour is refused when it closes.
    if (pts.size() >= size_t(PqOutline::kMaxCount)) {
        overflow_ = true;
        return;
    }
    pts.push_back(PathPnt::From(p, tag));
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
        if (overflow_ || AppendContour(ol, pts)) result = -1;
        pts.clear();
        overflow_ = false;
    }
    if (!finalise || result) return result;
    if (!ol.HasArea()) return 1;
    ol.CopyTo(&outline);
    Mat4 u;
    outline.GetUnitMatrix(u, &boxw, &boxh);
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
    empty = ol.IsEmpty() ? 1 : 0;
    if (!empty) Measure(Mat4::Identity(), ViewOf(m0, mo), selected ? ms : m0);
    return 0;
}

int UiShape::Render(SImage& img, Point zpos)
{
    const Mat4 m0;
    VERI_EC_T("NdShape::Update(m0,m0,m0)", Update(m0, m0, m0));
    VERI_EC_T("NdShape::Render(img,zpos)", PqShape::Render(img, zpos));
    return 0;
}
