// The interface drawing of owner-drawn windows: blit, checkerboard, dimming, dashed marquee,
// lines, bevels, ramps and gradient rectangles. Interface images are mostly opaque.
#include "imaging/SImage.h"

#include "platform/window/PaintDc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr uint32_t kCheckLight = 0xFFE6E6E6u;
constexpr uint32_t kCheckDark = 0xFF808080u;
constexpr uint32_t kDashBlack = 0xFF000000u;
constexpr uint32_t kDashWhite = 0xFFFFFFFFu;
constexpr int kDashPeriod = 10;  // phases 0..3 black, 4..9 white
constexpr int kBezierPieces = 10;

int Channel(uint32_t c, int shift) { return int((c >> shift) & 255u); }

uint32_t Shade(uint32_t p, int delta)
{
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= uint32_t(std::clamp(Channel(p, shift) + delta, 0, 255)) << shift;
    return out;
}

// A premultiplied colour over a pixel: each byte c becomes F_c + (c·(256 − F_a)) >> 8.
uint32_t PremulOver(uint32_t dst, uint32_t f)
{
    const uint32_t inv = 256u - (f >> 24);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= (((f >> shift) & 255u) + ((((dst >> shift) & 255u) * inv) >> 8)) << shift;
    return out;
}

// 16.16 fixed point, halves rounded away from zero.
int64_t Fixed(double v) { return std::llround(v * 65536.0); }

// The weight of position p on the quadratic Bézier from (0, 0) to (1, 1) with control point
// (−curve, curve + 1), drawn as straight pieces.
float BezierWeight(float p, float curve)
{
    const auto pos = [curve](float t) { return t * t - 2 * curve * t * (1 - t); };
    const auto weight = [curve](float t) { return (curve + 1) * 2 * t * (1 - t) + t * t; };
    for (int k = 1; k <= kBezierPieces; ++k) {
        const float t0 = float(k - 1) / kBezierPieces, t1 = float(k) / kBezierPieces;
        const float x0 = pos(t0), x1 = pos(t1);
        if (x1 < p && k < kBezierPieces) continue;
        const float y0 = weight(t0), y1 = weight(t1);
        return x1 == x0 ? y1 : y0 + (y1 - y0) * (p - x0) / (x1 - x0);
    }
    return 1;
}

} // namespace

void MakeRamp(uint32_t* out, int n, uint32_t c1, uint32_t c2, float curve)
{
    for (int j = 0; j < n; ++j) {
        const float p = n > 1 ? float(j) / float(n - 1) : 0.0f;
        // A ramp of one entry has no run to follow: it holds the first colour whatever the curve.
        const float g = n == 1 ? 0.0f
                        : curve > 0 ? (std::clamp((2 * p - 1) * curve, -1.0f, 1.0f) + 1) / 2
                                    : BezierWeight(p, curve);
        const float round = curve > 0 ? 0.5f : 0.0f;
        uint32_t c = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const float v = (1 - g) * Channel(c1, shift) + g * Channel(c2, shift) + round;
            c |= uint32_t(std::clamp(int(v), 0, 255)) << shift;
        }
        out[j] = c;
    }
}

int SImage::ToDevice(PaintDc& dc, int ox, int oy) const
{
    if (!IsValid()) return 1;
    dc.Blit(buf, w, h, w, ox, oy);
    // The device shows colour only: what this image holds in its alpha byte does not reach it.
    PixelBuffer& s = dc.Surface();
    const int x0 = std::max(ox, 0), x1 = std::min<int64_t>(int64_t(ox) + w, s.width);
    const int y0 = std::max(oy, 0), y1 = std::min<int64_t>(int64_t(oy) + h, s.height);
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = s.Row(y);
        for (int x = x0; x < x1; ++x) row[x] |= 0xFF000000u;
    }
    return 1;
}

void SImage::Checkerboard(const Rect& r, int cell)
{
    if (cell <= 0 || r.IsRectEmpty()) return;
    // Only the cells that can touch the image are laid; the colour follows the cell's index.
    const int64_t firstRow = std::max<int64_t>(0, (int64_t(0) - r.top) / cell);
    const int64_t firstCol = std::max<int64_t>(0, (int64_t(0) - r.left) / cell);
    for (int64_t i = firstRow;; ++i) {
        const int64_t top = r.top + i * cell;
        if (top >= r.bottom || top >= h) break;
        for (int64_t j = firstCol;; ++j) {
            const int64_t left = r.left + j * cell;
            if (left >= r.right || left >= w) break;
            const Rect c(int(left), int(top), int(std::min<int64_t>(left + cell, r.right)),
                         int(std::min<int64_t>(top + cell, r.bottom)));
            FillRect(c, (i + j) % 2 == 0 ? kCheckLight : kCheckDark);
        }
    }
}

void SImage::Dim()
{
    const size_t n = IsValid() ? size_t(w) * h : 0;
    for (size_t i = 0; i < n; ++i) {
        uint32_t p = buf[i], out = 0;
        for (int shift = 0; shift < 32; shift += 8) out |= ((((p >> shift) & 255u) * 150u) >> 8) << shift;
        buf[i] = out;
    }
}

int SImage::DashRect(int x, int y, int rw, int rh, int phase)
{
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = int(std::min<int64_t>(w, int64_t(x) + rw)) - 1;
    const int bottom = int(std::min<int64_t>(h, int64_t(y) + rh)) - 1;
    if (!IsValid() || left >= right || top >= bottom) return phase;
    int p = (phase % kDashPeriod + kDashPeriod) % kDashPeriod;
    const auto put = [&](int px, int py) {
        buf[size_t(py) * w + px] = p < 4 ? kDashBlack : kDashWhite;
        p = (p + 1) % kDashPeriod;
    };
    for (int i = left; i <= right; ++i) put(i, top);
    for (int i = top; i <= bottom; ++i) put(right, i);
    for (int i = right; i >= left; --i) put(i, bottom);
    for (int i = bottom; i >= top; --i) put(left, i);
    return p;
}

// The segment [a0, a1) of a row or column clipped to 0..size; false when nothing is left.
static bool ClipSpan(int& a0, int& a1, int size)
{
    a0 = std::max(a0, 0);
    a1 = std::min(a1, size);
    return a0 < a1;
}

template <class Op>
static void ForHSpan(SImage& img, int y, int x0, int x1, Op op)
{
    if (!img.IsValid() || y < 0 || y >= img.h || !ClipSpan(x0, x1, img.w)) return;
    uint32_t* row = img.buf + size_t(y) * img.w;
    for (int x = x0; x < x1; ++x) row[x] = op(row[x]);
}

template <class Op>
static void ForVSpan(SImage& img, int x, int y0, int y1, Op op)
{
    if (!img.IsValid() || x < 0 || x >= img.w || !ClipSpan(y0, y1, img.h)) return;
    for (int y = y0; y < y1; ++y) {
        uint32_t& p = img.buf[size_t(y) * img.w + x];
        p = op(p);
    }
}

void SImage::HLine(int y, int x0, int x1, uint32_t color)
{
    ForHSpan(*this, y, x0, x1, [color](uint32_t) { return color; });
}

void SImage::VLine(int x, int y0, int y1, uint32_t color)
{
    ForVSpan(*this, x, y0, y1, [color](uint32_t) { return color; });
}

void SImage::BlendHLine(int y, int x0, int x1, uint32_t argb)
{
    ForHSpan(*this, y, x0, x1, [argb](uint32_t p) { return BlendArgb(p, argb); });
}

void SImage::BlendVLine(int x, int y0, int y1, uint32_t argb)
{
    ForVSpan(*this, x, y0, y1, [argb](uint32_t p) { return BlendArgb(p, argb); });
}

void SImage::ShadeHLine(int y, int x0, int x1, int delta)
{
    ForHSpan(*this, y, x0, x1, [delta](uint32_t p) { return Shade(p, delta); });
}

void SImage::ShadeVLine(int x, int y0, int y1, int delta)
{
    ForVSpan(*this, x, y0, y1, [delta](uint32_t p) { return Shade(p, delta); });
}

void SImage::ShadeFrame(const Rect& r, int sides, int type, int amount)
{
    if (r.IsRectEmpty()) return;
    const int dl = type == 1 || type == 2 ? -amount : amount;  // top and left edges
    const int dr = type == 0 || type == 2 ? -amount : amount;  // bottom and right edges
    const int last = r.bottom - 1, lastCol = r.right - 1;
    if (sides == 15) {
        // Each edge stops one pixel short of the next, so every pixel is shaded once.
        ShadeVLine(r.left, r.top + 1, r.bottom, dl);
        ShadeHLine(r.top, r.left, lastCol, dl);
        ShadeVLine(lastCol, r.top, last, dr);
        ShadeHLine(last, r.left + 1, r.right, dr);
        return;
    }
    if (sides & 4) ShadeVLine(r.left, r.top, r.bottom, dl);
    if (sides & 1) ShadeHLine(r.top, r.left, r.right, dl);
    if (sides & 8) ShadeVLine(lastCol, r.top, r.bottom, dr);
    if (sides & 2) ShadeHLine(last, r.left, r.right, dr);
}

void SImage::ShadeFrame2(const Rect& r, int sides, int outer, int inner, int amount)
{
    ShadeFrame(r, sides, outer, amount);
    Rect in = r;
    in.DeflateRect(1, 1);
    ShadeFrame(in, sides, inner, amount);
}

// length / 2 ramp colours and their mirror blended along a row (column) from pixel 0.
template <class Put>
static void Ramp(int length, uint32_t c1, uint32_t c2, float curve, int room, Put put)
{
    const int n = length / 2;
    if (n <= 0) return;
    std::vector<uint32_t> ramp(static_cast<size_t>(n));
    MakeRamp(ramp.data(), n, c1, c2, curve);
    const int end = std::min(2 * n, room);
    for (int i = 0; i < end; ++i) put(i, ramp[size_t(i < n ? i : 2 * n - 1 - i)]);
}

void SImage::RampHLine(int y, int length, uint32_t c1, uint32_t c2, float curve)
{
    if (!IsValid() || y < 0 || y >= h) return;
    uint32_t* row = buf + size_t(y) * w;
    Ramp(length, c1, c2, curve, w, [row](int i, uint32_t c) { row[i] = BlendArgb(row[i], c); });
}

void SImage::RampVLine(int x, int length, uint32_t c1, uint32_t c2, float curve)
{
    if (!IsValid() || x < 0 || x >= w) return;
    Ramp(length, c1, c2, curve, h, [this, x](int i, uint32_t c) {
        uint32_t& p = buf[size_t(i) * w + x];
        p = BlendArgb(p, c);
    });
}

void SImage::GradientRect(int x, int y, int rw, int rh, uint32_t c1, uint32_t c2, float angle,
                         float curve)
{
    if (!IsValid() || rw < 1 || rh < 1) return;
    // Ramp index of the rectangle's pixel (u, v): (cx·u + sy·v) >> 16 less the smallest corner
    // value; all in 64 bits, as u and v reach the rectangle's full size.
    const int64_t cx = Fixed(std::cos(angle)), sy = Fixed(std::sin(angle));
    const int64_t corners[] = {0, (cx * (rw - 1)) >> 16, (sy * (rh - 1)) >> 16,
                               (cx * (rw - 1) + sy * (rh - 1)) >> 16};
    const int64_t lo = *std::min_element(std::begin(corners), std::end(corners));
    const int64_t hi = *std::max_element(std::begin(corners), std::end(corners));
    if (hi - lo + 1 > std::numeric_limits<int>::max()) return;
    const int n = int(hi - lo + 1);
    std::vector<uint32_t> ramp(static_cast<size_t>(n));
    MakeRamp(ramp.data(), n, c1, c2, curve);
    PremulArgb(ramp.data(), n);

    const int u0 = std::max(0, -x), u1 = int(std::min<int64_t>(rw, int64_t(w) - x));
    const int v0 = std::max(0, -y), v1 = int(std::min<int64_t>(rh, int64_t(h) - y));
    for (int v = v0; v < v1; ++v) {
        uint32_t* row = buf + size_t(y + v) * w;
        // A ramp straight up or down is one colour a row: an opaque one is a plain fill, which
        // the large backgrounds behind the canvas are.
        if (cx == 0 && ramp[size_t(((sy * v) >> 16) - lo)] >> 24 == 255) {
            std::fill(row + x + u0, row + x + u1, ramp[size_t(((sy * v) >> 16) - lo)]);
            continue;
        }
        for (int u = u0; u < u1; ++u) {
            const uint32_t f = ramp[size_t(((cx * u + sy * v) >> 16) - lo)];
            const uint32_t a = f >> 24;
            uint32_t& p = row[x + u];
            if (a == 255) p = f;
            else if (a) p = PremulOver(p, f);
        }
    }
}
