// The row kernels of the box filter in SSE2 and AVX2 (with FMA). The division by the box area
// needs the 32 x 32 -> 64-bit multiply of even lanes (pmuludq), which the vectoriser does not
// form from a plain loop, the prefix sums need shifts across a vector, and the AVX2 column sums
// of the first rows keep word sums of strips of columns that no plain loop describes.
#include "platform/kernels/BoxRows.h"
#include "platform/kernels/KernelUtil.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include <algorithm>

namespace prim::box {
namespace {

// ---- SSE2 ----

inline __m128i Load4(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Inclusive prefix sums of four lanes plus the running total before them. The total moves on
// by the block's own sum, so the next block does not wait for this one's shifts.
inline __m128i Scan4(__m128i v, __m128i& carry)
{
    v = _mm_add_epi32(v, _mm_slli_si128(v, 4));
    v = _mm_add_epi32(v, _mm_slli_si128(v, 8));
    const __m128i out = _mm_add_epi32(v, carry);
    carry = _mm_add_epi32(carry, _mm_shuffle_epi32(v, 0xFF));
    return out;
}

// Eight column sums as four pairs: the scan of the pair sums gives P[2j + 2], and P[2j + 1] is
// that minus the odd column.
inline void PairStep(__m128i d, __m128i& carry, uint32_t* evens, uint32_t* odds)
{
    const __m128i odd = _mm_srli_epi32(d, 16);
    const __m128i next = Scan4(_mm_add_epi32(_mm_and_si128(d, _mm_set1_epi32(0xFFFF)), odd), carry);
    Store(evens + 1, next);
    Store(odds, _mm_sub_epi32(next, odd));
}

void Prefix16Sse2(const uint16_t* sums, size_t n, uint32_t* evens, uint32_t* odds)
{
    __m128i carry = _mm_setzero_si128();
    evens[0] = 0;
    size_t j = 0;
    for (; 2 * j + 8 <= n; j += 4)
        PairStep(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + 2 * j)), carry, evens + j, odds + j);
    PlainPrefix(sums, 2 * j, n, uint32_t(_mm_cvtsi128_si32(carry)), evens, odds);
}

template <bool Keep>
inline void MovePrefix16Sse2(uint16_t* sums, const uint8_t* enter, const uint8_t* leave, size_t n, uint32_t* evens,
                             uint32_t* odds, const uint8_t* keep, uint8_t* kept)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i carry = zero;
    evens[0] = 0;
    size_t j = 0;
    for (; 2 * j + 8 <= n; j += 4) {
        if (Keep)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(kept + 2 * j),
                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(keep + 2 * j)));
        __m128i* at = reinterpret_cast<__m128i*>(sums + 2 * j);
        const __m128i in = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(enter + 2 * j)), zero);
        const __m128i out = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(leave + 2 * j)), zero);
        const __m128i d = _mm_add_epi16(_mm_loadu_si128(at), _mm_sub_epi16(in, out));
        _mm_storeu_si128(at, d);
        PairStep(d, carry, evens + j, odds + j);
    }
    for (size_t x = 2 * j; x < n; x++) {
        if (Keep)
            kept[x] = keep[x];
        sums[x] = uint16_t(sums[x] + enter[x] - leave[x]);
    }
    PlainPrefix(sums, 2 * j, n, uint32_t(_mm_cvtsi128_si32(carry)), evens, odds);
}

void MovePrefix16Sse2(uint16_t* sums, const uint8_t* enter, const uint8_t* leave, size_t n, uint32_t* evens,
                      uint32_t* odds, const uint8_t* keep, uint8_t* kept)
{
    if (keep)
        MovePrefix16Sse2<true>(sums, enter, leave, n, evens, odds, keep, kept);
    else
        MovePrefix16Sse2<false>(sums, enter, leave, n, evens, odds, keep, kept);
}

// With 32-bit column sums the pairs come from two vectors: the odd columns are picked out of
// both and the pair sums are the even ones plus those.
void Prefix32Sse2(const uint32_t* sums, size_t n, uint32_t* evens, uint32_t* odds)
{
    __m128i carry = _mm_setzero_si128();
    evens[0] = 0;
    size_t j = 0;
    for (; 2 * j + 8 <= n; j += 4) {
        const __m128 a = _mm_castsi128_ps(Load4(sums + 2 * j)), b = _mm_castsi128_ps(Load4(sums + 2 * j + 4));
        const __m128i even = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m128i odd = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
        const __m128i next = Scan4(_mm_add_epi32(even, odd), carry);
        Store(evens + j + 1, next);
        Store(odds + j, _mm_sub_epi32(next, odd));
    }
    PlainPrefix(sums, 2 * j, n, uint32_t(_mm_cvtsi128_si32(carry)), evens, odds);
}

struct Div4 {
    __m128i half, m, hiMask, shiftLo, shiftHi;
    explicit Div4(const AreaDivider& d)
        : half(_mm_set1_epi32(int(d.half))), m(_mm_set1_epi32(int(d.m))),
          hiMask(_mm_set1_epi64x(int64_t(0xFFFFFFFF00000000u))), shiftLo(_mm_cvtsi32_si128(32 + d.sh)),
          shiftHi(_mm_cvtsi32_si128(d.sh))
    {
    }
    // Quotients of hi − lo. Even lanes end in the low half of their 64-bit product shifted by
    // 32 + sh, odd lanes in the high half of theirs shifted by sh; all are below 256.
    __m128i operator()(const uint32_t* hi, const uint32_t* lo) const
    {
        const __m128i s = _mm_add_epi32(_mm_sub_epi32(Load4(hi), Load4(lo)), half);
        const __m128i even = _mm_srl_epi64(_mm_mul_epu32(s, m), shiftLo);
        const __m128i odd = _mm_srl_epi64(_mm_mul_epu32(_mm_srli_epi64(s, 32), m), shiftHi);
        return _mm_or_si128(even, _mm_and_si128(odd, hiMask));
    }
};

// Sixteen outputs: the even ones as words, the odd ones as words shifted into the high bytes.
void MeansSse2(const uint32_t* evens, const uint32_t* odds, size_t r, uint8_t* dst, size_t w, const AreaDivider& div)
{
    const Div4 q(div);
    size_t j = 0;
    for (; 2 * j + 16 <= w; j += 8) {
        const __m128i e = _mm_packs_epi32(q(odds + j + r, evens + j), q(odds + j + r + 4, evens + j + 4));
        const __m128i o = _mm_packs_epi32(q(evens + j + r + 1, odds + j), q(evens + j + r + 5, odds + j + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * j), _mm_or_si128(e, _mm_slli_epi16(o, 8)));
    }
    PlainMeans(evens, odds, r, dst, 2 * j, w, div);
}

// ---- AVX2 ----

#define BOX_AVX2 __attribute__((target("avx2,fma")))

BOX_AVX2 inline __m256i Load8(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
BOX_AVX2 inline void Store(uint32_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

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

BOX_AVX2 inline void PairStep(__m256i d, __m256i& carry, __m256i last, uint32_t* evens, uint32_t* odds)
{
    const __m256i odd = _mm256_srli_epi32(d, 16);
    const __m256i next = Scan8(_mm256_add_epi32(_mm256_and_si256(d, _mm256_set1_epi32(0xFFFF)), odd), carry, last);
    Store(evens + 1, next);
    Store(odds, _mm256_sub_epi32(next, odd));
}

BOX_AVX2 void Prefix16Avx2(const uint16_t* sums, size_t n, uint32_t* evens, uint32_t* odds)
{
    const __m256i last = _mm256_set1_epi32(7);
    __m256i carry = _mm256_setzero_si256();
    evens[0] = 0;
    size_t j = 0;
    for (; 2 * j + 16 <= n; j += 8)
        PairStep(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(sums + 2 * j)), carry, last, evens + j, odds + j);
    PlainPrefix(sums, 2 * j, n, uint32_t(_mm256_cvtsi256_si32(carry)), evens, odds);
}

// The row being kept travels with the loop: its loads and stores use other ports than the
// vector arithmetic, so they come almost free here.
template <bool Keep>
BOX_AVX2 inline void MovePrefix16Avx2(uint16_t* sums, const uint8_t* enter, const uint8_t* leave, size_t n,
                                      uint32_t* evens, uint32_t* odds, const uint8_t* keep, uint8_t* kept)
{
    const __m256i last = _mm256_set1_epi32(7);
    __m256i carry = _mm256_setzero_si256();
    evens[0] = 0;
    size_t j = 0;
    for (; 2 * j + 16 <= n; j += 8) {
        if (Keep)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(kept + 2 * j),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(keep + 2 * j)));
        __m256i* at = reinterpret_cast<__m256i*>(sums + 2 * j);
        const __m256i in = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(enter + 2 * j)));
        const __m256i out = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(leave + 2 * j)));
        const __m256i d = _mm256_add_epi16(_mm256_loadu_si256(at), _mm256_sub_epi16(in, out));
        _mm256_storeu_si256(at, d);
        PairStep(d, carry, last, evens + j, odds + j);
    }
    for (size_t x = 2 * j; x < n; x++) {
        if (Keep)
            kept[x] = keep[x];
        sums[x] = uint16_t(sums[x] + enter[x] - leave[x]);
    }
    PlainPrefix(sums, 2 * j, n, uint32_t(_mm256_cvtsi256_si32(carry)), evens, odds);
}

BOX_AVX2 void MovePrefix16Avx2(uint16_t* sums, const uint8_t* enter, const uint8_t* leave, size_t n,
                               uint32_t* evens, uint32_t* odds, const uint8_t* keep, uint8_t* kept)
{
    if (keep)
        MovePrefix16Avx2<true>(sums, enter, leave, n, evens, odds, keep, kept);
    else
        MovePrefix16Avx2<false>(sums, enter, leave, n, evens, odds, keep, kept);
}

// As Prefix32Sse2; the shuffles work inside 128-bit halves, and the permute puts the pairs
// back in order.
BOX_AVX2 void Prefix32Avx2(const uint32_t* sums, size_t n, uint32_t* evens, uint32_t* odds)
{
    const __m256i last = _mm256_set1_epi32(7);
    __m256i carry = _mm256_setzero_si256();
    evens[0] = 0;
    size_t j = 0;
    for (; 2 * j + 16 <= n; j += 8) {
        const __m256 a = _mm256_castsi256_ps(Load8(sums + 2 * j)), b = _mm256_castsi256_ps(Load8(sums + 2 * j + 8));
        const __m256i even = _mm256_permute4x64_epi64(
            _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))), 0xD8);
        const __m256i odd = _mm256_permute4x64_epi64(
            _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))), 0xD8);
        const __m256i next = Scan8(_mm256_add_epi32(even, odd), carry, last);
        Store(evens + j + 1, next);
        Store(odds + j, _mm256_sub_epi32(next, odd));
    }
    PlainPrefix(sums, 2 * j, n, uint32_t(_mm256_cvtsi256_si32(carry)), evens, odds);
}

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

// AreaDivider::ViaFloat on eight lanes, for the areas where it is exact.
struct DivFloat8 {
    __m256 c, l, b;
    BOX_AVX2 explicit DivFloat8(const AreaDivider& d)
        : c(_mm256_set1_ps(d.fc)), l(_mm256_set1_ps(d.fl)), b(_mm256_set1_ps(d.fb))
    {
    }
    BOX_AVX2 __m256i operator()(const uint32_t* hi, const uint32_t* lo) const
    {
        const __m256 s = _mm256_cvtepi32_ps(_mm256_sub_epi32(Load8(hi), Load8(lo)));
        return _mm256_cvttps_epi32(_mm256_fmadd_ps(s, c, _mm256_fmadd_ps(s, l, b)));
    }
};

// AreaDivider::ViaShortFloat on eight lanes.
struct DivShortFloat8 {
    __m256 c, b;
    BOX_AVX2 explicit DivShortFloat8(const AreaDivider& d) : c(_mm256_set1_ps(d.gc)), b(_mm256_set1_ps(d.gb)) {}
    BOX_AVX2 __m256i operator()(const uint32_t* hi, const uint32_t* lo) const
    {
        const __m256 s = _mm256_cvtepi32_ps(_mm256_sub_epi32(Load8(hi), Load8(lo)));
        return _mm256_cvttps_epi32(_mm256_fmadd_ps(s, c, b));
    }
};

// Thirty-two outputs as in MeansSse2; the packs work inside 128-bit halves, and the permute
// puts the quarters back in order.
template <class Div>
BOX_AVX2 inline void MeansAvx2(const Div& q, const uint32_t* evens, const uint32_t* odds, size_t r, uint8_t* dst,
                               size_t w, const AreaDivider& div)
{
    size_t j = 0;
    for (; 2 * j + 32 <= w; j += 16) {
        const __m256i e = _mm256_packs_epi32(q(odds + j + r, evens + j), q(odds + j + r + 8, evens + j + 8));
        const __m256i o = _mm256_packs_epi32(q(evens + j + r + 1, odds + j), q(evens + j + r + 9, odds + j + 8));
        const __m256i both = _mm256_or_si256(e, _mm256_slli_epi16(o, 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 2 * j), _mm256_permute4x64_epi64(both, 0xD8));
    }
    for (; 2 * j + 16 <= w; j += 8) {
        const __m256i e = _mm256_packs_epi32(q(odds + j + r, evens + j), _mm256_setzero_si256());
        const __m256i o = _mm256_packs_epi32(q(evens + j + r + 1, odds + j), _mm256_setzero_si256());
        const __m256i both = _mm256_permute4x64_epi64(_mm256_or_si256(e, _mm256_slli_epi16(o, 8)), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * j), _mm256_castsi256_si128(both));
    }
    PlainMeans(evens, odds, r, dst, 2 * j, w, div);
}

BOX_AVX2 void MeansAvx2(const uint32_t* evens, const uint32_t* odds, size_t r, uint8_t* dst, size_t w,
                        const AreaDivider& div)
{
    if (div.ShortFloatExact())
        MeansAvx2(DivShortFloat8(div), evens, odds, r, dst, w, div);
    else if (div.FloatExact())
        MeansAvx2(DivFloat8(div), evens, odds, r, dst, w, div);
    else
        MeansAvx2(Div8(div), evens, odds, r, dst, w, div);
}

// Column sums of the first rows. Read as words, a row holds lo + 256·hi for each pair of
// columns. Adding the words, and the words shifted down a byte, sums both columns of every
// pair with two additions and a shift a vector, where widening each byte to a word takes
// shuffles, which bound that loop; the low columns' sum is the difference, exact while it fits
// a word. The word sums of a pass of columns stay in place while blocks of a few rows are added
// to them, each block read as a few streams at once, and go back in column order once. (The
// SSE2 set keeps the plain loops: machines without AVX2 are few.)
constexpr size_t kStripCols = 64;   // columns a strip, two vectors
constexpr size_t kWordRows = 256;   // 256 · 255 < 2^16
constexpr size_t kBlockRows = 8;    // rows a block, read side by side
constexpr size_t kPassCols = 512;   // columns whose word sums a pass keeps
constexpr size_t kMinStripRows = 6; // fewer rows go row by row: ordering would cost more

BOX_AVX2 inline __m256i Load32(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
BOX_AVX2 inline void Store32(void* p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }

// words and highs (32 each) += the word and high-byte sums of count rows of a strip at p.
BOX_AVX2 inline void WordStrip(const uint8_t* p, ptrdiff_t step, size_t count, uint16_t* words, uint16_t* highs)
{
    __m256i w0 = Load32(words), w1 = Load32(words + 16), h0 = Load32(highs), h1 = Load32(highs + 16);
    for (; count > 0; count--, p += step) {
        const __m256i a = Load32(p), b = Load32(p + 32);
        w0 = _mm256_add_epi16(w0, a);
        h0 = _mm256_add_epi16(h0, _mm256_srli_epi16(a, 8));
        w1 = _mm256_add_epi16(w1, b);
        h1 = _mm256_add_epi16(h1, _mm256_srli_epi16(b, 8));
    }
    Store32(words, w0);
    Store32(words + 16, w1);
    Store32(highs, h0);
    Store32(highs + 16, h1);
}

// The column sums of a strip in order, from its word and high-byte sums. The unpacks work
// inside 128-bit halves, and the permutes put the quarters back in order.
BOX_AVX2 inline void WordOrder(const uint16_t* words, const uint16_t* highs, uint16_t* out)
{
    for (size_t i = 0; i < kStripCols / 2; i += 16) {
        const __m256i h = Load32(highs + i), lows = _mm256_sub_epi16(Load32(words + i), _mm256_slli_epi16(h, 8));
        const __m256i a = _mm256_unpacklo_epi16(lows, h), b = _mm256_unpackhi_epi16(lows, h);
        Store32(out + 2 * i, _mm256_permute2x128_si256(a, b, 0x20));
        Store32(out + 2 * i + 16, _mm256_permute2x128_si256(a, b, 0x31));
    }
}

// sums[x] += Σ first[i·step + x] as PlainAddRows. Columns past the last whole strip are summed
// by one more strip ending at column n, which overlaps the one before it and adds only its
// new columns.
template <class T>
BOX_AVX2 inline void AddRowsByStrips(T* sums, const uint8_t* first, ptrdiff_t step, size_t count, size_t n)
{
    if (n < kStripCols || count < kMinStripRows) {
        PlainAddRows(sums, first, step, count, n);
        return;
    }
    uint16_t words[kPassCols / 2], highs[kPassCols / 2], ordered[kPassCols];
    const size_t whole = n / kStripCols * kStripCols, last = n - kStripCols;
    for (size_t done = 0; done < count; done += kWordRows) {
        const size_t rows = std::min(count - done, kWordRows);
        const uint8_t* top = first + ptrdiff_t(done) * step;
        for (size_t x0 = 0; x0 < whole; x0 += kPassCols) {
            const size_t len = std::min(kPassCols, whole - x0);
            std::fill_n(words, len / 2, 0);
            std::fill_n(highs, len / 2, 0);
            for (size_t y = 0; y < rows; y += kBlockRows)
                for (size_t x = 0; x < len; x += kStripCols)
                    WordStrip(top + ptrdiff_t(y) * step + x0 + x, step, std::min(kBlockRows, rows - y), words + x / 2,
                              highs + x / 2);
            for (size_t x = 0; x < len; x += kStripCols)
                WordOrder(words + x / 2, highs + x / 2, ordered + x);
            for (size_t i = 0; i < len; i++)
                sums[x0 + i] = T(sums[x0 + i] + ordered[i]);
        }
        if (whole < n) {
            std::fill_n(words, kStripCols / 2, 0);
            std::fill_n(highs, kStripCols / 2, 0);
            WordStrip(top + last, step, rows, words, highs);
            WordOrder(words, highs, ordered);
            for (size_t i = whole - last; i < kStripCols; i++)
                sums[last + i] = T(sums[last + i] + ordered[i]);
        }
    }
}

BOX_AVX2 void AddRows16Avx2(uint16_t* sums, const uint8_t* first, ptrdiff_t step, size_t count, size_t n)
{
    AddRowsByStrips(sums, first, step, count, n);
}

BOX_AVX2 void AddRows32Avx2(uint32_t* sums, const uint8_t* first, ptrdiff_t step, size_t count, size_t n)
{
    AddRowsByStrips(sums, first, step, count, n);
}

BOX_AVX2 void MoveRow32Avx2(uint32_t* sums, const uint8_t* enter, const uint8_t* leave, size_t n)
{
    PlainMoveRow(sums, enter, leave, n);
}

constexpr RowKernels kSse2 = {AddRows16, AddRows32, MoveRow32,
                              Prefix16Sse2,  MovePrefix16Sse2, Prefix32Sse2, MeansSse2};
constexpr RowKernels kAvx2 = {AddRows16Avx2, AddRows32Avx2, MoveRow32Avx2,
                              Prefix16Avx2,  MovePrefix16Avx2, Prefix32Avx2, MeansAvx2};

} // namespace

const RowKernels* KernelsForX86(Isa isa)
{
    switch (isa) {
    case Isa::Sse2:
        return &kSse2;
    case Isa::Avx2:
        return IsaRuns(Isa::Avx2) && __builtin_cpu_supports("fma") ? &kAvx2 : nullptr;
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
