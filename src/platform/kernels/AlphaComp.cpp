// Porter-Duff composition of premultiplied B,G,R,A rows. Each operator is a separate row loop
// with the alpha of a pixel read before any byte of it is written, so dst may be a or b.
#include "platform/kernels/ImagePrims.h"
#include "platform/kernels/KernelUtil.h"

#include <initializer_list>
#include <utility>

namespace prim {
namespace {

void OverRow(const uint8_t* a, const uint8_t* b, uint8_t* d, int w)
{
    for (int x = 0; x < w; x++, a += 4, b += 4, d += 4) {
        unsigned ia = 255 - a[3];
        uint8_t p0 = Sat255(a[0] + Mul255(b[0], ia)), p1 = Sat255(a[1] + Mul255(b[1], ia));
        uint8_t p2 = Sat255(a[2] + Mul255(b[2], ia)), p3 = Sat255(a[3] + Mul255(b[3], ia));
        d[0] = p0, d[1] = p1, d[2] = p2, d[3] = p3;
    }
}

void InRow(const uint8_t* a, const uint8_t* b, uint8_t* d, int w)
{
    for (int x = 0; x < w; x++, a += 4, b += 4, d += 4) {
        unsigned ab = b[3];
        uint8_t p0 = Mul255(a[0], ab), p1 = Mul255(a[1], ab), p2 = Mul255(a[2], ab),
                p3 = Mul255(a[3], ab);
        d[0] = p0, d[1] = p1, d[2] = p2, d[3] = p3;
    }
}

void OutRow(const uint8_t* a, const uint8_t* b, uint8_t* d, int w)
{
    for (int x = 0; x < w; x++, a += 4, b += 4, d += 4) {
        unsigned ib = 255 - b[3];
        uint8_t p0 = Mul255(a[0], ib), p1 = Mul255(a[1], ib), p2 = Mul255(a[2], ib),
                p3 = Mul255(a[3], ib);
        d[0] = p0, d[1] = p1, d[2] = p2, d[3] = p3;
    }
}

void AtopRow(const uint8_t* a, const uint8_t* b, uint8_t* d, int w)
{
    for (int x = 0; x < w; x++, a += 4, b += 4, d += 4) {
        unsigned ab = b[3], ia = 255 - a[3];
        uint8_t p0 = Sat255(Mul255(a[0], ab) + Mul255(b[0], ia));
        uint8_t p1 = Sat255(Mul255(a[1], ab) + Mul255(b[1], ia));
        uint8_t p2 = Sat255(Mul255(a[2], ab) + Mul255(b[2], ia));
        d[0] = p0, d[1] = p1, d[2] = p2, d[3] = uint8_t(ab);
    }
}

void PlusRow(const uint8_t* a, const uint8_t* b, uint8_t* d, int w)
{
    for (int i = 0; i < 4 * w; i++)
        d[i] = Sat255(unsigned(a[i]) + b[i]);
}

} // namespace

int AlphaComp(const uint8_t* a, int aStep, const uint8_t* b, int bStep, uint8_t* dst,
              int dstStep, int w, int h, AlphaOp op)
{
    for (auto [p, step] : {std::pair<const void*, int>{a, aStep}, {b, bStep}, {dst, dstStep}})
        if (int s = CheckImage(p, step, w, h))
            return s;
    void (*row)(const uint8_t*, const uint8_t*, uint8_t*, int);
    switch (op) {
    case AlphaOver: row = OverRow; break;
    case AlphaIn: row = InRow; break;
    case AlphaOut: row = OutRow; break;
    case AlphaAtop: row = AtopRow; break;
    case AlphaPlus: row = PlusRow; break;
    default: return kErrArg;
    }
    for (int y = 0; y < h; y++)
        row(a + intptr_t(y) * aStep, b + intptr_t(y) * bStep, dst + intptr_t(y) * dstStep, w);
    return kOk;
}

} // namespace prim
