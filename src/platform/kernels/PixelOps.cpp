// Per-pixel colour operations: colour twist and premultiplication.
//
// Both run over a row in blocks of 16 pixels held in vector lanes and finish it with the
// per-pixel function, which alone is the scalar path. The two do the same arithmetic in the
// same order, so a pixel gets the same bits whichever path computed it.
//
// The block loops are plain vector code, built once per instruction set (the baseline's SSE2,
// AVX2 and AVX-512); they are short chains of independent lane operations, so each wider set
// runs them about twice as fast again. ColorTwist and Premultiply take the widest set the
// machine runs.
#include "platform/kernels/ImagePrims.h"
#include "platform/kernels/KernelUtil.h"
#include "platform/ThreadPool.h"

#include <bit>
#include <cstring>

// The twist must round every product and every sum to single precision as the per-pixel
// function does; the AVX-512 sets allow fused multiply-add, which GCC contracts a·b + c to by
// default, so contraction is off for every twist row.
#if defined(__clang__)
#pragma clang fp contract(off)
#define PIXEL_NO_CONTRACT
#elif defined(__GNUC__)
#define PIXEL_NO_CONTRACT __attribute__((optimize("fp-contract=off")))
#else
#define PIXEL_NO_CONTRACT
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define PIXEL_X86 1
#endif

namespace prim {
namespace {

constexpr int kBlock = 16;
// The blocks take the bytes of a pixel as the low to high bytes of its 32-bit lane.
constexpr bool kBlocks = std::endian::native == std::endian::little;

// One block: 16 pixels as 32-bit lanes, or their channels in pairs as 16-bit lanes.
typedef uint16_t U16v __attribute__((vector_size(4 * kBlock)));
typedef uint32_t U32v __attribute__((vector_size(4 * kBlock)));
typedef int32_t I32v __attribute__((vector_size(4 * kBlock)));
typedef float F32v __attribute__((vector_size(4 * kBlock)));

// Vectors go through memcpy: rows need not be aligned, and reading one vector type's bits as
// another's stays within the rules. Out parameters, as passing vectors by value would depend on
// the target's ABI.
template <class To, class From>
PRIM_INLINE void Bits(const From& v, To& out)
{
    static_assert(sizeof(To) == sizeof(From));
    std::memcpy(&out, &v, sizeof out);
}

// Adds the half, clamps to 0..255.5 and truncates: rounded half up and saturated. The clamp
// comes before the conversion so that it never overflows. It works on the bits of the float:
// those of a non-negative float, read as a signed integer, sort in its numeric order, and a
// negative float (or -0) reads negative, so the clamp is an integer max and min, where float
// selects would need compares and blends in vector code. The per-pixel and the vector form
// are the same steps, so they agree on every input, infinities and NaN included.
constexpr int32_t kTopBits = std::bit_cast<int32_t>(255.5f);

inline uint8_t RoundSat(float s)
{
    int32_t b = std::bit_cast<int32_t>(s + 0.5f);
    b = b > 0 ? b : 0;
    b = kTopBits < b ? kTopBits : b;
    return uint8_t(int(std::bit_cast<float>(b)));
}

PRIM_INLINE void RoundSat(const F32v& s, I32v& out)
{
    I32v b;
    Bits(s + 0.5f, b);
    b = b > 0 ? b : 0;
    b = kTopBits < b ? kTopBits : b;
    F32v v;
    Bits(b, v);
    out = __builtin_convertvector(v, I32v);
}

struct Twist {
    float m[3][4];

    // Sums in the order ((m0·c0 + m1·c1) + m2·c2) + m3, as the block does.
    PRIM_INLINE void Px(const uint8_t* s, uint8_t* d) const
    {
        const float c0 = s[0], c1 = s[1], c2 = s[2];
        const uint8_t alpha = s[3];
        uint8_t q[3];
        for (int i = 0; i < 3; i++)
            q[i] = RoundSat(m[i][0] * c0 + m[i][1] * c1 + m[i][2] * c2 + m[i][3]);
        d[0] = q[0];
        d[1] = q[1];
        d[2] = q[2];
        d[3] = alpha;
    }

    // Each channel is masked out of the 32-bit pixels into its own float vector (planar B, G,
    // R); the results are shifted back into place beside the untouched alpha. The whole block
    // is read before it is written, so s may equal d.
    PRIM_INLINE void Block(const uint8_t* s, uint8_t* d) const
    {
        U32v p;
        std::memcpy(&p, s, sizeof p);
        const F32v c0 = __builtin_convertvector(I32v(p & 0xFF), F32v);
        const F32v c1 = __builtin_convertvector(I32v((p >> 8) & 0xFF), F32v);
        const F32v c2 = __builtin_convertvector(I32v((p >> 16) & 0xFF), F32v);
        U32v out = p & 0xFF000000u;
        for (int i = 0; i < 3; i++) {
            I32v q;
            RoundSat(m[i][0] * c0 + m[i][1] * c1 + m[i][2] * c2 + m[i][3], q);
            out |= U32v(q) << (8 * i);
        }
        std::memcpy(d, &out, sizeof out);
    }
};

// The matrix is copied to a local: byte stores may alias anything the compiler cannot see.
template <bool kUseBlocks>
PRIM_INLINE void TwistPixels(const uint8_t* s, uint8_t* d, int w, const Twist& t)
{
    const Twist k = t;
    int x = 0;
    for (; kUseBlocks && kBlocks && x + kBlock <= w; x += kBlock)
        k.Block(s + 4 * x, d + 4 * x);
    for (; x < w; x++)
        k.Px(s + 4 * x, d + 4 * x);
}

typedef void TwistRow(const uint8_t* s, uint8_t* d, int w, const Twist& t);

PIXEL_NO_CONTRACT void TwistRowScalar(const uint8_t* s, uint8_t* d, int w, const Twist& t)
{
    TwistPixels<false>(s, d, w, t);
}

#ifdef PIXEL_X86
PIXEL_NO_CONTRACT void TwistRowSse2(const uint8_t* s, uint8_t* d, int w, const Twist& t)
{
    TwistPixels<true>(s, d, w, t);
}
__attribute__((target("avx2"))) PIXEL_NO_CONTRACT void TwistRowAvx2(const uint8_t* s, uint8_t* d, int w,
                                                                     const Twist& t)
{
    TwistPixels<true>(s, d, w, t);
}
__attribute__((target("avx512f"))) PIXEL_NO_CONTRACT void TwistRowAvx512(const uint8_t* s, uint8_t* d, int w,
                                                                         const Twist& t)
{
    TwistPixels<true>(s, d, w, t);
}
#endif

TwistRow* TwistRowFor(Isa isa)
{
    switch (isa) {
#ifdef PIXEL_X86
    case Isa::Avx512: return TwistRowAvx512;
    case Isa::Avx2: return TwistRowAvx2;
    case Isa::Sse2: return TwistRowSse2;
#endif
    default: return TwistRowScalar;
    }
}

// Alpha is computed as 255·A/255 = A, so all four channels do the same arithmetic.
PRIM_INLINE void PremulPx(uint8_t* p)
{
    static constexpr uint8_t kSetA[4] = {0, 0, 0, 255};
    const uint8_t alpha = p[3];
    uint8_t q[4];
    for (int c = 0; c < 4; c++)
        q[c] = Mul255(p[c] | kSetA[c], alpha);
    for (int c = 0; c < 4; c++)
        p[c] = q[c];
}

// x·y/255 rounded to nearest in each 16-bit lane, as the scalar Mul255.
PRIM_INLINE void Mul255(const U16v& x, const U16v& y, U16v& out)
{
    const U16v t = x * y + 128;
    out = (t + (t >> 8)) >> 8;
}

// The pixels as 16-bit lanes without widening: the even bytes (B, R) are masked, the odd bytes
// (G, A) shifted down, so every lane holds one channel under a free high byte. Alpha is spread
// over both lanes of its pixel with 32-bit shifts, which every target does in one or two
// instructions (a lane shuffle would not be), and the alpha lane of the odd half is set to
// 255 so that it comes out as A.
PRIM_INLINE void PremulBlock(uint8_t* p)
{
    U32v px;
    std::memcpy(&px, p, sizeof px);
    const U32v a = px >> 24;
    U16v alpha, v, setA;
    Bits(a | (a << 16), alpha);
    Bits(px, v);
    Bits(U32v{} + 0x00FF0000u, setA);
    U16v lo, hi;
    Mul255(v & 0xFF, alpha, lo);
    Mul255((v >> 8) | setA, alpha, hi);
    const U16v out = lo | (hi << 8);
    std::memcpy(p, &out, sizeof out);
}

template <bool kUseBlocks>
PRIM_INLINE void PremulPixels(uint8_t* p, int w)
{
    int x = 0;
    for (; kUseBlocks && kBlocks && x + kBlock <= w; x += kBlock)
        PremulBlock(p + 4 * x);
    for (; x < w; x++)
        PremulPx(p + 4 * x);
}

typedef void PremulRow(uint8_t* p, int w);

void PremulRowScalar(uint8_t* p, int w) { PremulPixels<false>(p, w); }

#ifdef PIXEL_X86
void PremulRowSse2(uint8_t* p, int w) { PremulPixels<true>(p, w); }
__attribute__((target("avx2"))) void PremulRowAvx2(uint8_t* p, int w) { PremulPixels<true>(p, w); }
// 16-bit lanes of 512-bit vectors need BW.
__attribute__((target("avx512bw"))) void PremulRowAvx512(uint8_t* p, int w) { PremulPixels<true>(p, w); }
#endif

PremulRow* PremulRowFor(Isa isa)
{
    switch (isa) {
#ifdef PIXEL_X86
    case Isa::Avx512: return PremulRowAvx512;
    case Isa::Avx2: return PremulRowAvx2;
    case Isa::Sse2: return PremulRowSse2;
#endif
    default: return PremulRowScalar;
    }
}

} // namespace

int ColorTwistOn(Isa isa, const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int w, int h,
                 const float m[3][4])
{
    if (!m)
        return kErrNull;
    if (int s = CheckImage(src, srcStep, w, h))
        return s;
    if (int s = CheckImage(dst, dstStep, w, h))
        return s;
    if (!IsaRuns(isa))
        return kErrArg;
    Twist t;
    std::memcpy(t.m, m, sizeof t.m);
    TwistRow* row = TwistRowFor(isa);
    ParallelRows(h, w, [&](int y0, int y1) {
        for (int y = y0; y < y1; y++)
            row(src + intptr_t(y) * srcStep, dst + intptr_t(y) * dstStep, w, t);
    });
    return kOk;
}

int ColorTwist(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int w, int h,
               const float m[3][4])
{
    static const Isa best = BestIsa();
    return ColorTwistOn(best, src, srcStep, dst, dstStep, w, h, m);
}

int PremultiplyOn(Isa isa, uint8_t* buf, int step, int w, int h)
{
    if (int s = CheckImage(buf, step, w, h))
        return s;
    if (!IsaRuns(isa))
        return kErrArg;
    PremulRow* row = PremulRowFor(isa);
    ParallelRows(h, w, [&](int y0, int y1) {
        for (int y = y0; y < y1; y++)
            row(buf + intptr_t(y) * step, w);
    });
    return kOk;
}

int Premultiply(uint8_t* buf, int step, int w, int h)
{
    static const Isa best = BestIsa();
    return PremultiplyOn(best, buf, step, w, h);
}

} // namespace prim
