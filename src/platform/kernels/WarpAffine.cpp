// Affine warp with cubic (Catmull-Rom) interpolation. Each destination pixel centre is mapped
// back into the source by the inverse of the placement; source pixel i covers [i - 0.5, i + 0.5),
// so a destination pixel is written only when its centre maps into [-0.5, sw - 0.5) x
// [-0.5, sh - 0.5). The 4 x 4 taps are clamped to the source edge. Placements without rotation
// or shear take the separable way; both ways give the same bytes.
#include "platform/kernels/ImagePrims.h"
#include "platform/kernels/KernelUtil.h"
#include "platform/kernels/WarpPaths.h"

#include <cmath>
#include <cstring>

namespace prim {
namespace warp {
namespace {

inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The weights of both directions at once; the same operations as CubicWeights, lane by lane.
PRIM_INLINE void BothWeights(float fx, float fy, F4& wx, F4& wy)
{
    const F4 kA = {-1.f, 3.f, -3.f, 1.f}, kB = {2.f, -5.f, 4.f, -1.f};
    const F4 kC = {-1.f, 0.f, 1.f, 0.f}, kD = {0.f, 2.f, 0.f, 0.f};
    const F4 tx = {fx, fx, fx, fx}, ty = {fy, fy, fy, fy};
    const F4 tx2 = tx * tx, ty2 = ty * ty;
    wx = 0.5f * (kA * (tx2 * tx) + kB * tx2 + kC * tx + kD);
    wy = 0.5f * (kA * (ty2 * ty) + kB * ty2 + kC * ty + kD);
}

// Interpolates at (ix + fx, iy + fy) from the 4 x 4 taps starting one pixel up and left of
// (ix, iy): rows of 16 bytes, `step` apart.
PRIM_INLINE void Interpolate(const uint8_t* taps, intptr_t step, float fx, float fy, uint8_t* d)
{
    F4 wx, wy;
    BothWeights(fx, fy, wx, wy);
    F4 acc = {0, 0, 0, 0};
    for (int j = 0; j < 4; j++, taps += step) {
        const F4 row = wx[0] * LoadPixel(taps) + wx[1] * LoadPixel(taps + 4) +
                       wx[2] * LoadPixel(taps + 8) + wx[3] * LoadPixel(taps + 12);
        acc += wy[j] * row;
    }
    StorePixel(acc, d);
}

// Near the edges the taps are gathered with clamped coordinates into a local block.
void EdgePixel(const Image& s, int ix, int iy, float fx, float fy, uint8_t* d)
{
    uint8_t block[64];
    for (int j = 0; j < 4; j++) {
        const uint8_t* row = s.p + intptr_t(Clamp(iy - 1 + j, 0, s.h - 1)) * s.step;
        for (int i = 0; i < 4; i++)
            std::memcpy(block + 16 * j + 4 * i, row + 4 * Clamp(ix - 1 + i, 0, s.w - 1), 4);
    }
    Interpolate(block, 16, fx, fy, d);
}

PRIM_MULTIVERSION void WarpRow(const Image& s, const InverseMap& m, double ty, uint8_t* d, int dw)
{
    const double bx = m.i01 * ty, by = m.i11 * ty;
    for (int x = 0; x < dw; x++) {
        const double tx = x - m.c02;
        const double sx = m.i00 * tx + bx, sy = m.i10 * tx + by;
        if (!(Inside(sx, s.w) && Inside(sy, s.h)))
            continue;
        const int ix = FloorTap(sx), iy = FloorTap(sy);
        const float fx = float(sx - ix), fy = float(sy - iy);
        if (ix >= 1 && ix + 2 < s.w && iy >= 1 && iy + 2 < s.h)
            Interpolate(s.p + intptr_t(iy - 1) * s.step + 4 * (ix - 1), s.step, fx, fy, d + 4 * x);
        else
            EdgePixel(s, ix, iy, fx, fy, d + 4 * x);
    }
}

} // namespace

int WarpGeneral(const Image& s, const Target& d, const InverseMap& m)
{
    for (int y = 0; y < d.h; y++)
        WarpRow(s, m, y - m.c12, d.p + intptr_t(y) * d.step, d.w);
    return kOk;
}

} // namespace warp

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
    const warp::InverseMap m{c[1][1] / det, -c[0][1] / det, -c[1][0] / det, c[0][0] / det,
                             c[0][2], c[1][2]};
    const warp::Image s{src, srcStep, sw, sh};
    const warp::Target d{dst, dstStep, dw, dh};
    if (c[0][1] == 0.0 && c[1][0] == 0.0)
        return warp::WarpSeparable(s, d, m);
    return warp::WarpGeneral(s, d, m);
}

} // namespace prim
