// Affine warp with cubic (Catmull-Rom) interpolation. Each destination pixel centre is mapped
// back into the source by the inverse of the placement; source pixel i covers [i - 0.5, i + 0.5),
// so a destination pixel is written only when its centre maps into [-0.5, sw - 0.5) x
// [-0.5, sh - 0.5). The 4 x 4 taps are clamped to the source edge.
#include "platform/kernels/ImagePrims.h"
#include "platform/kernels/KernelUtil.h"

#include <cmath>
#include <cstring>

namespace prim {
namespace {

// Catmull-Rom weights of the taps at -1, 0, 1, 2 for a fraction t in [0, 1); t = 0 gives
// exactly (0, 1, 0, 0), which makes integer placements exact.
void CubicWeights(float t, float w[4])
{
    const float t2 = t * t, t3 = t2 * t;
    w[0] = 0.5f * (-t3 + 2.f * t2 - t);
    w[1] = 0.5f * (3.f * t3 - 5.f * t2 + 2.f);
    w[2] = 0.5f * (-3.f * t3 + 4.f * t2 + t);
    w[3] = 0.5f * (t3 - t2);
}

inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

inline uint8_t RoundClamp(float v, float hi)
{
    v = v < 0.f ? 0.f : (v > hi ? hi : v);
    return uint8_t(int(v + 0.5f));
}

struct Source {
    const uint8_t* p;
    int step, w, h;
};

// Four channels of a pixel as one small vector; the compiler maps these onto SSE registers.
typedef float F4 __attribute__((vector_size(16)));
typedef int32_t I4 __attribute__((vector_size(16)));
typedef uint8_t U4 __attribute__((vector_size(4)));

PRIM_INLINE F4 LoadPixel(const uint8_t* p)
{
    U4 u;
    std::memcpy(&u, p, 4);
    return __builtin_convertvector(__builtin_convertvector(u, I4), F4);
}

// Interpolates at (ix + fx, iy + fy) from the 4 x 4 taps starting one pixel up and left of
// (ix, iy): rows of 16 bytes, `step` apart.
PRIM_INLINE void Interpolate(const uint8_t* taps, intptr_t step, float fx, float fy, uint8_t* d)
{
    float wx[4], wy[4];
    CubicWeights(fx, wx);
    CubicWeights(fy, wy);
    F4 acc = {0, 0, 0, 0};
    for (int j = 0; j < 4; j++, taps += step) {
        const F4 row = wx[0] * LoadPixel(taps) + wx[1] * LoadPixel(taps + 4) +
                       wx[2] * LoadPixel(taps + 8) + wx[3] * LoadPixel(taps + 12);
        acc += wy[j] * row;
    }
    const uint8_t alpha = RoundClamp(acc[3], 255.f);
    for (int c = 0; c < 3; c++)
        d[c] = RoundClamp(acc[c], alpha);
    d[3] = alpha;
}

// Near the edges the taps are gathered with clamped coordinates into a local block.
void EdgePixel(const Source& s, int ix, int iy, float fx, float fy, uint8_t* d)
{
    uint8_t block[64];
    for (int j = 0; j < 4; j++) {
        const uint8_t* row = s.p + intptr_t(Clamp(iy - 1 + j, 0, s.h - 1)) * s.step;
        for (int i = 0; i < 4; i++)
            std::memcpy(block + 16 * j + 4 * i, row + 4 * Clamp(ix - 1 + i, 0, s.w - 1), 4);
    }
    Interpolate(block, 16, fx, fy, d);
}

struct RowMap {
    double i00, i01, i10, i11, tx0, ty;  // inverse matrix; tx0 = -c02, ty = y - c12
};

PRIM_MULTIVERSION void WarpRow(const Source& s, const RowMap& m, uint8_t* d, int dw)
{
    const double xmax = s.w - 0.5, ymax = s.h - 0.5;
    const double bx = m.i01 * m.ty, by = m.i11 * m.ty;
    for (int x = 0; x < dw; x++) {
        const double tx = x + m.tx0;
        const double sx = m.i00 * tx + bx, sy = m.i10 * tx + by;
        if (!(sx >= -0.5 && sx < xmax && sy >= -0.5 && sy < ymax))
            continue;
        // sx, sy >= -0.5, so truncating after adding 1 is the floor.
        const int ix = int(sx + 1.0) - 1, iy = int(sy + 1.0) - 1;
        const float fx = float(sx - ix), fy = float(sy - iy);
        if (ix >= 1 && ix + 2 < s.w && iy >= 1 && iy + 2 < s.h)
            Interpolate(s.p + intptr_t(iy - 1) * s.step + 4 * (ix - 1), s.step, fx, fy, d + 4 * x);
        else
            EdgePixel(s, ix, iy, fx, fy, d + 4 * x);
    }
}

} // namespace

int WarpAffineCubic(const uint8_t* src, int srcStep, int sw, int sh, uint8_t* dst, int dstStep,
                    int dw, int dh, const double c[2][3])
{
    if (!c)
        return kErrNull;
    if (int s = CheckImage(src, srcStep, sw, sh))
        return s;
    if (int s = CheckImage(dst, dstStep, dw, dh))
        return s;
    const double det = c[0][0] * c[1][1] - c[0][1] * c[1][0];
    if (!std::isfinite(det) || det == 0.0 || !std::isfinite(c[0][2]) || !std::isfinite(c[1][2]))
        return kErrArg;
    // Inverse: source = A^-1 (dest - t).
    const double i00 = c[1][1] / det, i01 = -c[0][1] / det;
    const double i10 = -c[1][0] / det, i11 = c[0][0] / det;
    const Source s{src, srcStep, sw, sh};
    for (int y = 0; y < dh; y++) {
        const RowMap m{i00, i01, i10, i11, -c[0][2], y - c[1][2]};
        WarpRow(s, m, dst + intptr_t(y) * dstStep, dw);
    }
    return kOk;
}

} // namespace prim
