// Area-average shrinking, separable: the source rows of one destination row are first summed
// with their vertical weights into a row of integer sums (all channels of the row at once, so
// it vectorises), then each destination pixel takes its horizontal taps from that row and is
// divided by the total weight. Sums stay in 16 or 32 bits whenever the largest possible one
// fits; only images so large that 255 times the total weight passes 32 bits take a 64-bit path.
#include "platform/kernels/ImagePrims.h"
#include "platform/kernels/KernelUtil.h"
#include "platform/kernels/SuperSampleAxis.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <numeric>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace prim {

SampleAxis::SampleAxis(int src, int dst)
{
    const int64_t g = std::gcd(src, dst), sp = dst / g, dp = src / g;  // pixel sizes in units
    total = uint32_t(dp);
    // A destination pixel spans dp units; it covers at most ceil(dp / sp) + 1 source pixels.
    taps = 1;
    for (int i = 0; i < dst; i++) {
        const int64_t lo = i * dp, hi = lo + dp;
        taps = std::max(taps, int((hi + sp - 1) / sp - lo / sp));
    }
    first.resize(dst);
    weight.assign(size_t(dst) * taps, 0);
    for (int i = 0; i < dst; i++) {
        const int64_t lo = i * dp, hi = lo + dp;
        const int j0 = std::min(int(lo / sp), src - taps);  // the last ones start earlier
        first[i] = j0;
        for (int k = 0; k < taps; k++) {
            const int64_t l = std::max<int64_t>(lo, (j0 + k) * sp);
            const int64_t r = std::min<int64_t>(hi, (j0 + k + 1) * sp);
            weight[size_t(i) * taps + k] = r > l ? uint32_t(r - l) : 0;
        }
    }
}

bool RoundDivisor::Make(uint64_t n, uint64_t xmax)
{
    half = uint32_t(n / 2);
    const unsigned __int128 ymax = (unsigned __int128)xmax + half;
    if (ymax >> 32)
        return false;  // x + n/2 is formed in 32 bits
    for (shift = 0; shift < 64; shift++) {
        const unsigned __int128 p = (unsigned __int128)1 << shift;
        m = uint64_t((p + n - 1) / n);
        if (m >> 32)
            return false;  // the multiplier only grows with the shift
        const unsigned __int128 e = (unsigned __int128)m * n - p;
        if (ymax * e < p) {
            const unsigned __int128 top = ymax * m;
            narrow = top >> 32 == 0;
            return top >> 64 == 0;
        }
    }
    return false;
}

namespace {

typedef uint32_t U4 __attribute__((vector_size(16)));
typedef uint64_t Q4 __attribute__((vector_size(32)));
typedef uint8_t B4 __attribute__((vector_size(4)));

template <class T>
PRIM_INLINE U4 Load4(const T* p)
{
    typedef T T4 __attribute__((vector_size(4 * sizeof(T))));
    T4 t;
    std::memcpy(&t, p, sizeof t);
    return __builtin_convertvector(t, U4);
}

// v = Σ w[k]·rows[k] over len channels; the caller guarantees that the sums fit T.
template <class T>
PRIM_INLINE void SumRows(const uint8_t* const* rows, const uint32_t* w, int count, size_t len, T* v)
{
    int k = 1;
    if (count % 2) {
        const uint8_t* r = rows[0];
        const T w0 = T(w[0]);
        for (size_t c = 0; c < len; c++)
            v[c] = T(w0 * r[c]);
    } else {
        const uint8_t *r0 = rows[0], *r1 = rows[1];
        const T w0 = T(w[0]), w1 = T(w[1]);
        for (size_t c = 0; c < len; c++)
            v[c] = T(w0 * r0[c] + w1 * r1[c]);
        k = 2;
    }
    for (; k < count; k += 2) {  // two rows per pass over v
        const uint8_t *r0 = rows[k], *r1 = rows[k + 1];
        const T w0 = T(w[k]), w1 = T(w[k + 1]);
        for (size_t c = 0; c < len; c++)
            v[c] = T(v[c] + w0 * r0[c] + w1 * r1[c]);
    }
}

PRIM_MULTIVERSION void SumRows16(const uint8_t* const* rows, const uint32_t* w, int count,
                                 size_t len, uint16_t* v)
{
    SumRows(rows, w, count, len, v);
}

PRIM_MULTIVERSION void SumRows32(const uint8_t* const* rows, const uint32_t* w, int count,
                                 size_t len, uint32_t* v)
{
    SumRows(rows, w, count, len, v);
}

// ((acc + n/2)·m) >> shift per lane, the quotients in 32-bit lanes.
template <bool Narrow>
PRIM_INLINE U4 Divide(U4 acc, const RoundDivisor& div)
{
    acc += div.half;
    if (Narrow)
        return (acc * uint32_t(div.m)) >> div.shift;
    return __builtin_convertvector((__builtin_convertvector(acc, Q4) * div.m) >> div.shift, U4);
}

// One destination row from the vertical sums v: the horizontal taps (K of them, or ax.taps when
// K is 0) in 32-bit lanes of one pixel, then the rounding division.
template <int K, bool Narrow, class T>
PRIM_INLINE void ShrinkRow(const T* v, const SampleAxis& ax, int dw, const RoundDivisor& div,
                           uint8_t* d)
{
    const int taps = K ? K : ax.taps;
    const int32_t* first = ax.first.data();
    const uint32_t* w = ax.weight.data();
    for (int i = 0; i < dw; i++, w += taps) {
        const T* p = v + 4 * first[i];
        U4 acc = w[0] * Load4(p);
        for (int k = 1; k < taps; k++)
            acc += w[k] * Load4(p + 4 * k);
        const B4 out = __builtin_convertvector(Divide<Narrow>(acc, div), B4);
        std::memcpy(d + 4 * i, &out, sizeof out);
    }
}

template <bool Narrow, class T>
PRIM_INLINE void ShrinkRowTaps(const T* v, const SampleAxis& ax, int dw, const RoundDivisor& div,
                               uint8_t* d)
{
    switch (ax.taps) {
    case 1: return ShrinkRow<1, Narrow>(v, ax, dw, div, d);
    case 2: return ShrinkRow<2, Narrow>(v, ax, dw, div, d);
    case 3: return ShrinkRow<3, Narrow>(v, ax, dw, div, d);
    case 4: return ShrinkRow<4, Narrow>(v, ax, dw, div, d);
    default: return ShrinkRow<0, Narrow>(v, ax, dw, div, d);
    }
}

template <class T>
PRIM_INLINE void ShrinkRowAny(const T* v, const SampleAxis& ax, int dw, const RoundDivisor& div,
                              uint8_t* d)
{
    if (div.narrow)
        ShrinkRowTaps<true>(v, ax, dw, div, d);
    else
        ShrinkRowTaps<false>(v, ax, dw, div, d);
}

PRIM_MULTIVERSION void ShrinkRow16(const uint16_t* v, const SampleAxis& ax, int dw,
                                   const RoundDivisor& div, uint8_t* d)
{
    ShrinkRowAny(v, ax, dw, div, d);
}

PRIM_MULTIVERSION void ShrinkRow32(const uint32_t* v, const SampleAxis& ax, int dw,
                                   const RoundDivisor& div, uint8_t* d)
{
    ShrinkRowAny(v, ax, dw, div, d);
}

#if defined(__SSE2__)
// The common case of vertical sums below 2^15 and horizontal weights below 2^15: two taps of
// four channels in one multiply-add of 16-bit pairs (pmaddwd, which the vectoriser does not
// form by itself). The weights of a tap pair are stored as (w0, w1) repeated four times, one
// 16-byte row per pair; a pixel with an odd tap count reads one pixel further with weight 0,
// which the caller keeps inside the row of sums.
struct PairWeights {
    int pairs = 0;
    std::vector<uint32_t> w;

    explicit PairWeights(const SampleAxis& ax)
        : pairs((ax.taps + 1) / 2), w(ax.first.size() * pairs * 4)
    {
        for (size_t i = 0; i < ax.first.size(); i++)
            for (int k = 0; k < pairs; k++) {
                const uint32_t* wi = &ax.weight[i * ax.taps];
                const uint32_t w1 = 2 * k + 1 < ax.taps ? wi[2 * k + 1] : 0;
                std::fill_n(&w[(i * pairs + k) * 4], 4, wi[2 * k] | w1 << 16);
            }
    }
};

template <int P>
PRIM_INLINE __m128i PairSum(const uint16_t* p, const uint32_t* w, int pairs)
{
    const int np = P ? P : pairs;
    __m128i acc = _mm_setzero_si128();
    for (int k = 0; k < np; k++) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8 * k));
        x = _mm_unpacklo_epi16(x, _mm_srli_si128(x, 8));  // b0 b1 g0 g1 r0 r1 a0 a1
        const __m128i wk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 4 * k));
        acc = _mm_add_epi32(acc, _mm_madd_epi16(x, wk));
    }
    return acc;
}

template <int P, bool Narrow>
PRIM_INLINE void ShrinkRowPairs(const uint16_t* v, const SampleAxis& ax, const PairWeights& pw,
                                int dw, const RoundDivisor& div, uint8_t* d)
{
    const int np = P ? P : pw.pairs;
    const int32_t* first = ax.first.data();
    const uint32_t* w = pw.w.data();
    auto pixel = [&](int i) {
        return (__m128i)Divide<Narrow>((U4)PairSum<P>(v + 4 * first[i], w + 4 * i * np, np), div);
    };
    int i = 0;
    for (; i + 4 <= dw; i += 4) {  // quotients are at most 255, so signed packing is exact
        const __m128i lo = _mm_packs_epi32(pixel(i), pixel(i + 1));
        const __m128i hi = _mm_packs_epi32(pixel(i + 2), pixel(i + 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), _mm_packus_epi16(lo, hi));
    }
    for (; i < dw; i++) {
        const __m128i q = _mm_packs_epi32(pixel(i), pixel(i));
        const int out = _mm_cvtsi128_si32(_mm_packus_epi16(q, q));
        std::memcpy(d + 4 * i, &out, sizeof out);
    }
}

template <bool Narrow>
PRIM_INLINE void ShrinkRowPairsAny(const uint16_t* v, const SampleAxis& ax, const PairWeights& pw,
                                   int dw, const RoundDivisor& div, uint8_t* d)
{
    switch (pw.pairs) {
    case 1: return ShrinkRowPairs<1, Narrow>(v, ax, pw, dw, div, d);
    case 2: return ShrinkRowPairs<2, Narrow>(v, ax, pw, dw, div, d);
    default: return ShrinkRowPairs<0, Narrow>(v, ax, pw, dw, div, d);
    }
}

PRIM_MULTIVERSION void ShrinkRowPaired(const uint16_t* v, const SampleAxis& ax,
                                       const PairWeights& pw, int dw, const RoundDivisor& div,
                                       uint8_t* d)
{
    if (div.narrow)
        ShrinkRowPairsAny<true>(v, ax, pw, dw, div, d);
    else
        ShrinkRowPairsAny<false>(v, ax, pw, dw, div, d);
}
#endif

// The vertical taps of destination row i with a nonzero weight; returns their count.
int RowTaps(const uint8_t* src, int srcStep, const SampleAxis& ay, int i, const uint8_t** rows,
            uint32_t* w)
{
    int count = 0;
    for (int k = 0; k < ay.taps; k++) {
        const uint32_t wk = ay.weight[size_t(i) * ay.taps + k];
        if (wk) {
            rows[count] = src + intptr_t(ay.first[i] + k) * srcStep;
            w[count++] = wk;
        }
    }
    return count;
}

template <class T>
void ShrinkFast(const uint8_t* src, int srcStep, int sw, const SampleAxis& ax,
                const SampleAxis& ay, const RoundDivisor& div, uint8_t* dst, int dstStep, int dw,
                int dh)
{
    // One pixel more than the row, always zero, for the paired taps that read one too far.
    const size_t len = 4 * size_t(sw);
    std::vector<T> v(len + 4);
    std::vector<const uint8_t*> rows(ay.taps);
    std::vector<uint32_t> w(ay.taps);
#if defined(__SSE2__)
    const bool paired = sizeof(T) == 2 && 255 * ay.total <= INT16_MAX && ax.total <= INT16_MAX;
    const PairWeights pw(paired ? ax : SampleAxis(1, 1));
#endif
    for (int i = 0; i < dh; i++) {
        const int count = RowTaps(src, srcStep, ay, i, rows.data(), w.data());
        uint8_t* d = dst + intptr_t(i) * dstStep;
        if constexpr (sizeof(T) == 2) {
            SumRows16(rows.data(), w.data(), count, len, v.data());
#if defined(__SSE2__)
            if (paired) {
                ShrinkRowPaired(v.data(), ax, pw, dw, div, d);
                continue;
            }
#endif
            ShrinkRow16(v.data(), ax, dw, div, d);
        } else {
            SumRows32(rows.data(), w.data(), count, len, v.data());
            ShrinkRow32(v.data(), ax, dw, div, d);
        }
    }
}

// Totals too large for 32-bit sums: the same order of work in 64-bit scalars and a division.
void ShrinkWide(const uint8_t* src, int srcStep, int sw, const SampleAxis& ax,
                const SampleAxis& ay, uint8_t* dst, int dstStep, int dw, int dh)
{
    const uint64_t n = uint64_t(ax.total) * ay.total, half = n / 2;
    std::vector<uint64_t> v(4 * size_t(sw));
    std::vector<const uint8_t*> rows(ay.taps);
    std::vector<uint32_t> w(ay.taps);
    for (int i = 0; i < dh; i++) {
        const int count = RowTaps(src, srcStep, ay, i, rows.data(), w.data());
        SumRows(rows.data(), w.data(), count, v.size(), v.data());
        uint8_t* d = dst + intptr_t(i) * dstStep;
        for (int x = 0; x < dw; x++) {
            const uint64_t* p = &v[4 * size_t(ax.first[x])];
            const uint32_t* wx = &ax.weight[size_t(x) * ax.taps];
            for (int c = 0; c < 4; c++) {
                uint64_t acc = 0;
                for (int k = 0; k < ax.taps; k++)
                    acc += wx[k] * p[4 * k + c];
                d[4 * x + c] = uint8_t((acc + half) / n);
            }
        }
    }
}

// Halving in both directions, the step of an image pyramid: each destination channel is
// (four source values + 2) / 4, the general rounding for n = 4. Eight source pixels of two rows
// at a time in 16-bit lanes, then the pairs summed.
typedef uint8_t V8 __attribute__((vector_size(32)));
typedef uint8_t H8 __attribute__((vector_size(16)));
typedef uint16_t V16 __attribute__((vector_size(64)));
typedef uint16_t H16 __attribute__((vector_size(32)));

PRIM_INLINE void HalveBlock(const uint8_t* s0, const uint8_t* s1, uint8_t* d)
{
    V8 a, b;
    std::memcpy(&a, s0, sizeof a);
    std::memcpy(&b, s1, sizeof b);
    const V16 v = __builtin_convertvector(a, V16) + __builtin_convertvector(b, V16);
    const H16 even = __builtin_shufflevector(v, v, 0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19,
                                             24, 25, 26, 27);
    const H16 odd = __builtin_shufflevector(v, v, 4, 5, 6, 7, 12, 13, 14, 15, 20, 21, 22, 23,
                                            28, 29, 30, 31);
    const H8 out = __builtin_convertvector((even + odd + 2) >> 2, H8);
    std::memcpy(d, &out, sizeof out);
}

PRIM_MULTIVERSION void Halve(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int dw,
                             int dh)
{
    for (int y = 0; y < dh; y++) {
        const uint8_t* s0 = src + intptr_t(2 * y) * srcStep;
        const uint8_t* s1 = s0 + srcStep;
        uint8_t* d = dst + intptr_t(y) * dstStep;
        int x = 0;
        for (; x + 4 <= dw; x += 4)
            HalveBlock(s0 + 8 * x, s1 + 8 * x, d + 4 * x);
        for (; x < dw; x++)
            for (int c = 0; c < 4; c++) {
                const int i = 8 * x + c;
                d[4 * x + c] = uint8_t((s0[i] + s0[i + 4] + s1[i] + s1[i + 4] + 2) >> 2);
            }
    }
}

enum class Path { Any, Wide };

int Shrink(const uint8_t* src, int srcStep, int sw, int sh, uint8_t* dst, int dstStep, int dw,
           int dh, Path path)
{
    if (int s = CheckImage(src, srcStep, sw, sh))
        return s;
    if (int s = CheckImage(dst, dstStep, dw, dh))
        return s;
    if (dw > sw || dh > sh)
        return kErrSize;
    if (path == Path::Any && sw == 2 * dw && sh == 2 * dh) {
        Halve(src, srcStep, dst, dstStep, dw, dh);
        return kOk;
    }
    try {
        const SampleAxis ax(sw, dw), ay(sh, dh);
        const uint64_t n = uint64_t(ax.total) * ay.total, xmax = 255 * n;
        RoundDivisor div;
        if (path == Path::Wide || !div.Make(n, xmax))
            ShrinkWide(src, srcStep, sw, ax, ay, dst, dstStep, dw, dh);
        else if (255 * ay.total <= UINT16_MAX)
            ShrinkFast<uint16_t>(src, srcStep, sw, ax, ay, div, dst, dstStep, dw, dh);
        else
            ShrinkFast<uint32_t>(src, srcStep, sw, ax, ay, div, dst, dstStep, dw, dh);
    } catch (const std::bad_alloc&) {
        return kErrNoMem;
    }
    return kOk;
}

} // namespace

int SuperSample(const uint8_t* src, int srcStep, int sw, int sh, uint8_t* dst, int dstStep,
                int dw, int dh)
{
    return Shrink(src, srcStep, sw, sh, dst, dstStep, dw, dh, Path::Any);
}

int SuperSampleWide(const uint8_t* src, int srcStep, int sw, int sh, uint8_t* dst, int dstStep,
                    int dw, int dh)
{
    return Shrink(src, srcStep, sw, sh, dst, dstStep, dw, dh, Path::Wide);
}

} // namespace prim
