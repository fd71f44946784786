// Affine warp with cubic (Catmull-Rom) interpolation. Each destination pixel centre is mapped
// back into the source by the inverse of the placement; source pixel i covers [i - 0.5, i + 0.5),
// so a destination pixel is written only when its centre maps into [-0.5, sw - 0.5) x
// [-0.5, sh - 0.5). The 4 x 4 taps are clamped to the source edge. Placements without rotation
// or shear take the separable way; both ways give the same bytes. The fixed-point arithmetic is
// described in WarpPaths.h.
#include "platform/kernels/ImagePrims.h"
#include "platform/kernels/KernelUtil.h"
#include "platform/kernels/WarpPaths.h"
#include "platform/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <utility>

namespace prim {
namespace warp {

namespace {

struct Bounds {
    double lo, hi;
};

// The real x for which a·(x − c) + b lies in [−0.5, n − 0.5), roughly; the exact test decides.
Bounds Solve(double a, double b, double c, int n)
{
    if (a == 0.0)
        return Inside(b, n) ? Bounds{-1e18, 1e18} : Bounds{1.0, 0.0};
    double t1 = (-0.5 - b) / a + c, t2 = (n - 0.5 - b) / a + c;
    if (t1 > t2)
        std::swap(t1, t2);
    return {t1, t2};
}

} // namespace

Span FindSpan(const RowLine& l, int sw, int sh, int dw)
{
    auto in = [&](int x) {
        const double tx = x - l.c;
        return Inside(l.ax * tx + l.bx, sw) && Inside(l.ay * tx + l.by, sh);
    };
    const Bounds bx = Solve(l.ax, l.bx, l.c, sw), by = Solve(l.ay, l.by, l.c, sh);
    const double lo = std::fmax(bx.lo, by.lo), hi = std::fmin(bx.hi, by.hi);
    Span s;
    if (!(lo <= hi + 2.0))
        return s;
    // A guess a little wider than the run, then trimmed and (for far-off coordinates where the
    // double rounding is coarse) grown by the exact test.
    const double g0 = std::floor(std::fmax(lo, -1.0)) - 1.0, g1 = std::ceil(std::fmin(hi, dw + 1.0)) + 2.0;
    int x0 = g0 < 0 ? 0 : (g0 > dw ? dw : int(g0));
    int x1 = g1 < 0 ? 0 : (g1 > dw ? dw : int(g1));
    while (x0 < x1 && !in(x0))
        x0++;
    while (x1 > x0 && !in(x1 - 1))
        x1--;
    if (x0 == x1)
        return s;
    while (x0 > 0 && in(x0 - 1))
        x0--;
    while (x1 < dw && in(x1))
        x1++;
    s.x0 = x0;
    s.x1 = x1;
    const double t0 = x0 - l.c, t1 = (x1 - 1) - l.c;
    s.sx = ToFixed(l.ax * t0 + l.bx);
    s.sy = ToFixed(l.ay * t0 + l.by);
    // The step comes from both ends of the run, so every stepped coordinate stays between two
    // inside points, and an integer placement steps by exactly one.
    if (x1 - x0 > 1) {
        s.dx = (ToFixed(l.ax * t1 + l.bx) - s.sx) / (x1 - 1 - x0);
        s.dy = (ToFixed(l.ay * t1 + l.by) - s.sy) / (x1 - 1 - x0);
    }
    return s;
}

namespace {

inline int32_t Load32(const void* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Interior pixels: all 16 taps inside, starting at `t` (rows `step` apart).
struct PlainPixel {
    PRIM_INLINE void operator()(const uint8_t* t, intptr_t step, const int16_t* wx,
                                const int16_t* wy, uint8_t* d) const
    {
        int32_t acc[4] = {0, 0, 0, 0};
        for (int i = 0; i < 4; i++)
            for (int c = 0; c < 4; c++) {
                int32_t v = 0;
                for (int j = 0; j < 4; j++)
                    v += wy[j] * t[j * step + 4 * i + c];
                acc[c] += wx[i] * (v >> kMidShift);
            }
        PackPixel(acc, d);
    }
};

// Near the edge the taps, clamped to the image, are gathered into a block for the interior
// arithmetic. Kept out of the row loops so that their registers stay on the interior pixels.
template <class Pixel>
__attribute__((noinline)) void EdgePixel(Image s, Tap tx, Tap ty, uint8_t* d, Pixel pixel)
{
    uint8_t block[64];
    for (int j = 0; j < 4; j++) {
        const uint8_t* row = s.p + intptr_t(ClampTo(ty.i - 1 + j, s.h)) * s.step;
        for (int i = 0; i < 4; i++)
            std::memcpy(block + 16 * j + 4 * i, row + 4 * ClampTo(tx.i - 1 + i, s.w), 4);
    }
    pixel(block, 16, tx.w, ty.w, d);
}

// Loops that do two pixels at a time give Pixel a Pair; the others get this.
template <class Pixel>
struct OneByOne {
    Pixel one;
    PRIM_INLINE void operator()(const uint8_t* t, intptr_t step, const int16_t* wx,
                                const int16_t* wy, uint8_t* d) const
    {
        one(t, step, wx, wy, d);
    }
    PRIM_INLINE void Pair(const uint8_t* ta, const uint8_t* tb, intptr_t step, const int16_t* wxa,
                          const int16_t* wya, const int16_t* wxb, const int16_t* wyb, uint8_t* d) const
    {
        one(ta, step, wxa, wya, d);
        one(tb, step, wxb, wyb, d + 4);
    }
};

template <class Pixel>
PRIM_INLINE void RowLoop(const Image& image, const Span& span, uint8_t* d, Pixel pixel)
{
    // Copies, which the stores to d cannot change, so they stay in registers.
    const Image s = image;
    const Span sp = span;
    // Interior means columns ix - 1 .. ix + 2 and rows iy - 1 .. iy + 2 inside.
    const unsigned wLim = s.w >= 4 ? unsigned(s.w - 3) : 0u;
    const unsigned hLim = s.h >= 4 ? unsigned(s.h - 3) : 0u;
    const auto interior = [&](Tap tx, Tap ty) {
        return unsigned(tx.i - 1) < wLim && unsigned(ty.i - 1) < hLim;
    };
    // The coordinates are monotonic along the row, so the interior pixels form one run; the
    // edge pixels before and after it are found from both ends.
    const int n = sp.x1 - sp.x0;
    uint8_t* const o = d + 4 * sp.x0;
    const auto edgeAt = [&](int k) {
        const Tap tx = SplitFixed(sp.sx + k * sp.dx), ty = SplitFixed(sp.sy + k * sp.dy);
        if (interior(tx, ty))
            return false;
        EdgePixel(s, tx, ty, o + 4 * k, pixel);
        return true;
    };
    int k0 = 0, k1 = n;
    while (k0 < n && edgeAt(k0))
        k0++;
    while (k1 > k0 && edgeAt(k1 - 1))
        k1--;
    // SplitFixed worked out in 64 bits with its rounding added up front, which saves the
    // conversions of the hot loop.
    const int64_t half = int64_t(1) << (31 - kFracBits);
    int64_t X = sp.sx + k0 * sp.dx + half, Y = sp.sy + k0 * sp.dy + half;
    const uint8_t* const base = s.p - s.step - 4;
    const intptr_t step = s.step;
    const auto at = [&](int64_t x, int64_t y) { return base + (y >> 32) * step + (x >> 32) * 4; };
    const auto weights = [](int64_t c) {
        return kWeights.w[(c >> (32 - kFracBits)) & ((1 << kFracBits) - 1)];
    };
    int k = k0;
    for (; k + 1 < k1; k += 2, X += 2 * sp.dx, Y += 2 * sp.dy) {
        const int64_t bx = X + sp.dx, by = Y + sp.dy;
        pixel.Pair(at(X, Y), at(bx, by), step, weights(X), weights(Y), weights(bx), weights(by), o + 4 * k);
    }
    if (k < k1)
        pixel(at(X, Y), step, weights(X), weights(Y), o + 4 * k);
}

void RowPlain(const Image& s, const Span& sp, uint8_t* d) { RowLoop(s, sp, d, OneByOne<PlainPixel>{}); }

#ifdef WARP_X86

// Rows are interleaved in pairs of bytes so that one multiply-add blends two rows of a channel;
// the four blended columns are interleaved the same way for the blend across.
struct Sse2Pixel {
    PRIM_INLINE void operator()(const uint8_t* t, intptr_t step, const int16_t* wx,
                                const int16_t* wy, uint8_t* d) const
    {
        const __m128i z = _mm_setzero_si128();
        const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
        const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + step));
        const __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + 2 * step));
        const __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + 3 * step));
        const __m128i wy01 = _mm_set1_epi32(Load32(wy)), wy23 = _mm_set1_epi32(Load32(wy + 2));
        const __m128i lo01 = _mm_unpacklo_epi8(r0, r1), hi01 = _mm_unpackhi_epi8(r0, r1);
        const __m128i lo23 = _mm_unpacklo_epi8(r2, r3), hi23 = _mm_unpackhi_epi8(r2, r3);
        auto blend = [&](__m128i a, __m128i b) {
            const __m128i v = _mm_add_epi32(_mm_madd_epi16(a, wy01), _mm_madd_epi16(b, wy23));
            return _mm_srai_epi32(v, kMidShift);
        };
        const __m128i v0 = blend(_mm_unpacklo_epi8(lo01, z), _mm_unpacklo_epi8(lo23, z));
        const __m128i v1 = blend(_mm_unpackhi_epi8(lo01, z), _mm_unpackhi_epi8(lo23, z));
        const __m128i v2 = blend(_mm_unpacklo_epi8(hi01, z), _mm_unpacklo_epi8(hi23, z));
        const __m128i v3 = blend(_mm_unpackhi_epi8(hi01, z), _mm_unpackhi_epi8(hi23, z));
        const __m128i a = _mm_packs_epi32(v0, v2), b = _mm_packs_epi32(v1, v3);
        const __m128i wx01 = _mm_set1_epi32(Load32(wx)), wx23 = _mm_set1_epi32(Load32(wx + 2));
        const __m128i acc = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(a, b), wx01),
                                          _mm_madd_epi16(_mm_unpackhi_epi16(a, b), wx23));
        StoreSums(acc, d);
    }
};

void RowSse2(const Image& s, const Span& sp, uint8_t* d) { RowLoop(s, sp, d, OneByOne<Sse2Pixel>{}); }

// Two tap columns of rows 0, 1 (bytes a) and rows 2, 3 (bytes b) blended down, in 32 bits.
__attribute__((target("avx2"))) PRIM_INLINE __m256i Blend(__m128i a, __m128i b, __m256i wy01,
                                                          __m256i wy23)
{
    const __m256i v = _mm256_add_epi32(_mm256_madd_epi16(_mm256_cvtepu8_epi16(a), wy01),
                                       _mm256_madd_epi16(_mm256_cvtepu8_epi16(b), wy23));
    return _mm256_srai_epi32(v, kMidShift);
}

// As Sse2Pixel with two tap columns per 256-bit multiply-add.
struct Avx2Pixel {
    // Not forced inline: the row loop is not built for AVX2 by itself; RowAvx2 flattens it.
    __attribute__((target("avx2"))) void operator()(const uint8_t* t, intptr_t step,
                                                    const int16_t* wx, const int16_t* wy,
                                                    uint8_t* d) const
    {
        const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
        const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + step));
        const __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + 2 * step));
        const __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + 3 * step));
        const __m256i wy01 = _mm256_set1_epi32(Load32(wy)), wy23 = _mm256_set1_epi32(Load32(wy + 2));
        // Columns 0 | 1 and 2 | 3 in the two halves.
        const __m256i v01 = Blend(_mm_unpacklo_epi8(r0, r1), _mm_unpacklo_epi8(r2, r3), wy01, wy23);
        const __m256i v23 = Blend(_mm_unpackhi_epi8(r0, r1), _mm_unpackhi_epi8(r2, r3), wy01, wy23);
        // Packed as 0, 2 | 1, 3, reordered to 0, 1 | 2, 3, then channel by channel in pairs.
        __m256i p = _mm256_permute4x64_epi64(_mm256_packs_epi32(v01, v23), 0xD8);
        const __m256i pairs = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15,
                                               0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
        p = _mm256_shuffle_epi8(p, pairs);
        const __m256i wxv = _mm256_setr_m128i(_mm_set1_epi32(Load32(wx)), _mm_set1_epi32(Load32(wx + 2)));
        const __m256i acc = _mm256_madd_epi16(p, wxv);
        StoreSums(_mm_add_epi32(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1)), d);
    }

    // Two pixels side by side, the first in the low half of every register and the second in
    // the high half, with the steps of Sse2Pixel.
    __attribute__((target("avx2"))) void Pair(const uint8_t* ta, const uint8_t* tb, intptr_t step,
                                              const int16_t* wxa, const int16_t* wya,
                                              const int16_t* wxb, const int16_t* wyb, uint8_t* d) const
    {
        const auto rows = [&](intptr_t off) __attribute__((target("avx2"))) {
            return _mm256_setr_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(ta + off)),
                                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(tb + off)));
        };
        const __m256i r0 = rows(0), r1 = rows(step), r2 = rows(2 * step), r3 = rows(3 * step);
        const __m256i wy = _mm256_setr_m128i(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(wya)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(wyb)));
        const __m256i wx = _mm256_setr_m128i(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(wxa)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(wxb)));
        const __m256i wy01 = _mm256_shuffle_epi32(wy, 0x00), wy23 = _mm256_shuffle_epi32(wy, 0x55);
        const __m256i z = _mm256_setzero_si256();
        const __m256i lo01 = _mm256_unpacklo_epi8(r0, r1), hi01 = _mm256_unpackhi_epi8(r0, r1);
        const __m256i lo23 = _mm256_unpacklo_epi8(r2, r3), hi23 = _mm256_unpackhi_epi8(r2, r3);
        const auto blend = [&](__m256i a, __m256i b) __attribute__((target("avx2"))) {
            const __m256i v = _mm256_add_epi32(_mm256_madd_epi16(a, wy01), _mm256_madd_epi16(b, wy23));
            return _mm256_srai_epi32(v, kMidShift);
        };
        const __m256i v0 = blend(_mm256_unpacklo_epi8(lo01, z), _mm256_unpacklo_epi8(lo23, z));
        const __m256i v1 = blend(_mm256_unpackhi_epi8(lo01, z), _mm256_unpackhi_epi8(lo23, z));
        const __m256i v2 = blend(_mm256_unpacklo_epi8(hi01, z), _mm256_unpacklo_epi8(hi23, z));
        const __m256i v3 = blend(_mm256_unpackhi_epi8(hi01, z), _mm256_unpackhi_epi8(hi23, z));
        const __m256i a = _mm256_packs_epi32(v0, v2), b = _mm256_packs_epi32(v1, v3);
        const __m256i acc = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), _mm256_shuffle_epi32(wx, 0x00)),
                                             _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), _mm256_shuffle_epi32(wx, 0x55)));
        StoreSumsPair(acc, d);
    }
};

__attribute__((target("avx2"), flatten)) void RowAvx2(const Image& s, const Span& sp, uint8_t* d)
{
    RowLoop(s, sp, d, Avx2Pixel{});
}

#endif

using RowFn = void (*)(const Image&, const Span&, uint8_t*);

RowFn PickRow(Isa isa)
{
#ifdef WARP_X86
    if (isa == Isa::Avx2)
        return RowAvx2;
    if (isa == Isa::Sse2)
        return RowSse2;
#else
    (void)isa;
#endif
    return RowPlain;
}

} // namespace

int WarpGeneral(const Image& s, const Target& d, const InverseMap& m, Isa isa)
{
    const RowFn row = PickRow(isa);
    for (int y = std::max(d.y0, 0); y < std::min(d.y1, d.h); y++) {
        const double ty = y - m.c12;
        const Span sp = FindSpan({m.i00, m.i01 * ty, m.i10, m.i11 * ty, m.c02}, s.w, s.h, d.w);
        if (sp.x1 > sp.x0)
            row(s, sp, d.p + intptr_t(y) * d.step);
    }
    return kOk;
}

} // namespace warp

int WarpAffineCubic(const uint8_t* src, int srcStep, int sw, int sh, uint8_t* dst, int dstStep,
                    int dw, int dh, const double c[2][3])
{
    if (!c)
        return kErrNull;
    if (int s = CheckImage(src, srcStep, sw, sh))
        return s;
    if (int s = CheckImage(dst, dstStep, dw, dh))
        return s;
    const double det = c[0][0] * c[1][1] - c[0][1] * c[1][0];
    if (!std::isfinite(det) || det == 0.0 || !std::isfinite(c[0][2]) || !std::isfinite(c[1][2]))
        return kErrArg;
    // Inverse: source = A^-1 (dest - t).
    const warp::InverseMap m{c[1][1] / det, -c[0][1] / det, -c[1][0] / det, c[0][0] / det,
                             c[0][2], c[1][2]};
    // A nearly singular placement can overflow the inverse; no centre maps inside then.
    if (!std::isfinite(m.i00) || !std::isfinite(m.i01) || !std::isfinite(m.i10) ||
        !std::isfinite(m.i11))
        return kOk;
    const warp::Image s{src, srcStep, sw, sh};
    const bool separable = c[0][1] == 0.0 && c[1][0] == 0.0;
    // Destination rows are independent; an error (only running out of memory) is the same for
    // every piece.
    std::atomic<int> status{kOk};
    ParallelRows(dh, dw, [&](int y0, int y1) {
        const warp::Target d{dst, dstStep, dw, dh, y0, y1};
        if (int e = separable ? warp::WarpSeparable(s, d, m) : warp::WarpGeneral(s, d, m))
            status = e;
    });
    return status;
}

} // namespace prim
