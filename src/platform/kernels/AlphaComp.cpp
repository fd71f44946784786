// Porter-Duff composition of premultiplied B,G,R,A rows.
//
// Each operator has a per-pixel form, the reference that also finishes the last pixels of a row,
// and a block form on whole vectors. The block form splits every 32-bit pixel into its even
// bytes (B, R) and odd bytes (G, A), each in the low half of a 16-bit lane, so that the
// products fit their lanes and nothing has to be unpacked or packed again. A block reads all
// of its pixels before it writes any, so dst may be a or b.
//
// The block form is written once over vectors of N bytes and built for SSE2 (16 bytes), AVX2
// (32) and AVX-512 (64); AlphaComp takes the widest one the machine runs. Rounded products,
// saturating byte sums, byte shuffles and permutes have single instructions (pmulhuw, paddusb,
// pshufb, vpermt2b) that the compiler does not derive from plain arithmetic, so those come from
// the intrinsics of each set. Wide vectors are kept on cache-line boundaries: the destination by
// a narrower start of the row, the sources of large images by shifting aligned reads into place.
// Rows without gaps between them are composed as one long row.
#include "platform/kernels/ImagePrims.h"
#include "platform/kernels/KernelUtil.h"
#include "platform/ThreadPool.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PRIM_COMP_X86 1
// The vector helpers are inlined into the row loop of their own target (the loops are
// `flatten`), so no call passes their vectors between targets and the compiler's note about
// that calling convention does not apply. The note comes out where templates are instantiated,
// at the end of the file, so it stays off to the end.
#pragma GCC diagnostic ignored "-Wpsabi"
#endif



namespace prim {
namespace {

struct Over {
    static PRIM_INLINE void Px(const uint8_t* a, const uint8_t* b, uint8_t* d)
    {
        const uint8_t ia = uint8_t(255 - a[3]);
        uint8_t p[4];
        for (int c = 0; c < 4; c++)
            p[c] = AddSat(a[c], Mul255(b[c], ia));
        std::memcpy(d, p, 4);
    }
};

struct In {
    static PRIM_INLINE void Px(const uint8_t* a, const uint8_t* b, uint8_t* d)
    {
        const uint8_t ab = b[3];
        uint8_t p[4];
        for (int c = 0; c < 4; c++)
            p[c] = Mul255(a[c], ab);
        std::memcpy(d, p, 4);
    }
};

struct Out {
    static PRIM_INLINE void Px(const uint8_t* a, const uint8_t* b, uint8_t* d)
    {
        const uint8_t ib = uint8_t(255 - b[3]);
        uint8_t p[4];
        for (int c = 0; c < 4; c++)
            p[c] = Mul255(a[c], ib);
        std::memcpy(d, p, 4);
    }
};

// Alpha goes through the same lane arithmetic as the colours, 255·αb/255 + 0·(255 − αa)/255 =
// αb, which keeps all four lanes alike.
constexpr uint8_t kSetA[4] = {0, 0, 0, 255}, kKeepC[4] = {255, 255, 255, 0};

struct Atop {
    static PRIM_INLINE void Px(const uint8_t* a, const uint8_t* b, uint8_t* d)
    {
        const uint8_t ab = b[3], ia = uint8_t(255 - a[3]);
        uint8_t p[4];
        for (int c = 0; c < 4; c++)
            p[c] = AddSat(Mul255(a[c] | kSetA[c], ab), Mul255(b[c] & kKeepC[c], ia));
        std::memcpy(d, p, 4);
    }
};

struct Plus {
    static PRIM_INLINE void Px(const uint8_t* a, const uint8_t* b, uint8_t* d)
    {
        uint8_t p[4];
        for (int c = 0; c < 4; c++)
            p[c] = AddSat(a[c], b[c]);
        std::memcpy(d, p, 4);
    }
};

struct Rows {
    const uint8_t *a, *b;
    uint8_t* d;
    int aStep, bStep, dStep, w, h;
};

// One row of the per-pixel form from pixel x0 on.
template <class Op>
PRIM_INLINE void PixelsFrom(const uint8_t* a, const uint8_t* b, uint8_t* d, int x0, int w)
{
    for (int x = x0; x < w; x++)
        Op::Px(a + 4 * x, b + 4 * x, d + 4 * x);
}

#ifdef PRIM_COMP_X86

// The instructions without a plain-arithmetic form, per instruction set. They are ordinary
// functions of their target, inlined into the row loops of the same target by `flatten`;
// vectors go by reference because passing them by value would depend on the caller's ABI.
struct Sse2 {
    static constexpr int kBytes = 16;
    typedef __m128i M;
    static void MulHi(__m128i& r, const __m128i& x, const __m128i& y) { r = _mm_mulhi_epu16(x, y); }
    static void AddSat(__m128i& r, const __m128i& x, const __m128i& y) { r = _mm_adds_epu8(x, y); }
    // Without a byte shuffle: alpha down to the low byte of the pixel, then copied up a lane.
    static void Alpha(__m128i& r, const __m128i& v)
    {
        const __m128i t = _mm_srli_epi32(v, 24);
        r = _mm_or_si128(t, _mm_slli_epi32(t, 16));
    }
};

// The shuffle that puts each pixel's alpha into the low bytes of both its 16-bit lanes and
// zeroes the high bytes, for one 128-bit lane (the arguments of _mm_set_epi8 go high to low).
#define ALPHA_LANES -1, 15, -1, 15, -1, 11, -1, 11, -1, 7, -1, 7, -1, 3, -1, 3

struct Avx2 {
    static constexpr int kBytes = 32;
    using Half = Sse2;
    typedef __m256i M;
    __attribute__((target("avx2"))) static void MulHi(__m256i& r, const __m256i& x, const __m256i& y)
    {
        r = _mm256_mulhi_epu16(x, y);
    }
    __attribute__((target("avx2"))) static void AddSat(__m256i& r, const __m256i& x, const __m256i& y)
    {
        r = _mm256_adds_epu8(x, y);
    }
    __attribute__((target("avx2"))) static void Alpha(__m256i& r, const __m256i& v)
    {
        r = _mm256_shuffle_epi8(v, _mm256_set_epi8(ALPHA_LANES, ALPHA_LANES));
    }
    // The odd 16-bit lanes (alpha in a vector of odd bytes) from alpha, the others from v.
    __attribute__((target("avx2"))) static void AlphaFrom(__m256i& r, const __m256i& v, const __m256i& alpha)
    {
        r = _mm256_blend_epi16(v, alpha, 0xAA);
    }
};

// Byte i of the result takes the low byte of lane i/2 of the even (i even) or odd vector.
#define MERGE_INDEX 126, 62, 124, 60, 122, 58, 120, 56, 118, 54, 116, 52, 114, 50, 112, 48, \
    110, 46, 108, 44, 106, 42, 104, 40, 102, 38, 100, 36, 98, 34, 96, 32, \
    94, 30, 92, 28, 90, 26, 88, 24, 86, 22, 84, 20, 82, 18, 80, 16, \
    78, 14, 76, 12, 74, 10, 72, 8, 70, 6, 68, 4, 66, 2, 64, 0

struct Avx512 {
    static constexpr int kBytes = 64;
    using Half = Avx2;
    typedef __m512i M;
    __attribute__((target("avx512bw"))) static void MulHi(__m512i& r, const __m512i& x, const __m512i& y)
    {
        r = _mm512_mulhi_epu16(x, y);
    }
    __attribute__((target("avx512bw"))) static void AddSat(__m512i& r, const __m512i& x, const __m512i& y)
    {
        r = _mm512_adds_epu8(x, y);
    }
    __attribute__((target("avx512bw"))) static void Alpha(__m512i& r, const __m512i& v)
    {
        r = _mm512_shuffle_epi8(v, _mm512_set_epi8(ALPHA_LANES, ALPHA_LANES, ALPHA_LANES, ALPHA_LANES));
    }
    __attribute__((target("avx512bw"))) static void AlphaFrom(__m512i& r, const __m512i& v,
                                                            const __m512i& alpha)
    {
        r = _mm512_mask_blend_epi16(__mmask32(0xAAAAAAAA), v, alpha);
    }
    // Pixels k..k+15 of two aligned vectors in a row, with idx = k..k+15 from ShiftIndex.
    __attribute__((target("avx512bw"))) static void Shift(__m512i& r, const __m512i& low, const __m512i& high,
                                                        const __m512i& idx)
    {
        r = _mm512_permutex2var_epi32(low, idx, high);
    }
    __attribute__((target("avx512bw"))) static void ShiftIndex(__m512i& r, int k)
    {
        r = _mm512_add_epi32(_mm512_set_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0),
                             _mm512_set1_epi32(k));
    }
    // One byte permute across both vectors in place of a shift and an or.
    __attribute__((target("avx512bw,avx512vbmi"))) static void Merge(__m512i& r, const __m512i& even,
                                                                      const __m512i& odd)
    {
        r = _mm512_permutex2var_epi8(even, _mm512_set_epi8(MERGE_INDEX), odd);
    }
};

// The vectors of one instruction set: the same bytes seen as 16-bit or 32-bit lanes.
template <class S>
struct Vec {
    static constexpr int N = S::kBytes;
    typedef uint16_t W __attribute__((vector_size(N)));
    typedef uint32_t D __attribute__((vector_size(N)));
    typedef typename S::M I;

    static PRIM_INLINE W Load(const uint8_t* p)
    {
        W v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static PRIM_INLINE void Store(uint8_t* p, const W& v) { std::memcpy(p, &v, sizeof v); }

    // Both 16-bit lanes of each pixel hold the pixel's alpha (the low bytes, high bytes zero).
    static PRIM_INLINE W Alpha(const W& v)
    {
        I r;
        S::Alpha(r, I(v));
        return W(r);
    }

    // x·y/255 rounded to nearest in each 16-bit lane, x and y in its low byte (the high bytes
    // zero); (t·257) >> 16 with t = x·y + 128 is the scalar Mul255.
    static PRIM_INLINE W MulEven(const W& x, const W& y)
    {
        I r;
        S::MulHi(r, I(x * y + 128), I(W{} + 257));
        return W(r);
    }
    // Every byte of x times the y of its pixel, y spread as Alpha gives it.
    static PRIM_INLINE W Mul(const W& x, const W& y)
    {
        return Merge(MulEven(x & 0xFF, y), MulEven(x >> 8, y));
    }

    // The pixels from their even and odd bytes, each in the low bytes of its lanes.
    static PRIM_INLINE W Merge(const W& even, const W& odd)
    {
        if constexpr (requires { S::Merge; }) {
            I r;
            S::Merge(r, I(even), I(odd));
            return W(r);
        } else {
            return even | odd << 8;
        }
    }

    static PRIM_INLINE W AddSat(const W& x, const W& y)
    {
        I r;
        S::AddSat(r, I(x), I(y));
        return W(r);
    }
};

template <class S>
struct OverBlock {
    using V = Vec<S>;
    static PRIM_INLINE typename V::W Do(const typename V::W& a, const typename V::W& b)
    {
        return V::AddSat(a, V::Mul(b, V::Alpha(a) ^ 0xFF));
    }
};

template <class S>
struct InBlock {
    using V = Vec<S>;
    static PRIM_INLINE typename V::W Do(const typename V::W& a, const typename V::W& b)
    {
        return V::Mul(a, V::Alpha(b));
    }
};

template <class S>
struct OutBlock {
    using V = Vec<S>;
    static PRIM_INLINE typename V::W Do(const typename V::W& a, const typename V::W& b)
    {
        return V::Mul(a, V::Alpha(b) ^ 0xFF);
    }
};

// Both products stay split until their saturated sum: the even and odd halves each add in
// their low bytes, where paddusb saturates them at 255 as the per-pixel AddSat does.
template <class S>
struct AtopBlock {
    using V = Vec<S>;
    static PRIM_INLINE typename V::W Do(const typename V::W& a, const typename V::W& b)
    {
        typedef typename V::W W;
        typedef typename V::D D;
        const W ab = V::Alpha(b), ia = V::Alpha(a) ^ 0xFF;
        const W even = V::AddSat(V::MulEven(a & 0xFF, ab), V::MulEven(b & 0xFF, ia));
        W odd;
        if constexpr (requires { S::AlphaFrom; }) {
            // The sum's alpha lanes are replaced by αb, which is what they come to anyway.
            typename V::I r;
            S::AlphaFrom(r, typename V::I(V::AddSat(V::MulEven(a >> 8, ab), V::MulEven(b >> 8, ia))),
                         typename V::I(ab));
            odd = W(r);
        } else {
            const W aOdd = W(D(a >> 8) | 0xFF0000), bOdd = W(D(b >> 8) & 0xFF);
            odd = V::AddSat(V::MulEven(aOdd, ab), V::MulEven(bOdd, ia));
        }
        return V::Merge(even, odd);
    }
};

template <class S>
struct PlusBlock {
    using V = Vec<S>;
    static PRIM_INLINE typename V::W Do(const typename V::W& a, const typename V::W& b)
    {
        return V::AddSat(a, b);
    }
};

template <class Op, class S> struct BlockOf;
template <class S> struct BlockOf<Over, S> { using T = OverBlock<S>; };
template <class S> struct BlockOf<In, S> { using T = InBlock<S>; };
template <class S> struct BlockOf<Out, S> { using T = OutBlock<S>; };
template <class S> struct BlockOf<Atop, S> { using T = AtopBlock<S>; };
template <class S> struct BlockOf<Plus, S> { using T = PlusBlock<S>; };

// Whole vectors of S, then whole 16-byte vectors, then single pixels.
// One vector of S at pixel x.
template <class Op, class S>
PRIM_INLINE void CompBlock(const uint8_t* a, const uint8_t* b, uint8_t* d, int x)
{
    using V = Vec<S>;
    V::Store(d + 4 * x, BlockOf<Op, S>::T::Do(V::Load(a + 4 * x), V::Load(b + 4 * x)));
}

// Fewer pixels x0..x1 than a vector of S holds: at most one vector of each narrower width, then
// single pixels.
template <class Op, class S>
PRIM_INLINE void CompNarrow(const uint8_t* a, const uint8_t* b, uint8_t* d, int x0, int x1)
{
    if constexpr (S::kBytes > 16) {
        using H = typename S::Half;
        if (x1 - x0 >= H::kBytes / 4) {
            CompBlock<Op, H>(a, b, d, x0);
            x0 += H::kBytes / 4;
        }
        CompNarrow<Op, H>(a, b, d, x0, x1);
    } else {
        PixelsFrom<Op>(a, b, d, x0, x1);
    }
}

// A source k pixels (0 < k < 16) past the destination's alignment, read as aligned vectors that
// a permute shifts into place: wide loads that straddle cache lines are slow too.
template <class S, bool kShifted>
struct Source {
    using V = Vec<S>;
    const uint8_t* p;
    int k = 0;
    typename V::I idx;

    PRIM_INLINE Source(const uint8_t* p_, int k_) : p(p_)
    {
        if constexpr (kShifted) {
            k = k_;
            S::ShiftIndex(idx, k);
        }
    }
    // Pixel x on, in order along the row: the upper aligned vector becomes the next lower one.
    typename V::I low;
    PRIM_INLINE void Start(int x)
    {
        if constexpr (kShifted)
            low = typename V::I(V::Load(p + 4 * (x - k)));
    }
    PRIM_INLINE typename V::W Next(int x)
    {
        if constexpr (kShifted) {
            const typename V::I high = typename V::I(V::Load(p + 4 * (x - k) + V::N));
            typename V::I r;
            S::Shift(r, low, high, idx);
            low = high;
            return typename V::W(r);
        } else {
            return V::Load(p + 4 * x);
        }
    }
    // The aligned vectors of pixel x lie inside the row's w pixels.
    PRIM_INLINE bool Inside(int x, int w) const { return !kShifted || (x >= k && x - k + 2 * V::N / 4 <= w); }
};

// Whole vectors from pixel x while more(x) holds; returns the pixel after them. Each vector's
// sources are read before the vector ahead of it is stored: a read that came after a pending
// store to an address equal in its low 12 bits (a source a few bytes below the destination in
// its page) would wait for that store.
template <class Op, class S, class SrcA, class SrcB, class More>
PRIM_INLINE int CompPipelined(SrcA& sa, SrcB& sb, uint8_t* d, int x, More more)
{
    using V = Vec<S>;
    using Blk = typename BlockOf<Op, S>::T;
    constexpr int kPx = V::N / 4;
    if (!more(x))
        return x;
    typename V::W va = sa.Next(x), vb = sb.Next(x);
    for (; more(x + kPx); x += kPx) {
        const typename V::W na = sa.Next(x + kPx), nb = sb.Next(x + kPx);
        V::Store(d + 4 * x, Blk::Do(va, vb));
        va = na, vb = nb;
    }
    V::Store(d + 4 * x, Blk::Do(va, vb));
    return x + kPx;
}

// Whole vectors from pixel x, d + 4x aligned, as far as the aligned reads of both sources stay
// inside the row; returns the pixel after them. The first may come too early for them.
template <class Op, class S, bool kShiftA, bool kShiftB>
PRIM_INLINE int CompShiftedAs(const uint8_t* a, const uint8_t* b, uint8_t* d, int x, int w, int ka, int kb)
{
    using V = Vec<S>;
    constexpr int kPx = V::N / 4;
    Source<S, kShiftA> sa(a, ka);
    Source<S, kShiftB> sb(b, kb);
    if (x + kPx <= w && !(sa.Inside(x, w) && sb.Inside(x, w))) {
        CompBlock<Op, S>(a, b, d, x);
        x += kPx;
    }
    if (!(sa.Inside(x, w) && sb.Inside(x, w)))
        return x;
    sa.Start(x);
    sb.Start(x);
    return CompPipelined<Op, S>(sa, sb, d, x, [&](int x1) { return sa.Inside(x1, w) && sb.Inside(x1, w); });
}

template <class Op, class S>
PRIM_INLINE int CompShifted(const uint8_t* a, const uint8_t* b, uint8_t* d, int x, int w)
{
    const unsigned ra = unsigned(uintptr_t(a) - uintptr_t(d)) % S::kBytes;
    const unsigned rb = unsigned(uintptr_t(b) - uintptr_t(d)) % S::kBytes;
    if ((ra | rb) % 4 != 0 || !(ra | rb))
        return x;
    const int ka = int(ra / 4), kb = int(rb / 4);
    if (ka && kb)
        return CompShiftedAs<Op, S, true, true>(a, b, d, x, w, ka, kb);
    if (ka)
        return CompShiftedAs<Op, S, true, false>(a, b, d, x, w, ka, kb);
    return CompShiftedAs<Op, S, false, true>(a, b, d, x, w, ka, kb);
}

// Whole vectors of S in the middle of the row. Wide stores that straddle cache lines are slow,
// so the pixels up to the first aligned destination go on their own.
template <class Op, class S>
inline void CompRow(const uint8_t* a, const uint8_t* b, uint8_t* d, int w, bool streaming)
{
    constexpr int kPx = S::kBytes / 4;
    int x = 0;
    if constexpr (kPx > 4) {
        const unsigned skew = unsigned(uintptr_t(d) % S::kBytes);
        if (skew % 4 == 0) {
            if (skew) {
                x = std::min(w, int(S::kBytes - skew) / 4);
                CompNarrow<Op, S>(a, b, d, 0, x);
            }
            if constexpr (requires { S::Shift; })
                if (streaming)
                    x = CompShifted<Op, S>(a, b, d, x, w);
        }
    }
    Source<S, false> sa(a, 0), sb(b, 0);
    x = CompPipelined<Op, S>(sa, sb, d, x, [&](int x1) { return x1 + kPx <= w; });
    CompNarrow<Op, S>(a, b, d, x, w);
}

// Images from about half a megabyte on do not stay in the core's own cache between calls and
// stream from the shared cache or memory, where a read split across two cache lines costs a
// second line; there the shifted reads pay. In the core's cache the split read costs less than
// the permute.
constexpr int64_t kStreamPixels = int64_t(1) << 17;

template <class Op, class S>
inline void CompRows(const Rows& r)
{
    const bool streaming = int64_t(r.w) * r.h >= kStreamPixels;
    for (int y = 0; y < r.h; y++)
        CompRow<Op, S>(r.a + intptr_t(y) * r.aStep, r.b + intptr_t(y) * r.bStep,
                       r.d + intptr_t(y) * r.dStep, r.w, streaming);
}

template <class Op>
__attribute__((flatten)) void RowsSse2(const Rows& r) { CompRows<Op, Sse2>(r); }
template <class Op>
__attribute__((flatten, target("avx2"))) void RowsAvx2(const Rows& r) { CompRows<Op, Avx2>(r); }
template <class Op>
__attribute__((flatten, target("avx512bw,avx512vbmi"))) void RowsAvx512(const Rows& r)
{
    CompRows<Op, Avx512>(r);
}

#endif // PRIM_COMP_X86

template <class Op>
void RowsScalar(const Rows& r)
{
    for (int y = 0; y < r.h; y++)
        PixelsFrom<Op>(r.a + intptr_t(y) * r.aStep, r.b + intptr_t(y) * r.bStep,
                       r.d + intptr_t(y) * r.dStep, 0, r.w);
}

template <class Op>
void RunRows(Isa isa, const Rows& r)
{
    switch (isa) {
#ifdef PRIM_COMP_X86
    case Isa::Avx512: RowsAvx512<Op>(r); return;
    case Isa::Avx2: RowsAvx2<Op>(r); return;
    case Isa::Sse2: RowsSse2<Op>(r); return;
#endif
    default: RowsScalar<Op>(r); return;
    }
}

// One piece of rows on one thread. Rows without gaps between them are one long row: the ends
// of a row, which cost more per pixel than its middle, then come once per piece.
void CompPiece(Isa isa, Rows rows, AlphaOp op)
{
    if (rows.h > 1 && rows.aStep == 4 * rows.w && rows.bStep == rows.aStep && rows.dStep == rows.aStep &&
        int64_t(rows.w) * rows.h <= INT32_MAX)
        rows.w = rows.w * rows.h, rows.h = 1;
    switch (op) {
    case AlphaOver: RunRows<Over>(isa, rows); break;
    case AlphaIn: RunRows<In>(isa, rows); break;
    case AlphaOut: RunRows<Out>(isa, rows); break;
    case AlphaAtop: RunRows<Atop>(isa, rows); break;
    default: RunRows<Plus>(isa, rows); break;
    }
}

} // namespace

int AlphaCompOn(Isa isa, const uint8_t* a, int aStep, const uint8_t* b, int bStep, uint8_t* dst,
                int dstStep, int w, int h, AlphaOp op)
{
    for (auto [p, step] : {std::pair<const void*, int>{a, aStep}, {b, bStep}, {dst, dstStep}})
        if (int s = CheckImage(p, step, w, h))
            return s;
    if (!IsaRuns(isa))
        return kErrArg;
    if (op < AlphaOver || op > AlphaPlus)
        return kErrArg;
    ParallelRows(h, w, [&](int y0, int y1) {
        CompPiece(isa, {a + intptr_t(y0) * aStep, b + intptr_t(y0) * bStep, dst + intptr_t(y0) * dstStep, aStep, bStep,
                        dstStep, w, y1 - y0}, op);
    });
    return kOk;
}

int AlphaComp(const uint8_t* a, int aStep, const uint8_t* b, int bStep, uint8_t* dst,
              int dstStep, int w, int h, AlphaOp op)
{
    static const Isa best = BestIsa();
    return AlphaCompOn(best, a, aStep, b, bStep, dst, dstStep, w, h, op);
}

} // namespace prim
