// Area-average shrinking, separable: the source rows of one destination row are first summed
// with their vertical weights into a row of integer sums (all channels of the row at once, so
// it vectorises), then each destination pixel takes its horizontal taps from that row and is
// divided by the total weight. Sums stay in 16 or 32 bits whenever the largest possible one
// fits; only images so large that 255 times the total weight passes 31 bits take a 64-bit path.
// With 16-bit sums two horizontal taps go through one 16-bit multiply-add (SSE2, and AVX2 where
// the processor has it); other sums take one 32-bit multiply per tap.
//
// The kernels of each instruction set are in one table (ShrinkKernels) that SuperSampleOn picks
// from, so the tests run every set the machine has: the scalar one is the plain loops without
// intrinsics, SSE2 adds the multiply-add and the packed stores, AVX2 builds the plain loops for
// its wider vectors and adds kernels of eight pixels a store. AVX-512 has no kernels of its own
// and takes the AVX2 ones.
#include "platform/kernels/ImagePrims.h"
#include "platform/kernels/KernelUtil.h"
#include "platform/kernels/SuperSampleAxis.h"
#include "platform/ThreadPool.h"

#include <atomic>

#include <algorithm>
#include <cstring>
#include <new>
#include <numeric>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define SHRINK_X86 1
#define AVX2_INLINE inline __attribute__((always_inline, target("avx2")))
#endif

// The per-pixel lambdas of the row loops must be inlined for the loops to stay in registers.
#define PRIM_LAMBDA_INLINE __attribute__((always_inline))

namespace prim {

SampleAxis::SampleAxis(int src, int dst)
{
    const int64_t g = std::gcd(src, dst), sp = dst / g, dp = src / g;  // pixel sizes in units
    total = uint32_t(dp);
    // Destination pixel i spans [i·dp, (i+1)·dp) and covers source pixels lo / sp up to
    // ceil(hi / sp); both follow from one quotient and remainder stepped by dp, no division.
    std::vector<int32_t> q(size_t(dst) + 1);
    std::vector<uint8_t> exact(size_t(dst) + 1);
    int64_t qi = 0, ri = 0;
    for (int i = 0; i <= dst; i++) {
        q[i] = int32_t(qi), exact[i] = ri == 0;
        ri += dp % sp, qi += dp / sp;
        if (ri >= sp)
            ri -= sp, qi++;
    }
    taps = 1;
    for (int i = 0; i < dst; i++)
        taps = std::max(taps, q[i + 1] + !exact[i + 1] - q[i]);
    first.resize(dst);
    weight.assign(size_t(dst) * taps, 0);
    for (int i = 0; i < dst; i++) {
        const int64_t lo = i * dp, hi = lo + dp;
        const int j0 = std::min(q[i], src - taps);  // the last ones start earlier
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
    const uint64_t ymax = xmax + half;
    if (n == 0 || ymax >> 31)
        return false;
    inv = 1.0 / double(n);
    narrow = false;
    for (shift = 0; shift < 32; shift++) {
        const uint64_t p = uint64_t(1) << shift, mm = (p + n - 1) / n, e = mm * n - p;
        if (ymax * e < p) {  // ymax < 2^31 and e < n < 2^31: no overflow
            narrow = ymax * mm >> 32 == 0;
            m = uint32_t(mm);
            break;
        }
    }
    return true;
}

namespace {

typedef uint32_t U4 __attribute__((vector_size(16)));
typedef int32_t I4 __attribute__((vector_size(16)));
typedef double D4 __attribute__((vector_size(32)));
typedef uint8_t B4 __attribute__((vector_size(4)));

template <class T>
PRIM_INLINE U4 Load4(const T* p)
{
    typedef T T4 __attribute__((vector_size(4 * sizeof(T))));
    T4 t;
    std::memcpy(&t, p, sizeof t);
    return __builtin_convertvector(t, U4);
}

// v = Σ w[k]·rows[k] over len channels, XORed with flip at the end; the caller guarantees that
// the sums fit T.
template <class T>
PRIM_INLINE void SumRows(const uint8_t* const* rows, const uint32_t* w, int count, size_t len, T* v,
                         T flip)
{
    int k = count % 2 ? 1 : 2;
    const T f0 = k == count ? flip : T(0);
    if (k == 1) {
        const uint8_t* r = rows[0];
        const T w0 = T(w[0]);
        for (size_t c = 0; c < len; c++)
            v[c] = T(w0 * r[c]) ^ f0;
    } else {
        const uint8_t *r0 = rows[0], *r1 = rows[1];
        const T w0 = T(w[0]), w1 = T(w[1]);
        for (size_t c = 0; c < len; c++)
            v[c] = T(w0 * r0[c] + w1 * r1[c]) ^ f0;
    }
    for (; k < count; k += 2) {  // two rows per pass over v
        const uint8_t *r0 = rows[k], *r1 = rows[k + 1];
        const T w0 = T(w[k]), w1 = T(w[k + 1]), f = k + 2 == count ? flip : T(0);
        for (size_t c = 0; c < len; c++)
            v[c] = T(v[c] + w0 * r0[c] + w1 * r1[c]) ^ f;
    }
}

// The vertical sums as the kernels take them, built for the baseline and for AVX2.
void SumRows16(const uint8_t* const* rows, const uint32_t* w, int count, size_t len, uint16_t* v,
               uint16_t flip)
{
    SumRows(rows, w, count, len, v, flip);
}

void SumRows32(const uint8_t* const* rows, const uint32_t* w, int count, size_t len, uint32_t* v)
{
    SumRows(rows, w, count, len, v, 0u);
}

#if defined(SHRINK_X86)
__attribute__((target("avx2"))) void SumRows16Avx2(const uint8_t* const* rows, const uint32_t* w, int count,
                                                   size_t len, uint16_t* v, uint16_t flip)
{
    SumRows(rows, w, count, len, v, flip);
}

__attribute__((target("avx2"))) void SumRows32Avx2(const uint8_t* const* rows, const uint32_t* w, int count,
                                                   size_t len, uint32_t* v)
{
    SumRows(rows, w, count, len, v, 0u);
}
#endif

// RoundDivisor per lane, the quotients in 32-bit lanes.
template <bool Narrow>
PRIM_INLINE U4 Divide(U4 acc, const RoundDivisor& div)
{
    acc += div.half;
    if (Narrow)
        return (acc * div.m) >> div.shift;
    const D4 q = (__builtin_convertvector((I4)acc, D4) + 0.5) * div.inv;
    return (U4)__builtin_convertvector(q, I4);
}

// Writes pixels from..dw-1 of one destination row: sum(i) gives the weighted sums of pixel i
// in four 32-bit lanes. Pack stores four pixels at a time with SSE2, otherwise one by one.
template <bool Pack, bool Narrow, class Sum>
PRIM_INLINE void WriteRow(int from, int dw, const RoundDivisor& div, uint8_t* d, Sum sum)
{
    int i = from;
#if defined(SHRINK_X86)
    // Quotients are at most 255, so signed packing is exact.
    auto q = [&](int k) PRIM_LAMBDA_INLINE { return (__m128i)Divide<Narrow>(sum(k), div); };
    for (; Pack && i + 4 <= dw; i += 4) {
        const __m128i lo = _mm_packs_epi32(q(i), q(i + 1)), hi = _mm_packs_epi32(q(i + 2), q(i + 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < dw; i++) {
        const B4 out = __builtin_convertvector(Divide<Narrow>(sum(i), div), B4);
        std::memcpy(d + 4 * i, &out, sizeof out);
    }
}

// Horizontal weights as the multiplications want them, each value repeated over the four
// channel lanes (16 bytes): per destination pixel either its taps one by one, or — for the
// 16-bit multiply-add — pairs of taps as w0 | w1 << 16, the last pair of an odd count with
// w1 = 0, so that tap reads one pixel past the taps (the caller keeps one more pixel of sums).
struct LaneWeights {
    int per = 0;  // entries per destination pixel
    uint32_t total = 0;
    std::vector<uint32_t> w;

    LaneWeights(const SampleAxis& ax, bool paired)
        : per(paired ? (ax.taps + 1) / 2 : ax.taps), total(ax.total), w(ax.first.size() * per * 4)
    {
        for (size_t i = 0; i < ax.first.size(); i++) {
            const uint32_t* wi = &ax.weight[i * ax.taps];
            for (int k = 0; k < per; k++) {
                uint32_t e = wi[k];
                if (paired)
                    e = wi[2 * k] | (2 * k + 1 < ax.taps ? wi[2 * k + 1] << 16 : 0);
                std::fill_n(&w[(i * per + k) * 4], 4, e);
            }
        }
    }
};

PRIM_INLINE U4 LoadLanes(const uint32_t* w)
{
    U4 t;
    std::memcpy(&t, w, sizeof t);
    return t;
}

// The sums of one pixel tap by tap in 32-bit lanes: K taps, or taps when K is 0.
template <int K, class T>
PRIM_INLINE U4 TapSum(const T* p, const uint32_t* w, int taps)
{
    const int nt = K ? K : taps;
    U4 acc = LoadLanes(w) * Load4(p);
    for (int k = 1; k < nt; k++)
        acc += LoadLanes(w + 4 * k) * Load4(p + 4 * k);
    return acc;
}

template <int K, bool Pack, bool Narrow, class T>
PRIM_INLINE void ShrinkRow(const T* v, const int32_t* first, const LaneWeights& lw, int from,
                           int dw, const RoundDivisor& div, uint8_t* d)
{
    const int nt = K ? K : lw.per;
    const uint32_t* w = lw.w.data();
    WriteRow<Pack, Narrow>(from, dw, div, d, [&](int i) PRIM_LAMBDA_INLINE { return TapSum<K>(v + 4 * first[i], w + 4 * i * nt, nt); });
}

template <bool Pack, bool Narrow, class T>
PRIM_INLINE void ShrinkRowTapCount(const T* v, const int32_t* first, const LaneWeights& lw, int from,
                               int dw, const RoundDivisor& div, uint8_t* d)
{
    switch (lw.per) {
    case 1: return ShrinkRow<1, Pack, Narrow>(v, first, lw, from, dw, div, d);
    case 2: return ShrinkRow<2, Pack, Narrow>(v, first, lw, from, dw, div, d);
    case 3: return ShrinkRow<3, Pack, Narrow>(v, first, lw, from, dw, div, d);
    case 4: return ShrinkRow<4, Pack, Narrow>(v, first, lw, from, dw, div, d);
    default: return ShrinkRow<0, Pack, Narrow>(v, first, lw, from, dw, div, d);
    }
}

// Pixels from..dw-1 of a destination row from single taps.
template <bool Pack, class T>
PRIM_INLINE void ShrinkRowAny(const T* v, const int32_t* first, const LaneWeights& lw, int from,
                              int dw, const RoundDivisor& div, uint8_t* d)
{
    if (div.narrow)
        ShrinkRowTapCount<Pack, true>(v, first, lw, from, dw, div, d);
    else
        ShrinkRowTapCount<Pack, false>(v, first, lw, from, dw, div, d);
}

template <class T>
void ShrinkRowTapsScalar(const T* v, const int32_t* first, const LaneWeights& lw, int dw,
                         const RoundDivisor& div, uint8_t* d)
{
    ShrinkRowAny<false>(v, first, lw, 0, dw, div, d);
}

#if defined(SHRINK_X86)
template <class T>
void ShrinkRowTapsSse2(const T* v, const int32_t* first, const LaneWeights& lw, int dw,
                       const RoundDivisor& div, uint8_t* d)
{
    ShrinkRowAny<true>(v, first, lw, 0, dw, div, d);
}

// The common case of 16-bit vertical sums and horizontal weights below 2^15: two taps of four
// channels in one multiply-add of signed 16-bit pairs (pmaddwd, which the vectoriser does not
// form by itself). The sums are stored with the top bit flipped, i.e. as v − 32768 in signed
// lanes, so the products come out short by 32768 times the weights, whose sum is the axis
// total: bias = 32768·total puts that back (modulo 2^32, where the true sum fits).
template <int P>
PRIM_INLINE __m128i PairSum(const uint16_t* p, const uint32_t* w, int pairs, __m128i bias)
{
    const int np = P ? P : pairs;
    __m128i acc = bias;
    for (int k = 0; k < np; k++) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8 * k));
        x = _mm_unpacklo_epi16(x, _mm_srli_si128(x, 8));  // b0 b1 g0 g1 r0 r1 a0 a1
        const __m128i wk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 4 * k));
        acc = _mm_add_epi32(acc, _mm_madd_epi16(x, wk));
    }
    return acc;
}

template <int P, bool Narrow>
PRIM_INLINE void ShrinkRowPairs(const uint16_t* v, const int32_t* first, const LaneWeights& lw,
                                int from, int dw, const RoundDivisor& div, uint8_t* d)
{
    const int np = P ? P : lw.per;
    const uint32_t* w = lw.w.data();
    const __m128i bias = _mm_set1_epi32(int(lw.total << 15));
    WriteRow<true, Narrow>(from, dw, div, d, [&](int i) PRIM_LAMBDA_INLINE { return (U4)PairSum<P>(v + 4 * first[i], w + 4 * i * np, np, bias); });
}

template <bool Narrow>
PRIM_INLINE void ShrinkRowPairsAny(const uint16_t* v, const int32_t* first, const LaneWeights& lw,
                                   int from, int dw, const RoundDivisor& div, uint8_t* d)
{
    switch (lw.per) {
    case 1: return ShrinkRowPairs<1, Narrow>(v, first, lw, from, dw, div, d);
    case 2: return ShrinkRowPairs<2, Narrow>(v, first, lw, from, dw, div, d);
    default: return ShrinkRowPairs<0, Narrow>(v, first, lw, from, dw, div, d);
    }
}

// Pixels from..dw-1 of a destination row from paired taps.
PRIM_INLINE void ShrinkRowPairedFrom(const uint16_t* v, const int32_t* first, const LaneWeights& lw, int from,
                                     int dw, const RoundDivisor& div, uint8_t* d)
{
    if (div.narrow)
        ShrinkRowPairsAny<true>(v, first, lw, from, dw, div, d);
    else
        ShrinkRowPairsAny<false>(v, first, lw, from, dw, div, d);
}

void ShrinkRowPairedSse2(const uint16_t* v, const int32_t* first, const LaneWeights& lw, int dw,
                         const RoundDivisor& div, uint8_t* d)
{
    ShrinkRowPairedFrom(v, first, lw, 0, dw, div, d);
}

// The horizontal pass again with AVX2, two pixels per register, eight per store: pixel i in the
// low half and pixel i + 4 in the high half, so that the in-lane packing leaves all eight in
// order. The vectoriser cannot pair pixels at unrelated offsets like this (nor form the 16-bit
// multiply-add), so these are kernels of their own; the rest of a row after the last block of
// eight is the 128-bit kernel's, built for AVX2.
AVX2_INLINE __m256i Load2(const void* lo, const void* hi)
{
    const __m128i a = _mm_loadu_si128(static_cast<const __m128i*>(lo));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(a), _mm_loadu_si128(static_cast<const __m128i*>(hi)), 1);
}

template <bool Narrow>
AVX2_INLINE __m256i Divide8(__m256i acc, const RoundDivisor& div)
{
    const __m256i y = _mm256_add_epi32(acc, _mm256_set1_epi32(int(div.half)));
    if (Narrow)
        return _mm256_srl_epi32(_mm256_mullo_epi32(y, _mm256_set1_epi32(int(div.m))), _mm_cvtsi32_si128(div.shift));
    const __m256d half = _mm256_set1_pd(0.5), inv = _mm256_set1_pd(div.inv);
    const __m256d lo = _mm256_mul_pd(_mm256_add_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(y)), half), inv);
    const __m256d hi = _mm256_mul_pd(_mm256_add_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(y, 1)), half), inv);
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm256_cvttpd_epi32(lo)), _mm256_cvttpd_epi32(hi), 1);
}

// The sums of pixels i (low half) and i + 4 (high half) from paired 16-bit taps ...
template <int P>
struct PairSums8 {
    const uint16_t* v;
    const int32_t* first;
    const uint32_t* w;
    int np;
    __m256i bias;

    AVX2_INLINE __m256i operator()(int i) const
    {
        const int n = P ? P : np;
        const uint16_t *pa = v + 4 * first[i], *pb = v + 4 * first[i + 4];
        const uint32_t *wa = w + 4 * i * n, *wb = w + 4 * (i + 4) * n;
        __m256i acc = bias;
        for (int k = 0; k < n; k++) {
            __m256i x = Load2(pa + 8 * k, pb + 8 * k);
            x = _mm256_unpacklo_epi16(x, _mm256_srli_si256(x, 8));
            acc = _mm256_add_epi32(acc, _mm256_madd_epi16(x, Load2(wa + 4 * k, wb + 4 * k)));
        }
        return acc;
    }
};

// ... or from single taps of 16- or 32-bit sums, one 32-bit multiply per tap.
template <int K, class T>
struct TapSums8 {
    const T* v;
    const int32_t* first;
    const uint32_t* w;
    int nt;

    AVX2_INLINE static __m256i Pixels(const T* a, const T* b)
    {
        if constexpr (sizeof(T) == 4) {
            return Load2(a, b);
        } else {
            const __m128i lo = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a));
            const __m128i hi = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b));
            return _mm256_cvtepu16_epi32(_mm_unpacklo_epi64(lo, hi));
        }
    }

    AVX2_INLINE __m256i operator()(int i) const
    {
        const int n = K ? K : nt;
        const T *pa = v + 4 * first[i], *pb = v + 4 * first[i + 4];
        const uint32_t *wa = w + 4 * i * n, *wb = w + 4 * (i + 4) * n;
        __m256i acc = _mm256_mullo_epi32(Pixels(pa, pb), Load2(wa, wb));
        for (int k = 1; k < n; k++)
            acc = _mm256_add_epi32(acc, _mm256_mullo_epi32(Pixels(pa + 4 * k, pb + 4 * k), Load2(wa + 4 * k, wb + 4 * k)));
        return acc;
    }
};

// Writes the destination row in blocks of eight pixels; returns how many it wrote.
template <bool Narrow, class Sums>
AVX2_INLINE int WriteRow8(int dw, const RoundDivisor& div, uint8_t* d, const Sums& sum)
{
    int i = 0;
    for (; i + 8 <= dw; i += 8) {
        const __m256i lo = _mm256_packs_epi32(Divide8<Narrow>(sum(i), div), Divide8<Narrow>(sum(i + 1), div));
        const __m256i hi = _mm256_packs_epi32(Divide8<Narrow>(sum(i + 2), div), Divide8<Narrow>(sum(i + 3), div));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 4 * i), _mm256_packus_epi16(lo, hi));
    }
    return i;
}

template <class Sums>
AVX2_INLINE int WriteRow8Any(int dw, const RoundDivisor& div, uint8_t* d, const Sums& sum)
{
    return div.narrow ? WriteRow8<true>(dw, div, d, sum) : WriteRow8<false>(dw, div, d, sum);
}

AVX2_INLINE int ShrinkRowPaired8(const uint16_t* v, const int32_t* first, const LaneWeights& lw, int dw,
                                 const RoundDivisor& div, uint8_t* d)
{
    const uint32_t* w = lw.w.data();
    const __m256i bias = _mm256_set1_epi32(int(lw.total << 15));
    switch (lw.per) {
    case 1: return WriteRow8Any(dw, div, d, PairSums8<1>{v, first, w, 1, bias});
    case 2: return WriteRow8Any(dw, div, d, PairSums8<2>{v, first, w, 2, bias});
    default: return WriteRow8Any(dw, div, d, PairSums8<0>{v, first, w, lw.per, bias});
    }
}

__attribute__((target("avx2"))) void ShrinkRowPairedAvx2(const uint16_t* v, const int32_t* first,
                                                         const LaneWeights& lw, int dw,
                                                         const RoundDivisor& div, uint8_t* d)
{
    ShrinkRowPairedFrom(v, first, lw, ShrinkRowPaired8(v, first, lw, dw, div, d), dw, div, d);
}

template <class T>
AVX2_INLINE int ShrinkRowTaps8(const T* v, const int32_t* first, const LaneWeights& lw, int dw,
                               const RoundDivisor& div, uint8_t* d)
{
    const uint32_t* w = lw.w.data();
    switch (lw.per) {
    case 1: return WriteRow8Any(dw, div, d, TapSums8<1, T>{v, first, w, 1});
    case 2: return WriteRow8Any(dw, div, d, TapSums8<2, T>{v, first, w, 2});
    case 3: return WriteRow8Any(dw, div, d, TapSums8<3, T>{v, first, w, 3});
    default: return WriteRow8Any(dw, div, d, TapSums8<0, T>{v, first, w, lw.per});
    }
}

template <class T>
__attribute__((target("avx2"))) void ShrinkRowTapsAvx2(const T* v, const int32_t* first, const LaneWeights& lw,
                                                       int dw, const RoundDivisor& div, uint8_t* d)
{
    ShrinkRowAny<true>(v, first, lw, ShrinkRowTaps8(v, first, lw, dw, div, d), dw, div, d);
}
#endif

// The kernels of one instruction set: the vertical sums into 16- or 32-bit lanes (see SumRows),
// one destination row from single taps of either (all dw pixels) or from paired 16-bit taps
// (null where the set has no 16-bit multiply-add), and the 2:1 halving of dh rows.
struct ShrinkKernels {
    void (*sumRows16)(const uint8_t* const* rows, const uint32_t* w, int count, size_t len, uint16_t* v,
                      uint16_t flip);
    void (*sumRows32)(const uint8_t* const* rows, const uint32_t* w, int count, size_t len, uint32_t* v);
    void (*taps16)(const uint16_t* v, const int32_t* first, const LaneWeights& lw, int dw, const RoundDivisor& div,
                   uint8_t* d);
    void (*taps32)(const uint32_t* v, const int32_t* first, const LaneWeights& lw, int dw, const RoundDivisor& div,
                   uint8_t* d);
    void (*paired)(const uint16_t* v, const int32_t* first, const LaneWeights& lw, int dw, const RoundDivisor& div,
                   uint8_t* d);
    void (*halve)(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int dw, int dh);
};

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
void ShrinkFast(const uint8_t* src, int srcStep, int sw, int sh, const SampleAxis& ax,
                const SampleAxis& ay, const RoundDivisor& div, uint8_t* dst, int dstStep, int dw,
                int dh, const ShrinkKernels& k, int i0, int i1)
{
    // One pixel more than the row, always zero, for the paired taps that read one too far.
    const size_t len = 4 * size_t(sw);
    std::vector<T> v(len + 4);
    std::vector<const uint8_t*> rows(ay.taps);
    std::vector<uint32_t> w(ay.taps);
    const bool paired =
        sizeof(T) == 2 && k.paired && *std::max_element(ax.weight.begin(), ax.weight.end()) <= INT16_MAX;
    const LaneWeights lw(ax, paired);
    const int32_t* first = ax.first.data();
    const bool stream = len * size_t(sh) > (size_t(1) << 20);  // a source beyond the caches
    for (int i = i0; i < i1; i++) {
        const int count = RowTaps(src, srcStep, ay, i, rows.data(), w.data());
        uint8_t* d = dst + intptr_t(i) * dstStep;
        if (stream && i + 1 < dh) {
            // The rows of the next destination row start loading while this one is filtered.
            const int last = ay.first[i + 1] + ay.taps - 1;
            for (int j = std::max(ay.first[i + 1], ay.first[i] + ay.taps); j <= last; j++)
                for (size_t b = 0; b < len; b += 64)
                    __builtin_prefetch(src + intptr_t(j) * srcStep + b);
        }
        if constexpr (sizeof(T) == 2) {
            k.sumRows16(rows.data(), w.data(), count, len, v.data(), paired ? 0x8000 : 0);
            if (paired)
                k.paired(v.data(), first, lw, dw, div, d);
            else
                k.taps16(v.data(), first, lw, dw, div, d);
        } else {
            k.sumRows32(rows.data(), w.data(), count, len, v.data());
            k.taps32(v.data(), first, lw, dw, div, d);
        }
    }
}

// Totals too large for 32-bit sums: the same order of work in 64-bit scalars and a division.
void ShrinkWide(const uint8_t* src, int srcStep, int sw, const SampleAxis& ax,
                const SampleAxis& ay, uint8_t* dst, int dstStep, int dw, int i0, int i1)
{
    const uint64_t n = uint64_t(ax.total) * ay.total, half = n / 2;
    std::vector<uint64_t> v(4 * size_t(sw));
    std::vector<const uint8_t*> rows(ay.taps);
    std::vector<uint32_t> w(ay.taps);
    for (int i = i0; i < i1; i++) {
        const int count = RowTaps(src, srcStep, ay, i, rows.data(), w.data());
        SumRows(rows.data(), w.data(), count, v.size(), v.data(), uint64_t(0));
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

template <bool Blocks>
PRIM_INLINE void HalveRows(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int dw, int dh)
{
    for (int y = 0; y < dh; y++) {
        const uint8_t* s0 = src + intptr_t(2 * y) * srcStep;
        const uint8_t* s1 = s0 + srcStep;
        uint8_t* d = dst + intptr_t(y) * dstStep;
        int x = 0;
        for (; Blocks && x + 4 <= dw; x += 4)
            HalveBlock(s0 + 8 * x, s1 + 8 * x, d + 4 * x);
        for (; x < dw; x++)
            for (int c = 0; c < 4; c++) {
                const int i = 8 * x + c;
                d[4 * x + c] = uint8_t((s0[i] + s0[i + 4] + s1[i] + s1[i + 4] + 2) >> 2);
            }
    }
}

void HalveScalar(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int dw, int dh)
{
    HalveRows<false>(src, srcStep, dst, dstStep, dw, dh);
}

constexpr ShrinkKernels kScalar = {SumRows16, SumRows32, ShrinkRowTapsScalar<uint16_t>, ShrinkRowTapsScalar<uint32_t>,
                                   nullptr, HalveScalar};

#if defined(SHRINK_X86)
void HalveSse2(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int dw, int dh)
{
    HalveRows<true>(src, srcStep, dst, dstStep, dw, dh);
}

__attribute__((target("avx2"))) void HalveAvx2(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int dw,
                                               int dh)
{
    HalveRows<true>(src, srcStep, dst, dstStep, dw, dh);
}

constexpr ShrinkKernels kSse2 = {SumRows16, SumRows32, ShrinkRowTapsSse2<uint16_t>, ShrinkRowTapsSse2<uint32_t>,
                                 ShrinkRowPairedSse2, HalveSse2};
constexpr ShrinkKernels kAvx2 = {SumRows16Avx2, SumRows32Avx2, ShrinkRowTapsAvx2<uint16_t>, ShrinkRowTapsAvx2<uint32_t>,
                                 ShrinkRowPairedAvx2, HalveAvx2};
#endif

const ShrinkKernels& KernelsFor(Isa isa)
{
    switch (isa) {
#if defined(SHRINK_X86)
    case Isa::Avx512:
    case Isa::Avx2: return kAvx2;
    case Isa::Sse2: return kSse2;
#endif
    default: return kScalar;
    }
}

} // namespace

int SuperSampleOn(Isa isa, ShrinkSums sums, const uint8_t* src, int srcStep, int sw, int sh, uint8_t* dst,
                  int dstStep, int dw, int dh)
{
    if (int s = CheckImage(src, srcStep, sw, sh))
        return s;
    if (int s = CheckImage(dst, dstStep, dw, dh))
        return s;
    if (dw > sw || dh > sh)
        return kErrSize;
    if (!IsaRuns(isa))
        return kErrArg;
    const ShrinkKernels& k = KernelsFor(isa);
    // Destination rows are independent: each piece of them reads its own source rows.
    const int64_t rowCost = int64_t(sw) * std::max(1, sh / dh);
    if (sums != ShrinkSums::Wide && sw == 2 * dw && sh == 2 * dh) {
        ParallelRows(dh, rowCost, [&](int y0, int y1) {
            k.halve(src + intptr_t(2 * y0) * srcStep, srcStep, dst + intptr_t(y0) * dstStep, dstStep, dw, y1 - y0);
        });
        return kOk;
    }
    try {
        const SampleAxis ax(sw, dw), ay(sh, dh);
        const uint64_t n = uint64_t(ax.total) * ay.total, xmax = 255 * n;
        RoundDivisor div;
        const bool wide = sums == ShrinkSums::Wide || !div.Make(n, xmax);
        std::atomic<bool> failed{false};
        ParallelRows(dh, rowCost, [&](int i0, int i1) {
            try {
                if (wide)
                    ShrinkWide(src, srcStep, sw, ax, ay, dst, dstStep, dw, i0, i1);
                else if (255 * ay.total <= UINT16_MAX)
                    ShrinkFast<uint16_t>(src, srcStep, sw, sh, ax, ay, div, dst, dstStep, dw, dh, k, i0, i1);
                else
                    ShrinkFast<uint32_t>(src, srcStep, sw, sh, ax, ay, div, dst, dstStep, dw, dh, k, i0, i1);
            } catch (const std::bad_alloc&) {
                failed = true;
            }
        });
        if (failed)
            return kErrNoMem;
    } catch (const std::bad_alloc&) {
        return kErrNoMem;
    }
    return kOk;
}

int SuperSample(const uint8_t* src, int srcStep, int sw, int sh, uint8_t* dst, int dstStep,
                int dw, int dh)
{
    static const Isa best = BestIsa();
    return SuperSampleOn(best, ShrinkSums::Fit, src, srcStep, sw, sh, dst, dstStep, dw, dh);
}

} // namespace prim
