// Per-pixel colour operations: colour twist and premultiplication.
#include "platform/kernels/ImagePrims.h"
#include "platform/kernels/KernelUtil.h"

namespace prim {
namespace {

// Rounds half up and saturates; the clamp comes first so the conversion never overflows.
inline uint8_t RoundSat(float v)
{
    v = v < 0.f ? 0.f : (v > 255.f ? 255.f : v);
    return uint8_t(int(v + 0.5f));
}

struct Twist {
    float m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23;

    PRIM_INLINE void Px(const uint8_t* s, uint8_t* d) const
    {
        const float c0 = s[0], c1 = s[1], c2 = s[2];
        const uint8_t alpha = s[3];
        d[0] = RoundSat(m00 * c0 + m01 * c1 + m02 * c2 + m03);
        d[1] = RoundSat(m10 * c0 + m11 * c1 + m12 * c2 + m13);
        d[2] = RoundSat(m20 * c0 + m21 * c1 + m22 * c2 + m23);
        d[3] = alpha;
    }
};

// In place gets its own loop: the overlap test of the general one fails when s == d.
PRIM_MULTIVERSION void TwistRow(const uint8_t* s, uint8_t* d, int w, const Twist& t)
{
    const Twist k = t;
    if (s == d) {
        for (int x = 0; x < w; x++)
            k.Px(d + 4 * x, d + 4 * x);
    } else {
        for (int x = 0; x < w; x++)
            k.Px(s + 4 * x, d + 4 * x);
    }
}

PRIM_MULTIVERSION void PremulRow(uint8_t* p, int w)
{
    // Alpha is computed as 255·A/255 = A, so all four lanes do the same arithmetic.
    static constexpr uint8_t kSetA[4] = {0, 0, 0, 255};
    for (int x = 0; x < w; x++, p += 4) {
        const uint8_t alpha = p[3];
        uint8_t q[4];
        for (int c = 0; c < 4; c++)
            q[c] = Mul255(p[c] | kSetA[c], alpha);
        for (int c = 0; c < 4; c++)
            p[c] = q[c];
    }
}

} // namespace

int ColorTwist(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int w, int h,
               const float m[3][4])
{
    if (!m)
        return kErrNull;
    if (int s = CheckImage(src, srcStep, w, h))
        return s;
    if (int s = CheckImage(dst, dstStep, w, h))
        return s;
    const Twist t{m[0][0], m[0][1], m[0][2], m[0][3], m[1][0], m[1][1],
                  m[1][2], m[1][3], m[2][0], m[2][1], m[2][2], m[2][3]};
    for (int y = 0; y < h; y++)
        TwistRow(src + intptr_t(y) * srcStep, dst + intptr_t(y) * dstStep, w, t);
    return kOk;
}

int Premultiply(uint8_t* buf, int step, int w, int h)
{
    if (int s = CheckImage(buf, step, w, h))
        return s;
    for (int y = 0; y < h; y++)
        PremulRow(buf + intptr_t(y) * step, w);
    return kOk;
}

} // namespace prim
