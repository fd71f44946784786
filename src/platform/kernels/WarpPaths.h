// The two ways of the cubic warp. WarpGeneral handles any placement pixel by pixel; WarpSeparable
// handles placements without rotation or shear, where the taps' columns and weights depend only
// on the destination column and the rows only on the destination row, so it filters each needed
// source row once and then blends rows. Both compute the same sums in the same order, so they
// give the same bytes for the same placement.
#pragma once

#include "platform/kernels/KernelUtil.h"

#include <cstdint>
#include <cstring>

namespace prim::warp {

// Four channels of a pixel as one small vector; the compiler maps these onto SSE registers.
typedef float F4 __attribute__((vector_size(16)));
typedef int32_t I4 __attribute__((vector_size(16)));

struct Image {
    const uint8_t* p;
    int step, w, h;
};

struct Target {
    uint8_t* p;
    int step, w, h;
};

// Destination to source: sx = i00·tx + i01·ty, sy = i10·tx + i11·ty with tx = x − c02,
// ty = y − c12 (the inverse of the placement).
struct InverseMap {
    double i00, i01, i10, i11, c02, c12;
};

// Catmull-Rom weights of the taps at -1, 0, 1, 2 for a fraction t in [0, 1); t = 0 gives
// exactly (0, 1, 0, 0), which makes integer placements exact.
inline void CubicWeights(float t, float w[4])
{
    const float t2 = t * t, t3 = t2 * t;
    w[0] = 0.5f * (-t3 + 2.f * t2 - t);
    w[1] = 0.5f * (3.f * t3 - 5.f * t2 + 2.f);
    w[2] = 0.5f * (-3.f * t3 + 4.f * t2 + t);
    w[3] = 0.5f * (t3 - t2);
}

// A source coordinate whose centre falls inside [-0.5, n - 0.5): its base tap and fraction.
// c >= -0.5, so truncating after adding 1 is the floor.
inline int FloorTap(double c) { return int(c + 1.0) - 1; }
inline bool Inside(double c, int n) { return c >= -0.5 && c < n - 0.5; }

// Bytes are widened by a byte shuffle against zeros; a lane-by-lane conversion of the four
// bytes would be built one byte at a time.
typedef uint8_t B16 __attribute__((vector_size(16)));

PRIM_INLINE F4 LoadPixel(const uint8_t* p)
{
    B16 b = {};
    std::memcpy(&b, p, 4);
    const B16 wide = __builtin_shufflevector(b, B16{}, 0, 16, 16, 16, 1, 16, 16, 16, 2, 16, 16, 16,
                                             3, 16, 16, 16);
    I4 i;
    std::memcpy(&i, &wide, sizeof i);
    return __builtin_convertvector(i, F4);
}

// Rounds half up with alpha clamped to 0..255 and each colour to 0..alpha.
PRIM_INLINE void StorePixel(F4 acc, uint8_t* d)
{
    const F4 zero = {0, 0, 0, 0};
    float a = acc[3] < 0.f ? 0.f : (acc[3] > 255.f ? 255.f : acc[3]);
    a = float(int(a + 0.5f));
    const F4 hi = {a, a, a, 255.f};
    F4 v = acc < zero ? zero : acc;
    v = v > hi ? hi : v;
    // The low byte of each 32-bit lane, picked by a byte shuffle rather than lane by lane.
    const I4 i = __builtin_convertvector(v + 0.5f, I4);
    B16 bytes;
    std::memcpy(&bytes, &i, sizeof bytes);
    const B16 packed = __builtin_shufflevector(bytes, bytes, 0, 4, 8, 12, 0, 4, 8, 12, 0, 4, 8,
                                               12, 0, 4, 8, 12);
    std::memcpy(d, &packed, 4);
}

int WarpGeneral(const Image& s, const Target& d, const InverseMap& m);
int WarpSeparable(const Image& s, const Target& d, const InverseMap& m);

} // namespace prim::warp
