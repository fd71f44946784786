// Affine warp with cubic (Catmull-Rom) interpolation. Each destination pixel centre is mapped
// back into the source by the inverse of the placement; source pixel i covers [i - 0.5, i + 0.5),
// so a destination pixel is written only when its centre maps into [-0.5, sw - 0.5) x
// [-0.5, sh - 0.5). The 4 x 4 taps are clamped to the source edge.
#include "platform/kernels/ImagePrims.h"
#include "platform/kernels/KernelUtil.h"

#include <cmath>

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

void SamplePixel(const Source& s, double sx, double sy, uint8_t* d)
{
    const double fx = std::floor(sx), fy = std::floor(sy);
    const int ix = int(fx), iy = int(fy);
    float wx[4], wy[4];
    CubicWeights(float(sx - fx), wx);
    CubicWeights(float(sy - fy), wy);
    int cols[4];
    for (int i = 0; i < 4; i++)
        cols[i] = 4 * Clamp(ix - 1 + i, 0, s.w - 1);
    float acc[4] = {0, 0, 0, 0};
    for (int j = 0; j < 4; j++) {
        const uint8_t* row = s.p + intptr_t(Clamp(iy - 1 + j, 0, s.h - 1)) * s.step;
        float racc[4] = {0, 0, 0, 0};
        for (int i = 0; i < 4; i++)
            for (int c = 0; c < 4; c++)
                racc[c] += wx[i] * row[cols[i] + c];
        for (int c = 0; c < 4; c++)
            acc[c] += wy[j] * racc[c];
    }
    const uint8_t alpha = RoundClamp(acc[3], 255.f);
    for (int c = 0; c < 3; c++)
        d[c] = RoundClamp(acc[c], alpha);
    d[3] = alpha;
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
    const double xmax = sw - 0.5, ymax = sh - 0.5;
    for (int y = 0; y < dh; y++) {
        uint8_t* d = dst + intptr_t(y) * dstStep;
        const double ty = y - c[1][2];
        for (int x = 0; x < dw; x++) {
            const double tx = x - c[0][2];
            const double sx = i00 * tx + i01 * ty, sy = i10 * tx + i11 * ty;
            if (sx >= -0.5 && sx < xmax && sy >= -0.5 && sy < ymax)
                SamplePixel(s, sx, sy, d + 4 * x);
        }
    }
    return kOk;
}

} // namespace prim
