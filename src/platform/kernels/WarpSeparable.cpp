// The cubic warp of a placement that only scales and translates. The source column and weights
// of each destination column are worked out once. For each destination row its four source rows
// are blended into one row of 16-bit values across every column the taps read, and each pixel is
// then the blend of four of those. The integer sums are the general way's, so both give the
// same bytes.
#include "platform/kernels/KernelUtil.h"
#include "platform/kernels/WarpPaths.h"

#include <algorithm>
#include <new>
#include <vector>

namespace prim::warp {
namespace {

// The blended row covers source columns lo .. hi of the taps without clamping: the columns
// outside the image repeat its edge column, so the four taps of a pixel are always adjacent.
struct ColumnTaps {
    int32_t at;        // offset of the first tap in the blended row, in 16-bit values
    int32_t w02, w13;  // weights of taps 0, 2 and of taps 1, 3 as pairs of 16-bit values
    int32_t unused;
};

struct Plan {
    std::vector<ColumnTaps> cols;
    int x0 = 0;           // first destination column written
    int lo = 0, hi = -1;  // source columns the taps read, unclamped
};

inline int32_t Pair(int16_t a, int16_t b)
{
    return int32_t(uint32_t(uint16_t(a)) | uint32_t(uint16_t(b)) << 16);
}

void PlanColumns(const Image& s, const Target& d, const InverseMap& m, Plan& p)
{
    // The column test of the general way with the row's part taken as zero.
    const Span sp = FindSpan({m.i00, 0.0, 0.0, 0.0, m.c02}, s.w, s.h, d.w);
    p.x0 = sp.x0;
    p.cols.resize(size_t(sp.x1 - sp.x0));
    std::vector<int> first(p.cols.size());
    int64_t X = sp.sx;
    for (size_t k = 0; k < p.cols.size(); k++, X += sp.dx) {
        const Tap t = SplitFixed(X);
        first[k] = t.i - 1;
        p.cols[k].w02 = Pair(t.w[0], t.w[2]);
        p.cols[k].w13 = Pair(t.w[1], t.w[3]);
    }
    if (first.empty())
        return;
    // Monotonic in k, either way round.
    p.lo = first.front() < first.back() ? first.front() : first.back();
    p.hi = (first.front() > first.back() ? first.front() : first.back()) + 3;
    for (size_t k = 0; k < p.cols.size(); k++)
        p.cols[k].at = 4 * (first[k] - p.lo);
}

// The four rows blended into out[i0 .. n).
PRIM_INLINE void BlendFrom(const uint8_t* const r[4], const int16_t* w, int16_t* out, int i0, int n)
{
    for (int i = i0; i < n; i++)
        out[i] = int16_t((w[0] * r[0][i] + w[1] * r[1][i] + w[2] * r[2][i] + w[3] * r[3][i]) >> kMidShift);
}

void BlendPlain(const uint8_t* const r[4], const int16_t* w, int16_t* out, int n)
{
    BlendFrom(r, w, out, 0, n);
}

// The taps of one pixel, adjacent in the blended row.
PRIM_INLINE void FilterPixel(const int16_t* t, const ColumnTaps& c, uint8_t* d)
{
    const int16_t w[4] = {int16_t(c.w02), int16_t(c.w13), int16_t(c.w02 >> 16), int16_t(c.w13 >> 16)};
    int32_t sums[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; i++)
        for (int ch = 0; ch < 4; ch++)
            sums[ch] += w[i] * t[4 * i + ch];
    PackPixel(sums, d);
}

void FilterPlain(const int16_t* in, const ColumnTaps* cols, int n, uint8_t* d)
{
    for (int k = 0; k < n; k++)
        FilterPixel(in + cols[k].at, cols[k], d + 4 * k);
}

#ifdef WARP_X86

inline __m128i Load16(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

// Rows 0, 1 and 2, 3 interleaved byte by byte so that one multiply-add blends two rows.
void BlendSse2(const uint8_t* const r[4], const int16_t* w, int16_t* out, int n)
{
    const __m128i z = _mm_setzero_si128();
    const __m128i w01 = _mm_set1_epi32(int32_t(uint16_t(w[0]) | uint32_t(uint16_t(w[1])) << 16));
    const __m128i w23 = _mm_set1_epi32(int32_t(uint16_t(w[2]) | uint32_t(uint16_t(w[3])) << 16));
    auto blend = [&](__m128i a, __m128i b) {
        return _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(a, w01), _mm_madd_epi16(b, w23)), kMidShift);
    };
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i r0 = Load16(r[0] + i), r1 = Load16(r[1] + i);
        const __m128i r2 = Load16(r[2] + i), r3 = Load16(r[3] + i);
        const __m128i lo01 = _mm_unpacklo_epi8(r0, r1), hi01 = _mm_unpackhi_epi8(r0, r1);
        const __m128i lo23 = _mm_unpacklo_epi8(r2, r3), hi23 = _mm_unpackhi_epi8(r2, r3);
        const __m128i v0 = blend(_mm_unpacklo_epi8(lo01, z), _mm_unpacklo_epi8(lo23, z));
        const __m128i v1 = blend(_mm_unpackhi_epi8(lo01, z), _mm_unpackhi_epi8(lo23, z));
        const __m128i v2 = blend(_mm_unpacklo_epi8(hi01, z), _mm_unpacklo_epi8(hi23, z));
        const __m128i v3 = blend(_mm_unpackhi_epi8(hi01, z), _mm_unpackhi_epi8(hi23, z));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(v0, v1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_packs_epi32(v2, v3));
    }
    BlendFrom(r, w, out, i, n);
}

// Taps 0, 1 and 2, 3 loaded; interleaved they pair 0 with 2 and 1 with 3.
void FilterSse2(const int16_t* in, const ColumnTaps* cols, int n, uint8_t* d)
{
    for (int k = 0; k < n; k++, d += 4) {
        const int16_t* t = in + cols[k].at;
        const __m128i a = Load16(t), b = Load16(t + 8);
        const __m128i acc = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(a, b), _mm_set1_epi32(cols[k].w02)),
                                          _mm_madd_epi16(_mm_unpackhi_epi16(a, b), _mm_set1_epi32(cols[k].w13)));
        StoreSums(acc, d);
    }
}

// As BlendSse2, 32 values at a time.
__attribute__((target("avx2"))) void BlendAvx2(const uint8_t* const r[4], const int16_t* w, int16_t* out, int n)
{
    const __m256i w01 = _mm256_set1_epi32(int32_t(uint16_t(w[0]) | uint32_t(uint16_t(w[1])) << 16));
    const __m256i w23 = _mm256_set1_epi32(int32_t(uint16_t(w[2]) | uint32_t(uint16_t(w[3])) << 16));
    const __m256i z = _mm256_setzero_si256();
    const auto load = [&](int j, int i) __attribute__((target("avx2"))) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r[j] + i));
    };
    const auto blend = [&](__m256i a, __m256i b) __attribute__((target("avx2"))) {
        const __m256i v = _mm256_add_epi32(_mm256_madd_epi16(a, w01), _mm256_madd_epi16(b, w23));
        return _mm256_srai_epi32(v, kMidShift);
    };
    int i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i r0 = load(0, i), r1 = load(1, i), r2 = load(2, i), r3 = load(3, i);
        // Each half works on its own 16 values: a, c hold 0-7 | 16-23 and b, d 8-15 | 24-31.
        const __m256i a = _mm256_unpacklo_epi8(r0, r1), b = _mm256_unpackhi_epi8(r0, r1);
        const __m256i c = _mm256_unpacklo_epi8(r2, r3), d = _mm256_unpackhi_epi8(r2, r3);
        const __m256i p = _mm256_packs_epi32(blend(_mm256_unpacklo_epi8(a, z), _mm256_unpacklo_epi8(c, z)),
                                             blend(_mm256_unpackhi_epi8(a, z), _mm256_unpackhi_epi8(c, z)));
        const __m256i q = _mm256_packs_epi32(blend(_mm256_unpacklo_epi8(b, z), _mm256_unpacklo_epi8(d, z)),
                                             blend(_mm256_unpackhi_epi8(b, z), _mm256_unpackhi_epi8(d, z)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permute2x128_si256(p, q, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 16), _mm256_permute2x128_si256(p, q, 0x31));
    }
    BlendFrom(r, w, out, i, n);
}

// The sums of columns k and k + 1, one in each half.
__attribute__((target("avx2"))) inline __m256i FilterTwo(const int16_t* in, const ColumnTaps* cols, int k)
{
    const int16_t* ta = in + cols[k].at;
    const int16_t* tb = in + cols[k + 1].at;
    const __m256i a = _mm256_setr_m128i(Load16(ta), Load16(tb));
    const __m256i b = _mm256_setr_m128i(Load16(ta + 8), Load16(tb + 8));
    const __m256i c = _mm256_setr_m128i(Load16(&cols[k]), Load16(&cols[k + 1]));
    return _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), _mm256_shuffle_epi32(c, 0x55)),
                            _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), _mm256_shuffle_epi32(c, 0xAA)));
}

// Four pixels at a time, rounded and packed together; then two, then one.
__attribute__((target("avx2"), flatten)) void FilterAvx2(const int16_t* in, const ColumnTaps* cols, int n, uint8_t* d)
{
    static_assert(sizeof(ColumnTaps) == 16, "one column's taps load as one vector");
    const __m256i half = _mm256_set1_epi32(1 << (kOutShift - 1));
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 0, 4, 1, 5);
    int k = 0;
    for (; k + 4 <= n; k += 4, d += 16) {
        const __m256i s01 = _mm256_srai_epi32(_mm256_add_epi32(FilterTwo(in, cols, k), half), kOutShift);
        const __m256i s23 = _mm256_srai_epi32(_mm256_add_epi32(FilterTwo(in, cols, k + 2), half), kOutShift);
        // Columns k, k + 2 | k + 1, k + 3 as 16-bit values; the rest is StoreSums.
        __m256i v = _mm256_packs_epi32(s01, s23);
        __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF);
        a = _mm256_min_epi16(_mm256_max_epi16(a, _mm256_setzero_si256()), _mm256_set1_epi16(255));
        v = _mm256_packus_epi16(_mm256_min_epi16(v, a), v);
        v = _mm256_permutevar8x32_epi32(v, order);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm256_castsi256_si128(v));
    }
    if (k + 2 <= n) {
        StoreSumsPair(FilterTwo(in, cols, k), d);
        k += 2;
        d += 8;
    }
    if (k < n)
        FilterSse2(in, cols + k, n - k, d);
}

#endif

} // namespace

int WarpSeparable(const Image& s, const Target& d, const InverseMap& m, Isa isa)
{
    void (*blend)(const uint8_t* const[4], const int16_t*, int16_t*, int) = BlendPlain;
    void (*filter)(const int16_t*, const ColumnTaps*, int, uint8_t*) = FilterPlain;
#ifdef WARP_X86
    if (isa == Isa::Avx2) {
        blend = BlendAvx2;
        filter = FilterAvx2;
    } else if (isa == Isa::Sse2) {
        blend = BlendSse2;
        filter = FilterSse2;
    }
#else
    (void)isa;
#endif
    try {
        Plan p;
        PlanColumns(s, d, m, p);
        if (p.cols.empty())
            return kOk;
        const int n = int(p.cols.size());
        // Source columns clamped at both ends of the blended row; the part in between is blended
        // straight from the source, the rest copies its edge column.
        const int in0 = p.lo < 0 ? 0 : p.lo, in1 = p.hi >= s.w ? s.w - 1 : p.hi;
        std::vector<int16_t> blended(static_cast<size_t>(4 * (p.hi - p.lo + 1)));
        for (int y = std::max(d.y0, 0); y < std::min(d.y1, d.h); y++) {
            const double sy = m.i11 * (y - m.c12);
            if (!Inside(sy, s.h))
                continue;
            const Tap t = SplitFixed(ToFixed(sy));
            const uint8_t* rows[4];
            for (int j = 0; j < 4; j++)
                rows[j] = s.p + intptr_t(ClampTo(t.i - 1 + j, s.h)) * s.step + 4 * in0;
            int16_t* mid = blended.data() + 4 * (in0 - p.lo);
            blend(rows, t.w, mid, 4 * (in1 - in0 + 1));
            for (int x = p.lo; x < in0; x++)
                std::memcpy(blended.data() + 4 * (x - p.lo), mid, 8);
            for (int x = in1 + 1; x <= p.hi; x++)
                std::memcpy(blended.data() + 4 * (x - p.lo), mid + 4 * (in1 - in0), 8);
            filter(blended.data(), p.cols.data(), n, d.p + intptr_t(y) * d.step + 4 * p.x0);
        }
        return kOk;
    } catch (const std::bad_alloc&) {
        return kErrNoMem;
    }
}

} // namespace prim::warp
