// The two ways of the cubic warp. WarpGeneral handles any placement pixel by pixel; WarpSeparable
// handles placements without rotation or shear, where the taps' columns and weights depend only
// on the destination column and the rows only on the destination row, so it blends the four
// source rows of a destination row once and then filters across. Both use the same fixed-point
// coordinates and the same integer sums, so they give the same bytes for the same placement.
//
// The arithmetic, shared by every loop below:
//  - source coordinates are stepped along a destination row in 32.32 fixed point from the
//    exact double coordinates of the row's first and last written pixel;
//  - the fraction is rounded to 1/1024 pixel and looks up four Catmull-Rom weights in units of
//    2^-14 that sum to exactly 2^14 (fraction 0 gives 0, 2^14, 0, 0);
//  - for each of the four tap columns the four rows are blended, v = Σ wy·p, then v >> 8;
//  - those are blended across, a = Σ wx·(v >> 8), and the channel is (a + 2^19) >> 20, alpha
//    clamped to 0..255 and each colour to 0..alpha.
// All intermediate values fit 32 bits (|v| < 2^23, |v >> 8| < 2^15, |a| < 2^29), so the sums are
// exact and the order of the adds does not matter.
#pragma once

#include "platform/kernels/KernelUtil.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#define WARP_X86 1
#include <immintrin.h>
#endif

namespace prim::warp {

struct Image {
    const uint8_t* p;
    int step, w, h;
};

struct Target {
    uint8_t* p;
    int step, w, h;
    int y0 = 0, y1 = INT32_MAX;  // the rows written, clipped to 0..h
};

// Destination to source: sx = i00·tx + i01·ty, sy = i10·tx + i11·ty with tx = x − c02,
// ty = y − c12 (the inverse of the placement).
struct InverseMap {
    double i00, i01, i10, i11, c02, c12;
};

constexpr int kFracBits = 10;
constexpr int kWeightBits = 14;
constexpr int kMidShift = 8;  // v >> 8 keeps every blended column within 16 bits
constexpr int kOutShift = 2 * kWeightBits - kMidShift;

// Catmull-Rom weights of the taps at -1, 0, 1, 2 for each fraction k / 1024, rounded to units of
// 2^-14, with the rounding remainder put on the largest weight so that every set sums to 2^14
// and a flat image stays flat.
struct WeightTable {
    alignas(64) int16_t w[1 << kFracBits][4];
};

constexpr WeightTable MakeWeights()
{
    WeightTable t{};
    const double one = double(1 << kWeightBits);
    for (int k = 0; k < (1 << kFracBits); k++) {
        const double f = double(k) / (1 << kFracBits), f2 = f * f, f3 = f2 * f;
        const double w[4] = {0.5 * (-f3 + 2 * f2 - f), 0.5 * (3 * f3 - 5 * f2 + 2),
                             0.5 * (-3 * f3 + 4 * f2 + f), 0.5 * (f3 - f2)};
        int sum = 0, big = 1;
        for (int i = 0; i < 4; i++) {
            const double s = w[i] * one;
            // Round to nearest; constexpr has no lround.
            const int r = s >= 0 ? int(s + 0.5) : -int(-s + 0.5);
            t.w[k][i] = int16_t(r);
            sum += r;
            if (w[i] > w[big])
                big = i;
        }
        t.w[k][big] = int16_t(t.w[k][big] + (1 << kWeightBits) - sum);
    }
    return t;
}

inline constexpr WeightTable kWeights = MakeWeights();

// A fixed-point coordinate split into its base tap and the row of its weights: the fraction is
// rounded to 1/1024 (which may carry into the base tap).
struct Tap {
    int i;
    const int16_t* w;
};

PRIM_INLINE Tap SplitFixed(int64_t c)
{
    const int64_t q = (c + (int64_t(1) << (31 - kFracBits))) >> (32 - kFracBits);
    return {int(q >> kFracBits), kWeights.w[q & ((1 << kFracBits) - 1)]};
}

// Fixed point with 32 fraction bits; used for coordinates inside the source, so it fits easily.
inline int64_t ToFixed(double v) { return std::llround(v * 4294967296.0); }

// A source coordinate whose centre falls inside [-0.5, n - 0.5).
inline bool Inside(double c, int n) { return c >= -0.5 && c < n - 0.5; }

inline int ClampTo(int v, int n) { return v < 0 ? 0 : (v >= n ? n - 1 : v); }

// Rounds the four sums of a pixel and clamps alpha to 0..255 and each colour to 0..alpha.
PRIM_INLINE void PackPixel(const int32_t acc[4], uint8_t* d)
{
    int v[4];
    for (int c = 0; c < 4; c++)
        v[c] = (acc[c] + (1 << (kOutShift - 1))) >> kOutShift;
    const int a = v[3] < 0 ? 0 : (v[3] > 255 ? 255 : v[3]);
    for (int c = 0; c < 3; c++)
        d[c] = uint8_t(v[c] < 0 ? 0 : (v[c] > a ? a : v[c]));
    d[3] = uint8_t(a);
}

#ifdef WARP_X86
// PackPixel on the four sums of a pixel in one register.
PRIM_INLINE void StoreSums(__m128i acc, uint8_t* d)
{
    __m128i v = _mm_srai_epi32(_mm_add_epi32(acc, _mm_set1_epi32(1 << (kOutShift - 1))), kOutShift);
    v = _mm_packs_epi32(v, v);
    __m128i a = _mm_shufflelo_epi16(v, 0xFF);
    a = _mm_min_epi16(_mm_max_epi16(a, _mm_setzero_si128()), _mm_set1_epi16(255));
    // Colours above alpha come down to it; negatives (and a negative alpha) saturate to 0.
    v = _mm_packus_epi16(_mm_min_epi16(v, a), v);
    const int32_t out = _mm_cvtsi128_si32(v);
    std::memcpy(d, &out, 4);
}

// StoreSums on two pixels, the sums of d[0..3] in the low half and of d[4..7] in the high half.
__attribute__((target("avx2"))) inline void StoreSumsPair(__m256i acc, uint8_t* d)
{
    __m256i v = _mm256_srai_epi32(_mm256_add_epi32(acc, _mm256_set1_epi32(1 << (kOutShift - 1))), kOutShift);
    v = _mm256_packs_epi32(v, v);
    __m256i a = _mm256_shufflelo_epi16(v, 0xFF);
    a = _mm256_min_epi16(_mm256_max_epi16(a, _mm256_setzero_si256()), _mm256_set1_epi16(255));
    v = _mm256_packus_epi16(_mm256_min_epi16(v, a), v);
    v = _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(0, 4, 0, 4, 0, 4, 0, 4));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm256_castsi256_si128(v));
}
#endif

// The destination columns [x0, x1) of one row whose centres map inside the source, with the
// fixed-point source coordinates of x0 and their step per column.
struct Span {
    int x0 = 0, x1 = 0;
    int64_t sx = 0, sy = 0, dx = 0, dy = 0;
};

// sx(x) = ax·(x − c) + bx and sy(x) = ay·(x − c) + by, evaluated in double exactly as written
// decide which pixels are inside; both are monotonic in x, so the inside pixels form one run.
struct RowLine {
    double ax, bx, ay, by, c;
};

Span FindSpan(const RowLine& l, int sw, int sh, int dw);

// The inner loops of both ways come for the scalar reference, SSE2 and AVX2 (which AVX-512
// machines run too); every one gives the same bytes. Tests run each one the machine runs.
inline Isa BestWarpIsa() { return BestIsa() == Isa::Avx512 ? Isa::Avx2 : BestIsa(); }

int WarpGeneral(const Image& s, const Target& d, const InverseMap& m, Isa isa = BestWarpIsa());
int WarpSeparable(const Image& s, const Target& d, const InverseMap& m, Isa isa = BestWarpIsa());

} // namespace prim::warp
