// Drawing a mask into a premultiplied image, and the emboss shading read from a mask. These run
// over every pixel of every effect on each redraw: integer arithmetic on whole pixels, one
// plain loop per mode over contiguous rows.
#include "imaging/PqAlpha.h"

#include "imaging/SImage.h"
#include "platform/ThreadPool.h"

#include <algorithm>
#include <cmath>

namespace {

struct Rgb {
    int r, g, b;
};

inline int Ch(uint32_t px, int shift) { return int(px >> shift & 255); }

inline uint32_t Pack(int a, int r, int g, int b)
{
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// One pixel of each mode; k > 0 is the coverage.
inline uint32_t Replace(uint32_t, const Rgb& c, int k)
{
    return Pack(k, (c.r * (k + 1)) >> 8, (c.g * (k + 1)) >> 8, (c.b * (k + 1)) >> 8);
}

inline uint32_t Over(uint32_t px, const Rgb& c, int k)
{
    const int A = Ch(px, 24), R = Ch(px, 16), G = Ch(px, 8), B = Ch(px, 0);
    // Arithmetic shifts of negative differences round toward minus infinity on purpose.
    return Pack(((A * (256 - k)) >> 8) + k, R + (((c.r - R) * k) >> 8), G + (((c.g - G) * k) >> 8),
                B + (((c.b - B) * k) >> 8));
}

inline uint32_t Behind(uint32_t px, const Rgb& c, int k)
{
    const int A = Ch(px, 24);
    if (A >= 255) return px;
    const int u = (256 - A) * k;
    return Pack(A + (u >> 8), std::min(Ch(px, 16) + ((c.r * u) >> 16), 255), std::min(Ch(px, 8) + ((c.g * u) >> 16), 255),
                std::min(Ch(px, 0) + ((c.b * u) >> 16), 255));
}

inline uint32_t Inside(uint32_t px, const Rgb& c, int k)
{
    const int A = Ch(px, 24);
    if (A <= 0) return px;
    const int v = ((k + 1) * A) >> 8, keep = 256 - k;
    return Pack(A, std::min((Ch(px, 16) * keep + c.r * v) >> 8, 255), std::min((Ch(px, 8) * keep + c.g * v) >> 8, 255),
                std::min((Ch(px, 0) * keep + c.b * v) >> 8, 255));
}

// Coverage per mask value: the tone table, or the mask scaled by the colour's alpha.
void CoverageTable(uint32_t argb, const uint8_t* lut, uint8_t out[256])
{
    const int ca = Ch(argb, 24);
    for (int q = 0; q < 256; q++) out[q] = lut ? lut[q] : uint8_t((q * (ca + 1)) >> 8);
}

template <uint32_t (*Op)(uint32_t, const Rgb&, int)>
void DrawRows(SImage& img, const PqAlpha& m, const Rect& r, Point pos, const Rgb& c, const uint8_t* cover)
{
    ParallelRows(r.Height(), r.Width(), [&](int i0, int i1) {
        for (int y = r.top + i0; y < r.top + i1; y++) {
            const uint8_t* q = m.Row(y - pos.y) + (r.left - pos.x);
            uint32_t* px = img.buf + size_t(y) * size_t(img.w) + r.left;
            for (int x = 0; x < r.Width(); x++) {
                const int k = cover[q[x]];
                if (k) px[x] = Op(px[x], c, k);
            }
        }
    });
}

// n rounded to the nearest integer, halves away from zero.
int RoundOff(float v) { return int(std::lround(std::isfinite(v) ? std::clamp(v, -1e6f, 1e6f) : 0.0f)); }

} // namespace

void PqAlpha::Draw(SImage& img, Point pos, uint32_t argb, const uint8_t* lut, int mode) const
{
    if (mode < kReplace || mode > kInside || !buf || !img.IsValid()) return;
    Rect r;
    if (!r.IntersectRect(Rect(0, 0, img.w, img.h), Rect(pos.x, pos.y, pos.x + w, pos.y + h))) return;
    // A tone table that covers mask value 0 reaches beyond the mask: everything outside it is
    // treated as mask value 0.
    if (mode == kInside && lut) img.TintOutside(r, uint32_t(lut[0]) << 24 | (argb & 0xFFFFFF));

    uint8_t cover[256];
    CoverageTable(argb, lut, cover);
    const Rgb c{Ch(argb, 16), Ch(argb, 8), Ch(argb, 0)};
    switch (mode) {
    case kReplace: DrawRows<Replace>(img, *this, r, pos, c, cover); break;
    case kOver: DrawRows<Over>(img, *this, r, pos, c, cover); break;
    case kBehind: DrawRows<Behind>(img, *this, r, pos, c, cover); break;
    default: DrawRows<Inside>(img, *this, r, pos, c, cover); break;
    }
}

namespace {

// The shading of each pixel under the mask: the difference of the heights one light offset
// either side, folded and clamped as the raster draws it, passed with the pixel to shade.
template <class Shade>
void EmbossRows(const PqAlpha& m, SImage& img, Point pos, const int* profile, float distance, float angle, Shade shade)
{
    Rect r;
    if (!r.IntersectRect(Rect(0, 0, img.w, img.h), Rect(pos.x, pos.y, pos.x + m.w, pos.y + m.h))) return;
    const float back = angle + 3.1415927f;
    const int dx1 = RoundOff(std::cos(angle) * distance), dy1 = RoundOff(std::sin(angle) * distance);
    const int dx2 = RoundOff(std::cos(back) * distance), dy2 = RoundOff(std::sin(back) * distance);
    auto height = [&](int j, int i) {
        return (j < 0 || i < 0 || j >= m.w || i >= m.h) ? profile[0] : profile[m.Row(i)[j]];
    };

    ParallelRows(r.Height(), r.Width(), [&](int i0, int i1) {
        for (int y = r.top + i0; y < r.top + i1; y++) {
            const int i = y - pos.y;
            uint32_t* px = img.buf + size_t(y) * size_t(img.w);
            for (int x = r.left; x < r.right; x++) {
                const int j = x - pos.x;
                int e = height(j + dx1, i + dy1) - height(j + dx2, i + dy2);
                // Steeper differences fold back rather than saturate; profiles that would fold
                // more than once are held at the ends.
                if (e > 255) e = 510 - e;
                else if (e < -255) e = -510 - e;
                e = std::clamp(e, -255, 255);
                if (e != 0) shade(px[x], e);
            }
        }
    });
}

} // namespace

void PqAlpha::Emboss(SImage& img, Point pos, const int* profile, float distance, float angle) const
{
    if (!buf || !img.IsValid() || !profile) return;
    EmbossRows(*this, img, pos, profile, distance, angle, [](uint32_t& px, int e) {
        const int A = Ch(px, 24);
        if (A == 0) return;
        const int R = Ch(px, 16), G = Ch(px, 8), B = Ch(px, 0);
        if (e > 0)
            px = Pack(A, (R * (256 - e) + A * e) >> 8, (G * (256 - e) + A * e) >> 8, (B * (256 - e) + A * e) >> 8);
        else
            px = Pack(A, (R * (256 + e)) >> 8, (G * (256 + e)) >> 8, (B * (256 + e)) >> 8);
    });
}

void PqAlpha::EmbossLayer(SImage& img, Point pos, const int* profile, float distance, float angle) const
{
    if (!buf || !img.IsValid() || !profile) return;
    EmbossRows(*this, img, pos, profile, distance, angle, [](uint32_t& px, int e) {
        // White (or black) of strength t = |e|/256 laid over the pixel: drawn over an opaque
        // colour C, the pair gives what the shading makes of the pixel drawn over C.
        const int t = std::abs(e);
        const int A = Ch(px, 24), R = Ch(px, 16), G = Ch(px, 8), B = Ch(px, 0);
        const int a = A + (((255 - A) * t) >> 8);
        const int lit = e > 0 ? 255 * t : 0;
        px = Pack(a, (R * (256 - t) + lit) >> 8, (G * (256 - t) + lit) >> 8, (B * (256 - t) + lit) >> 8);
    });
}
