/*
 * Paints a gradient into a 32-bit image by sampling a colour table. Each fill has
 * GradData::MakeLut build n + 1 entries, turns the gradient's direction into 16.16 fixed-point
 * steps that map a pixel to a table index clamped to 0..n, and hands its pixel loop to
 * ParallelRows over the clipped area. FillGradient and GlossGradient share LineTable along gd.p1
 * to gd.p2. FillGradientMask has its own linear or RadialIndex lookup and mixes through Combine,
 * and FillLinear only assembles a GradData for FillGradient.
 */
#include "imaging/GradFill.h"

#include "imaging/PqAlpha.h"
#include "imaging/SImage.h"
#include "platform/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Half-way values round away from zero (2.5 to 3, −2.5 to −3), because the cast itself truncates
// toward zero.
long long RoundAway(double v) { return static_cast<long long>(v < 0 ? v - 0.5 : v + 0.5); }

// A fixed-point step, bounded so that step times any coordinate difference stays in 64 bits;
// the bound only matters for gradients far shorter than a pixel, which are flat anyway.
long long Step(double v)
{
    // Coord holds coordinates to ±2^22, so a difference is at most 2^23 and step times difference
    // stays below 2^61, with the sum of two such products below 2^62.
    const double kMax = 274877906944.0;  // 2^38
    if (!(v == v)) return 0;
    return RoundAway(std::clamp(v, -kMax, kMax));
}

// A coordinate bounded to a range no image reaches, so that differences never overflow.
long long Coord(double v) { return RoundAway(std::clamp(v, -4194304.0, 4194304.0)); }

// Shift 0 is blue, 8 green, 16 red and 24 alpha, so the loops over s fill b, g, r, a and Pack
// takes them in reverse.
int Channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 255); }
uint32_t Pack(int a, int r, int g, int b)
{
    return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
           static_cast<uint32_t>(b);
}

int ClampIndex(long long i, int n) { return i < 0 ? 0 : i > n ? n : static_cast<int>(i); }

// Table sizes: 1.5 entries a pixel of the gradient line, the masked fill 100 more.
int GradLineSteps(float len) { return std::clamp(static_cast<int>(std::ceil(1.5 * len)), 10, 1000); }

int GradMaskSteps(float c)
{
    const double steps = 100.0 + std::trunc(1.5 * static_cast<double>(c));
    return static_cast<int>(std::clamp(steps, 10.0, 1000.0));
}

// A pixel's table index in the radial fill from its squared distance to the centre, without a
// square root per pixel: d² is halved into the range of a 1024-entry root table and the
// halvings are undone by a table of powers of the square root of two.
class RadialIndex {
public:
    RadialIndex(int n, float c);
    int operator()(long long d2) const;

private:
    int n;
    long long q[1024];
    long long p[48];  // enough halvings for any bounded coordinate difference
};

RadialIndex::RadialIndex(int n_, float c) : n(n_)
{
    // Entries beyond (n + 1)·1024 give an index above n whatever the halving factor, so they
    // are held there: the product below then stays far inside 64 bits.
    const double scale = n / static_cast<double>(c), qmax = (n + 1.0) * 1024.0;
    q[0] = 0;
    for (int j = 1; j < 1024; j++) q[j] = static_cast<long long>(std::min(std::sqrt(j) * scale * 1024.0 + 0.5, qmax));
    for (int k = 0; k < 48; k++) p[k] = static_cast<long long>(std::pow(2.0, k / 2.0) * 1024.0 + 0.5);
}

// With n = 400, c = 200 and d² = 10000 (distance 100), four halvings give 625, q[625] = 51200 and
// p[4] = 4096. Then (4096 · 51200 + 2^19) >> 20 = 200, halfway through the table; the added 2^19
// rounds off the 20 fractional bits.
int RadialIndex::operator()(long long d2) const
{
    int k = 0;
    while (d2 >= 1024) {
        d2 >>= 1;
        // p has no entry past 47 halvings, so such distances take the last index.
        if (++k >= 48) return n;
    }
    return ClampIndex((p[k] * q[d2] + 524288) >> 20, n);
}

// The interface fills' table and steps along gd.p1 -> gd.p2; false when nothing is drawn.
struct LineTable {
    std::vector<uint32_t> lut;
    int n = 0;
    long long sx = 0, sy = 0;

    bool Build(const GradData& gd)
    {
        if (gd.p1 == gd.p2) return false;
        const double dx = gd.p2.x - gd.p1.x, dy = gd.p2.y - gd.p1.y, l2 = dx * dx + dy * dy;
        n = GradLineSteps(static_cast<float>(std::sqrt(l2)));
        lut.resize(static_cast<size_t>(n) + 1);
        gd.MakeLut(lut.data(), n + 1, 1.0f);
        // The step is n·dx/|line|² in 16.16, so the index is the pixel's projection onto the line
        // times n over its length: for p1 (0, 0) and p2 (100, 0), n is 150 and sx is 98304, and x
        // = 50 gives (50 · 98304) >> 16 = 75.
        sx = Step(n * dx / l2 * 65536.0);
        sy = Step(n * dy / l2 * 65536.0);
        return true;
    }
    int Index(const GradData& gd, int x, int y) const
    {
        // The shift floors rather than rounds, unlike the masked fill; a negative projection then
        // clamps to entry 0.
        return ClampIndex(((x - gd.p1.x) * sx + (y - gd.p1.y) * sy) >> 16, n);
    }
};

Rect Clipped(const Rect& r, const SImage& si)
{
    Rect out;
    out.IntersectRect(r, Rect(0, 0, si.w, si.h));
    return out;
}

// Mixes the premultiplied fill f into pixel px under mask weight m (0..255) by mode; all weights
// are out of 256, so (x · (m + 1)) >> 8 with m = 254 keeps 255/256 of x.
uint32_t Combine(uint32_t px, uint32_t f, int m, int mode)
{
    const int fa = Channel(f, 24), pa = Channel(px, 24);
    int out[4];
    switch (mode) {
    case kGradReplace:
        for (int s = 0; s < 4; s++) out[s] = m == 255 ? Channel(f, 8 * s) : (Channel(f, 8 * s) * (m + 1)) >> 8;
        break;
    case kGradOver: {
        // Over lays the fill on top, giving f + px·(256 − fa)/256 under a full mask; an opaque
        // fill under a full mask is copied as it is.
        if (m == 255 && fa == 255) return f;
        const int i = m == 255 ? fa : (fa * (m + 1)) >> 8;
        for (int s = 0; s < 3; s++) {
            const int c = Channel(px, 8 * s), cf = Channel(f, 8 * s);
            out[s] = m == 255 ? cf + ((c * (256 - fa)) >> 8) : (c * (256 - i) + cf * m) >> 8;
        }
        out[3] = i + ((pa * (256 - i)) >> 8);
        break;
    }
    case kGradBehind: {
        // Behind shows the fill only where the pixel is not opaque, weighted by 256 − pa and the
        // mask; an opaque pixel is returned unchanged.
        if (pa == 255) return px;
        const int w = m == 255 ? 256 - pa : (m * (256 - pa)) >> 8;
        for (int s = 0; s < 4; s++) out[s] = Channel(px, 8 * s) + ((Channel(f, 8 * s) * w) >> 8);
        break;
    }
    case kGradInside: {
        // Inside draws the fill only within the pixel's coverage and keeps alpha pa. An opaque red
        // fill under a full mask on pa = 128 gives red of about 127, with almost none of the old
        // colour left.
        if (pa == 0) return px;
        const int k = m == 255 ? fa : (fa * (m + 1)) >> 8, v = m == 255 ? pa : (pa * (m + 1)) >> 8;
        for (int s = 0; s < 3; s++) out[s] = (Channel(px, 8 * s) * (256 - k) + Channel(f, 8 * s) * v) >> 8;
        out[3] = pa;
        break;
    }
    default:
        return px;
    }
    for (int& c : out) c = std::min(c, 255);
    return Pack(out[3], out[2], out[1], out[0]);
}

}  // namespace

void FillGradient(SImage& si, const GradData& gd)
{
    if (gd.colors.size() < 2 || gd.opacs.size() < 2 || !si.buf) return;
    LineTable t;
    if (!t.Build(gd)) return;
    const Rect r = Clipped(gd.rct, si);
    ParallelRows(r.Height(), r.Width(), [&](int i0, int i1) {
        for (int y = r.top + i0; y < r.top + i1; y++) {
            uint32_t* row = si.buf + static_cast<size_t>(y) * si.w;
            for (int x = r.left; x < r.right; x++) {
                const uint32_t f = t.lut[t.Index(gd, x, y)];
                const int fa = Channel(f, 24);
                // Opaque entries replace the pixel and fully transparent ones leave it; the rest
                // are laid over it as premultiplied source-over out of 256.
                if (fa == 255) {
                    row[x] = f;
                } else if (fa > 0) {
                    const uint32_t px = row[x];
                    int c[4];
                    for (int s = 0; s < 4; s++) c[s] = std::min(255, Channel(f, 8 * s) + ((Channel(px, 8 * s) * (256 - fa)) >> 8));
                    row[x] = Pack(c[3], c[2], c[1], c[0]);
                }
            }
        }
    });
}

void GlossGradient(SImage& si, const uint8_t* mask, const GradData& gd)
{
    if (!mask || !si.buf) return;
    LineTable t;
    if (!t.Build(gd)) return;
    const Rect r = Clipped(gd.rct, si);
    // Mask rows have gd.rct's width, and mrow is shifted back by rct.left so that it is indexed by
    // image x.
    const int mw = gd.rct.Width();
    ParallelRows(r.Height(), r.Width(), [&](int i0, int i1) {
        for (int y = r.top + i0; y < r.top + i1; y++) {
            uint32_t* row = si.buf + static_cast<size_t>(y) * si.w;
            const uint8_t* mrow = mask + static_cast<size_t>(y - gd.rct.top) * mw - gd.rct.left;
            for (int x = r.left; x < r.right; x++) {
                const int m = mrow[x], a = Channel(row[x], 24);
                if (m == 0 || a == 0) continue;
                int o = Channel(t.lut[t.Index(gd, x, y)], 24);
                if (m < 255) o = (m * (o + 1)) >> 8;
                int c[3];
                // Only the table's alpha is used: each colour moves toward a + 1, white at the
                // pixel's alpha, by o/256. With a = 255, o = 255 and c = 0 this gives (255 · 256)
                // >> 8 = 255.
                for (int s = 0; s < 3; s++) c[s] = (Channel(row[x], 8 * s) * (256 - o) + o * (a + 1)) >> 8;
                row[x] = Pack(a, c[2], c[1], c[0]);
            }
        }
    });
}

void FillGradientMask(SImage& si, const PqAlpha& mask, Point pos, const GradData& gd, const Vec3& a,
                      const Vec3& b, float opacity, int mode, int radial)
{
    if (!si.buf || !mask.buf) return;
    Rect r;
    if (!r.IntersectRect(Rect(0, 0, si.w, si.h), Rect(pos.x, pos.y, pos.x + mask.w, pos.y + mask.h))) return;
    const Vec3 d = b - a;
    const double c = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
    // The test also fails for NaN. c measures all three components of b − a, while the linear
    // steps use only x and y.
    if (!(c >= 1.1920929e-7)) return;
    const int n = GradMaskSteps(static_cast<float>(c));
    std::vector<uint32_t> lut(static_cast<size_t>(n) + 1);
    gd.MakeLut(lut.data(), n + 1, opacity);
    const long long ax = Coord(a.x), ay = Coord(a.y);
    const long long sx = Step(n * d.x / (c * c) * 65536.0), sy = Step(n * d.y / (c * c) * 65536.0);
    const RadialIndex rad(n, static_cast<float>(c));
    ParallelRows(r.Height(), r.Width(), [&](int i0, int i1) {
        for (int y = r.top + i0; y < r.top + i1; y++) {
            uint32_t* row = si.buf + static_cast<size_t>(y) * si.w;
            const uint8_t* mrow = mask.Row(y - pos.y) - pos.x;
            const long long dy = y - ay;
            for (int x = r.left; x < r.right; x++) {
                const int m = mrow[x];
                if (m == 0) continue;
                const long long dx = x - ax;
                // The linear index rounds to nearest by adding half of 65536; the radial index
                // depends only on the distance from a.
                const int index = radial ? rad(dx * dx + dy * dy) : ClampIndex((dx * sx + dy * sy + 32768) >> 16, n);
                row[x] = Combine(row[x], lut[index], m, mode);
            }
        }
    });
}

void FillLinear(SImage& si, const Rect& r, Point p1, Point p2, std::initializer_list<LinearStop> stops)
{
    GradData gd;
    gd.Clear();
    // Each stop becomes a colour stop and an opacity stop at one position; its colour is converted
    // to hue, saturation and lightness because colour stops hold that form.
    for (const LinearStop& s : stops) gd.AddStop(s.pos, s.opacity, HslFromRgb(s.rgb));
    gd.rct = r;
    gd.p1 = p1;
    gd.p2 = p2;
    FillGradient(si, gd);
}
