// Porter-Duff composition of premultiplied B,G,R,A rows. Each operator is a per-pixel function
// that reads a whole pixel before writing it, so dst may be a or b. The row loop is compiled
// separately for dst = a and dst = b, where the compiler then knows the store hits the pixel
// just read and vectorises without an overlap test (which would fail for the in-place call).
#include "platform/kernels/ImagePrims.h"
#include "platform/kernels/KernelUtil.h"

#include <cstring>
#include <initializer_list>
#include <utility>

namespace prim {
namespace {

struct Over {
    static PRIM_INLINE void Px(const uint8_t* a, const uint8_t* b, uint8_t* d)
    {
        const uint8_t ia = uint8_t(255 - a[3]);
        uint8_t p[4];
        for (int c = 0; c < 4; c++)
            p[c] = AddSat(a[c], Mul255(b[c], ia));
        for (int c = 0; c < 4; c++)
            d[c] = p[c];
    }
};

struct In {
    static PRIM_INLINE void Px(const uint8_t* a, const uint8_t* b, uint8_t* d)
    {
        const uint8_t ab = b[3];
        uint8_t p[4];
        for (int c = 0; c < 4; c++)
            p[c] = Mul255(a[c], ab);
        for (int c = 0; c < 4; c++)
            d[c] = p[c];
    }
};

struct Out {
    static PRIM_INLINE void Px(const uint8_t* a, const uint8_t* b, uint8_t* d)
    {
        const uint8_t ib = uint8_t(255 - b[3]);
        uint8_t p[4];
        for (int c = 0; c < 4; c++)
            p[c] = Mul255(a[c], ib);
        for (int c = 0; c < 4; c++)
            d[c] = p[c];
    }
};

struct Rows {
    const uint8_t *a, *b;
    uint8_t* d;
    int aStep, bStep, dStep, w, h;
};

// The fields are copied to locals: byte stores may alias anything the compiler cannot see.
template <class Op>
PRIM_INLINE void CompRows(const Rows& r)
{
    const int w = r.w, h = r.h;
    for (int y = 0; y < h; y++) {
        const uint8_t* a = r.a + intptr_t(y) * r.aStep;
        const uint8_t* b = r.b + intptr_t(y) * r.bStep;
        uint8_t* d = r.d + intptr_t(y) * r.dStep;
        int x0 = 0;
        if constexpr (requires { Op::kBlock; })
            for (; x0 + Op::kBlock <= w; x0 += Op::kBlock)
                Op::Block(a + 4 * x0, b + 4 * x0, d + 4 * x0);
        if (d == a) {
            for (int x = x0; x < w; x++)
                Op::Px(d + 4 * x, b + 4 * x, d + 4 * x);
        } else if (d == b) {
            for (int x = x0; x < w; x++)
                Op::Px(a + 4 * x, d + 4 * x, d + 4 * x);
        } else {
            for (int x = x0; x < w; x++)
                Op::Px(a + 4 * x, b + 4 * x, d + 4 * x);
        }
    }
}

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
        for (int c = 0; c < 4; c++)
            d[c] = p[c];
    }
};

// Atop needs both alphas spread over their pixels' lanes, which the vectoriser does not find on
// its own: eight pixels at a time in 16-bit lanes, the per-pixel function for the rest.
typedef uint8_t V8 __attribute__((vector_size(32)));
typedef uint16_t V16 __attribute__((vector_size(64)));

// Vectors go by reference: passing them by value would depend on the target's ABI.
PRIM_INLINE void SpreadAlpha(const V16& v, V16& out)
{
    out = __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15,
                                  19, 19, 19, 19, 23, 23, 23, 23, 27, 27, 27, 27, 31, 31, 31, 31);
}

// x·y/255 rounded to nearest in each 16-bit lane, as the scalar Mul255.
PRIM_INLINE void Mul255(const V16& x, const V16& y, V16& out)
{
    const V16 t = x * y + 128;
    out = (t + (t >> 8)) >> 8;
}

struct AtopBlocks : Atop {
    static constexpr int kBlock = 8;
    static PRIM_INLINE void Block(const uint8_t* pa, const uint8_t* pb, uint8_t* pd);
};

PRIM_INLINE void AtopBlocks::Block(const uint8_t* pa, const uint8_t* pb, uint8_t* pd)
{
    V8 a, b;
    std::memcpy(&a, pa, sizeof a);
    std::memcpy(&b, pb, sizeof b);
    const V16 wa = __builtin_convertvector(a, V16), wb = __builtin_convertvector(b, V16);
    V16 ab, ia, x, y;
    SpreadAlpha(wb, ab);
    SpreadAlpha(wa, ia);
    ia = 255 - ia;
    const V16 setA = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255,
                      0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    Mul255(wa | setA, ab, x);
    Mul255(wb & ~setA, ia, y);
    x += y;
    x = x > 255 ? V16{} + 255 : x;
    const V8 d = __builtin_convertvector(x, V8);
    std::memcpy(pd, &d, sizeof d);
}

struct Plus {
    static PRIM_INLINE void Px(const uint8_t* a, const uint8_t* b, uint8_t* d)
    {
        uint8_t p[4];
        for (int c = 0; c < 4; c++)
            p[c] = AddSat(a[c], b[c]);
        for (int c = 0; c < 4; c++)
            d[c] = p[c];
    }
};

PRIM_MULTIVERSION void OverRows(const Rows& r) { CompRows<Over>(r); }
PRIM_MULTIVERSION void InRows(const Rows& r) { CompRows<In>(r); }
PRIM_MULTIVERSION void OutRows(const Rows& r) { CompRows<Out>(r); }
PRIM_MULTIVERSION void AtopRows(const Rows& r) { CompRows<AtopBlocks>(r); }
PRIM_MULTIVERSION void PlusRows(const Rows& r) { CompRows<Plus>(r); }

} // namespace

int AlphaComp(const uint8_t* a, int aStep, const uint8_t* b, int bStep, uint8_t* dst,
              int dstStep, int w, int h, AlphaOp op)
{
    for (auto [p, step] : {std::pair<const void*, int>{a, aStep}, {b, bStep}, {dst, dstStep}})
        if (int s = CheckImage(p, step, w, h))
            return s;
    const Rows rows{a, b, dst, aStep, bStep, dstStep, w, h};
    switch (op) {
    case AlphaOver: OverRows(rows); break;
    case AlphaIn: InRows(rows); break;
    case AlphaOut: OutRows(rows); break;
    case AlphaAtop: AtopRows(rows); break;
    case AlphaPlus: PlusRows(rows); break;
    default: return kErrArg;
    }
    return kOk;
}

} // namespace prim
