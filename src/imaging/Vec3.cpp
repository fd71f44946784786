/*
 * Converts between packed colours, 0..1 red, green, blue triples and style colours on the 240
 * scale. It also rounds points to pixels, tests whether two segments cross, and reads and writes
 * vectors in archives, rejecting values that are not finite.
 */
#include "imaging/Vec3.h"

#include "platform/Archive.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace {

// Held within the int range; what is no number gives 0.
int RoundHalfAway(double v)
{
    // Values at or beyond the int limits, and infinities, go to INT32_MIN + 1 or INT32_MAX. NaN
    // fails the comparison and gives 0. 2.5 gives 3 and −2.5 gives −3.
    if (!(std::fabs(v) < 2147483647.0)) return std::isnan(v) ? 0 : v < 0 ? INT32_MIN + 1 : INT32_MAX;
    return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

uint32_t UnitToByte(float v)
{
    if (v > 1) return 255;
    if (!(v >= 0)) return 0;  // also what is no number
    // Rounds the scaled value: 0.5 is 127.5, which gives 128.
    return static_cast<uint32_t>(RoundHalfAway(static_cast<double>(v) * 255.0));
}

} // namespace

Point Vec3::ToPoint() const { return {RoundHalfAway(x), RoundHalfAway(y)}; }

uint32_t Vec3::ToRgb() const { return RGB_MAKE(UnitToByte(x), UnitToByte(y), UnitToByte(z)); }

float HlsValue(float m1, float m2, float hue)
{
    // One wrap is enough for HslToRgb's hues: 0..358.5 shifted by ±120 stays within −120..478.5.
    if (hue > 360)
        hue -= 360;
    else if (hue < 0)
        hue += 360;
    // The value rises over 0..60, stays at m2 up to 180, falls back by 240 and stays at m1 after
    // that.
    if (hue < 60) return m1 + (m2 - m1) * hue / 60;
    if (hue < 180) return m2;
    if (hue < 240) return m1 + (m2 - m1) * (240 - hue) / 60;
    return m1;
}

void Vec3::HslToRgb(Vec3& rgb) const
{
    const float H = std::min(std::max(x, 0.0f), 239.0f);
    const float S = std::min(std::max(y, 0.0f), 240.0f);
    const float L = std::min(std::max(z, 0.0f), 240.0f);
    const float hue = H * 360 / 240, s = S / 240, l = L / 240;
    // With no saturation, all three channels equal the lightness.
    if (std::fabs(s) <= 0.0001f) {
        rgb = {l, l, l};
        return;
    }
    // L <= 120 is the lower half of the lightness scale, where l <= 0.5.
    const float m2 = L <= 120 ? l * s + l : l + s - l * s;
    const float m1 = 2 * l - m2;
    rgb = {HlsValue(m1, m2, hue + 120), HlsValue(m1, m2, hue), HlsValue(m1, m2, hue - 120)};
}

void Vec3::RgbToHsl(Vec3& hsl)
{
    x = std::min(std::max(x, 0.0f), 255.0f);
    y = std::min(std::max(y, 0.0f), 255.0f);
    z = std::min(std::max(z, 0.0f), 255.0f);
    const float R = x, G = y, B = z;
    const float mx = std::max(R, std::max(G, B)), mn = std::min(R, std::min(G, B));
    // Lightness on the 240 scale: white (255, 255, 255) gives 240, and with d = 0 it becomes grey
    // with hue 160.
    const float L = (mx + mn) * 240 / 510, d = mx - mn;
    if (std::fabs(d) < 0.1f) {
        hsl = {160, 0, L};
        return;
    }
    const float sum = mx + mn;
    // The divisor depends on the lightness half, mirroring m2 in HslToRgb.
    const float S = d / (sum <= 255 ? sum : 510 - sum) * 240;
    float H;
    // Each sixth of the hue circle is 40 units, with red at 0, green at 80 and blue at 160. Pure
    // blue gives (0 + 4)·40 = 160.
    if (R == mx)
        H = (G - B) / d * 40;
    else if (G == mx)
        H = ((B - R) / d + 2) * 40;
    else
        H = ((R - G) / d + 4) * 40;
    // A full turn is 240 units, but hues wrap onto 0..239, so 239 is what is added or taken.
    if (H > 240)
        H -= 239;
    else if (H < 0)
        H += 239;
    hsl = {H, S, L};
}

int Vec3::IsNearHsl(const Vec3& o, float tol) const
{
    const float dl = std::fabs(o.z - z);
    // Near white or near black, only lightness is compared.
    if ((z > 240 - tol || z < tol) && dl < tol) return 1;
    const float d = dl + std::fabs(o.y - y);
    // When this colour is nearly grey, hue is ignored.
    if (y < tol && d < tol) return 1;
    return d + std::fabs(o.x - x) < tol ? 1 : 0;
}

Vec3 HslFromRgb(uint32_t rgb)
{
    Vec3 in(static_cast<float>(rgb >> 16 & 255), static_cast<float>(rgb >> 8 & 255),
            static_cast<float>(rgb & 255));
    Vec3 hsl;
    in.RgbToHsl(hsl);
    return hsl;
}

uint32_t RgbFromHsl(const Vec3& hsl)
{
    Vec3 rgb;
    hsl.HslToRgb(rgb);
    return rgb.ToRgb();
}

int SegmentsCross(const Vec3& p1, const Vec3& p2, const Vec3& q1, const Vec3& q2)
{
    // A denominator near zero means the segments are parallel or on one line.
    const float den = (q2.y - q1.y) * (p2.x - p1.x) - (q2.x - q1.x) * (p2.y - p1.y);
    if (std::fabs(den) < FLT_EPSILON) return -1;
    const float u = ((q2.x - q1.x) * (p1.y - q1.y) - (q2.y - q1.y) * (p1.x - q1.x)) / den;
    const float v = ((p2.x - p1.x) * (p1.y - q1.y) - (p2.y - p1.y) * (p1.x - q1.x)) / den;
    // u runs along p1-p2 and v along q1-q2. Both ranges are half-open, so touching at p1 or q1
    // counts, but touching at p2 or q2 does not.
    return (u >= 0 && u < 1 && v >= 0 && v < 1) ? 1 : 0;
}

Archive& operator<<(Archive& ar, const Vec3& v) { return ar << v.x << v.y << v.z; }
Archive& operator>>(Archive& ar, Vec3& v)
{
    float x, y, z;
    ar >> x >> y >> z;
    // Colours and points are numbers: anything else would reach the conversions to pixels.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        throw ArchiveError(ArchiveError::BadData, "vector component is no number");
    // v is only assigned once all three components have passed the check.
    v = Vec3(x, y, z);
    return ar;
}
