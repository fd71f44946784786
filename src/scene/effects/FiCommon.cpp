/*
 * Shared helpers of the effect records: version reading, colour comparison, device values derived
 * from a transform, margin units, and the mask steps of blurred effects. FiMaskArea fixes rcont
 * and grows rclip while the clip is worked out. FiBlurredMask later reads the object's mask over
 * rclip into rcont and blurs it. FiBlurredOutline does the same for export, starting from an
 * outline. Radii, distances and margins all go through FiCap.
 */
#include "scene/effects/FiCommon.h"

#include "imaging/Mat4.h"
#include "imaging/PqAlpha.h"
#include "imaging/PqOutline.h"
#include "imaging/Veri.h"
#include "platform/Archive.h"
#include "scene/IRound.h"

#include <cmath>

bool FiReadVersion(Archive& ar, int32_t own, int32_t* version)
{
    const int32_t v = ar.ReadInt();
    // The version read is handed back even when it is rejected.
    if (version) *version = v;
    return v >= 0 && v <= own;
}

bool FiColorsNear(const Vec3& a, const Vec3& b) { return a.IsNearHsl(b, 1) != 0; }

float FiMeanScale(const Mat4& m)
{
    const float a = m.m[0][0], b = m.m[0][1], c = m.m[1][0], d = m.m[1][1];
    // Rows 0 and 1 are the images of the unit x and y vectors; a uniform scale of 2 gives (2+2)/2
    // = 2.
    return (std::sqrt(a * a + b * b) + std::sqrt(c * c + d * d)) / 2;
}

FiPolar FiPolarThrough(const Mat4& s, float dist, float angle)
{
    // A zero distance keeps its angle untransformed, because no direction can be taken from a null
    // vector.
    if (dist == 0) return {dist, angle};
    const float vx = dist * std::cos(angle), vy = dist * std::sin(angle);
    const float x = vx * s.m[0][0] + vy * s.m[1][0];
    const float y = vx * s.m[0][1] + vy * s.m[1][1];
    const float z = vx * s.m[0][2] + vy * s.m[1][2];
    const float len = std::sqrt(x * x + y * y + z * z);
    if (!(len > 0)) return {0, angle};  // a transform that flattens the offset away
    // The clamp keeps rounding just past ±1 from making acos NaN; a negative y mirrors the angle
    // into π..2π.
    float a = std::acos(std::fmax(-1.0f, std::fmin(1.0f, x / len)));
    if (y / len < 0) a = 6.2831855f - a;
    return {len, a};
}

Point FiPixelOffset(float angle, float dist)
{
    const float d = FiCap(dist);
    // For example, angle 0 and distance 150 give (100, 0) once the distance is capped.
    return {IROUND(std::cos(angle) * d), IROUND(std::sin(angle) * d)};
}

int FiMarginUnit(float radius)
{
    const float r = FiCap(radius) + 0.5f;
    const int n = r > 1 ? static_cast<int>(r) : 1;  // also holds a damaged negative or NaN radius at 1
    return n;
}

void FiInflate(Rect& r, float radius, int k)
{
    VERI_EC_T("rclip.IsRectEmpty()", static_cast<int>(r.IsRectEmpty()));
    // With k=3 and radius 2.4 the rectangle grows by 6 pixels on each side.
    const int n = k * FiMarginUnit(radius);
    r.InflateRect(n, n);
}

int FiUnite(Rect& rr, const Rect& add, const char* text)
{
    return VERI_T(text, rr.UnionRect(rr, add));
}

bool FiMaskArea(Rect& rclip, const Rect& bounds, const Rect& window, Point offset, int n, Rect& rcont)
{
    rcont.SetRectEmpty();
    Rect wider = window, moved = bounds, t;
    wider.InflateRect(3 * n, 3 * n);
    moved.OffsetRect(offset);
    if (!t.IntersectRect(moved, wider)) return false;
    // The visible part is moved back by the offset so that rcont lies in the frame of bounds.
    t.OffsetRect(-offset.x, -offset.y);
    rcont = t;
    // rclip takes rcont before the blur margin is added, so the margin stays out of the clip.
    rclip.UnionRect(rclip, rcont);
    rcont.InflateRect(3 * n, 3 * n);
    return true;
}

int FiBlurredMask(const PqAlpha& ai, const Rect& rclip, const Rect& rcont, float radius, PqAlpha& out)
{
    if (rcont.IsRectEmpty()) return 0;
    PqAlpha m;
    if (!VERI_T("m.Init(rcont.Width(),rcont.Height())!=NULL", m.Init(rcont.Width(), rcont.Height()) != nullptr))
        return 0;
    // The mask is pasted at rclip's position relative to rcont, and only when ai has a buffer.
    if (ai.buf) m.Paste(ai, rclip.left - rcont.left, rclip.top - rcont.top);
    m.Blur(FiCap(radius), out);
    return 1;
}

int FiBlurredOutline(PqOutline& ol, float radius, PqAlpha& out, Rect& r1)
{
    if (ol.IsEmpty()) return 0;
    // The margin of three rounded, capped radii leaves room for the blur to spread past the
    // outline.
    ol.GetBounds(r1, 3 * IROUND(FiCap(radius)));
    if (r1.IsRectEmpty()) return 0;
    PqAlpha m;
    if (!VERI_T("ai.Init(r1.Width(),r1.Height())!=NULL", m.Init(r1.Width(), r1.Height()) != nullptr)) return 0;
    // The outline is rendered with r1's top-left as its origin, so its bounds land inside the
    // mask.
    if (VERI_EC_T("ol.Render(ai,r1.TopLeft())", ol.Render(m, r1.TopLeft())) != 0) return 0;
    m.Blur(FiCap(radius), out);
    return 1;
}
