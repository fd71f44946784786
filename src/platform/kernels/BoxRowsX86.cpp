// The horizontal row kernels of the box filter in SSE2 and AVX2. The division by the box area
// needs the 32 x 32 -> 64-bit multiply of even lanes (pmuludq), which the vectoriser does not
// form from a plain loop, and the prefix sums need shifts across a vector.
#include "platform/kernels/BoxRows.h"

#if defined(__x86_64__)
#include <immintrin.h>

namespace prim::box {
namespace {

// ---- SSE2 ----

inline __m128i Load4(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// Prefix sums of four lanes plus the running total before them; the total moves on by the
// block's own sum, so the next block does not wait for this one's shifts.
inline __m128i Scan4(__m128i v, __m128i& carry)
{
    v = _mm_add_epi32(v, _mm_slli_si128(v, 4));
    v = _mm_add_epi32(v, _mm_slli_si128(v, 8));
    const __m128i out = _mm_add_epi32(v, carry);
    carry = _mm_add_epi32(carry, _mm_shuffle_epi32(v, 0xFF));
    return out;
}

void Prefix16Sse2(const uint16_t* sums, uint32_t* prefix, size_t n)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i carry = zero;
    prefix[0] = 0;
    size_t x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + x));
        const __m128i lo = Scan4(_mm_unpacklo_epi16(v, zero), carry);
        const __m128i hi = Scan4(_mm_unpackhi_epi16(v, zero), carry);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(prefix + x + 1), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(prefix + x + 5), hi);
    }
    uint32_t run = uint32_t(_mm_cvtsi128_si32(carry));
    for (; x < n; x++)
        prefix[x + 1] = run += sums[x];
}

void Prefix32Sse2(const uint32_t* sums, uint32_t* prefix, size_t n)
{
    __m128i carry = _mm_setzero_si128();
    prefix[0] = 0;
    size_t x = 0;
    for (; x + 4 <= n; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(prefix + x + 1), Scan4(Load4(sums + x), carry));
    uint32_t run = uint32_t(_mm_cvtsi128_si32(carry));
    for (; x < n; x++)
        prefix[x + 1] = run += sums[x];
}

struct Div4 {
    __m128i half, m, hiMask, shiftLo, shiftHi;
    explicit Div4(const AreaDivider& d)
        : half(_mm_set1_epi32(int(d.half))), m(_mm_set1_epi32(int(d.m))),
          hiMask(_mm_set1_epi64x(int64_t(0xFFFFFFFF00000000u))), shiftLo(_mm_cvtsi32_si128(32 + d.sh)),
          shiftHi(_mm_cvtsi32_si128(d.sh))
    {
    }
    // Even lanes end in the low half of their 64-bit product shifted by 32 + sh, odd lanes in
    // the high half of theirs shifted by sh; both quotients are below 256.
    __m128i operator()(const uint32_t* hi, const uint32_t* lo) const
    {
        const __m128i s = _mm_add_epi32(_mm_sub_epi32(Load4(hi), Load4(lo)), half);
        const __m128i even = _mm_srl_epi64(_mm_mul_epu32(s, m), shiftLo);
        const __m128i odd = _mm_srl_epi64(_mm_mul_epu32(_mm_srli_epi64(s, 32), m), shiftHi);
        return _mm_or_si128(even, _mm_and_si128(odd, hiMask));
    }
};

void MeansSse2(const uint32_t* prefix, size_t span, uint8_t* dst, size_t w, const AreaDivider& div)
{
    const Div4 q(div);
    const uint32_t* p = prefix + span;
    size_t x = 0;
    for (; x + 16 <= w; x += 16) {
        const __m128i a = _mm_packs_epi32(q(p + x, prefix + x), q(p + x + 4, prefix + x + 4));
        const __m128i b = _mm_packs_epi32(q(p + x + 8, prefix + x + 8), q(p + x + 12, prefix + x + 12));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_packus_epi16(a, b));
    }
    for (; x + 4 <= w; x += 4) {
        const __m128i a = _mm_packs_epi32(q(p + x, prefix + x), _mm_setzero_si128());
        const int four = _mm_cvtsi128_si32(_mm_packus_epi16(a, a));
        __builtin_memcpy(dst + x, &four, 4);
    }
    for (; x < w; x++)
        dst[x] = div(p[x] - prefix[x]);
}

// ---- AVX2 ----

#define BOX_AVX2 __attribute__((target("avx2")))

BOX_AVX2 inline __m256i Load8(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
BOX_AVX2 inline __m256i Load8(const uint16_t* p)
{
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// As Scan4 over eight lanes: a scan inside each 128-bit half, then the lower half's total
// added to the upper half.
BOX_AVX2 inline __m256i Scan8(__m256i v, __m256i& carry, __m256i last)
{
    v = _mm256_add_epi32(v, _mm256_slli_si256(v, 4));
    v = _mm256_add_epi32(v, _mm256_slli_si256(v, 8));
    const __m256i lowTotal = _mm256_shuffle_epi32(v, 0xFF);
    v = _mm256_add_epi32(v, _mm256_permute2x128_si256(lowTotal, lowTotal, 0x08));
    const __m256i out = _mm256_add_epi32(v, carry);
    carry = _mm256_add_epi32(carry, _mm256_permutevar8x32_epi32(v, last));
    return out;
}

template <class T>
BOX_AVX2 inline void PrefixAvx2(const T* sums, uint32_t* prefix, size_t n)
{
    const __m256i last = _mm256_set1_epi32(7);
    __m256i carry = _mm256_setzero_si256();
    prefix[0] = 0;
    size_t x = 0;
    for (; x + 8 <= n; x += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(prefix + x + 1), Scan8(Load8(sums + x), carry, last));
    uint32_t run = uint32_t(_mm256_cvtsi256_si32(carry));
    for (; x < n; x++)
        prefix[x + 1] = run += sums[x];
}

BOX_AVX2 void Prefix16Avx2(const uint16_t* sums, uint32_t* prefix, size_t n) { PrefixAvx2(sums, prefix, n); }
BOX_AVX2 void Prefix32Avx2(const uint32_t* sums, uint32_t* prefix, size_t n) { PrefixAvx2(sums, prefix, n); }

struct Div8 {
    __m256i half, m;
    __m128i shiftLo, shiftHi;
    BOX_AVX2 explicit Div8(const AreaDivider& d)
        : half(_mm256_set1_epi32(int(d.half))), m(_mm256_set1_epi32(int(d.m))),
          shiftLo(_mm_cvtsi32_si128(32 + d.sh)), shiftHi(_mm_cvtsi32_si128(d.sh))
    {
    }
    BOX_AVX2 __m256i operator()(const uint32_t* hi, const uint32_t* lo) const
    {
        const __m256i s = _mm256_add_epi32(_mm256_sub_epi32(Load8(hi), Load8(lo)), half);
        const __m256i even = _mm256_srl_epi64(_mm256_mul_epu32(s, m), shiftLo);
        const __m256i odd = _mm256_srl_epi64(_mm256_mul_epu32(_mm256_srli_epi64(s, 32), m), shiftHi);
        return _mm256_blend_epi32(even, odd, 0xAA);
    }
};

BOX_AVX2 void MeansAvx2(const uint32_t* prefix, size_t span, uint8_t* dst, size_t w, const AreaDivider& div)
{
    const Div8 q(div);
    const uint32_t* p = prefix + span;
    size_t x = 0;
    // The packs work inside 128-bit halves; the final permute puts the four groups in order.
    for (; x + 32 <= w; x += 32) {
        const __m256i a = _mm256_packs_epi32(q(p + x, prefix + x), q(p + x + 8, prefix + x + 8));
        const __m256i b = _mm256_packs_epi32(q(p + x + 16, prefix + x + 16), q(p + x + 24, prefix + x + 24));
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(a, b),
                                                          _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), bytes);
    }
    for (; x + 8 <= w; x += 8) {
        const __m256i a = _mm256_packs_epi32(q(p + x, prefix + x), _mm256_setzero_si256());
        const __m256i b = _mm256_packus_epi16(a, a);
        const __m128i eight = _mm_unpacklo_epi32(_mm256_castsi256_si128(b), _mm256_extracti128_si256(b, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + x), eight);
    }
    for (; x < w; x++)
        dst[x] = div(p[x] - prefix[x]);
}

constexpr RowKernels kSse2 = {Prefix16Sse2, Prefix32Sse2, MeansSse2};
constexpr RowKernels kAvx2 = {Prefix16Avx2, Prefix32Avx2, MeansAvx2};

} // namespace

const RowKernels* KernelsForX86(Isa isa)
{
    switch (isa) {
    case Isa::Sse2:
        return &kSse2;
    case Isa::Avx2:
        return __builtin_cpu_supports("avx2") ? &kAvx2 : nullptr;
    default:
        return nullptr;
    }
}

} // namespace prim::box

#else

namespace prim::box {
const RowKernels* KernelsForX86(Isa) { return nullptr; }
} // namespace prim::box

#endif
