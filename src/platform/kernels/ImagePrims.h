// Image-processing primitives of the raster engine: premultiplied compositing, colour twist,
// premultiplication, area-average shrinking, box filter and cubic affine warp.
//
// Pixels are 8-bit B,G,R,A in memory order, alpha premultiplied. Every primitive takes its
// buffers as a pointer to the first pixel of the region, the row step in bytes and the region
// size, and returns a status: 0 on success, negative on error (nothing is written then).
// The exact rounding of each primitive is given beside it.
#pragma once

#include <cstdint>

namespace prim {

enum Status : int {
    kOk = 0,
    kErrNull = -8,   // a null buffer
    kErrSize = -6,   // a region or image size that is not positive, or too small
    kErrStep = -14,  // a row step shorter than the row
    kErrArg = -5,    // an unknown operation or a bad argument
    kErrNoMem = -9,  // a work buffer could not be allocated
};

// A fixed underlying type: callers may pass any int, which the entry points refuse.
enum AlphaOp : int { AlphaOver, AlphaIn, AlphaOut, AlphaAtop, AlphaPlus };

// dst = a OP b, Porter-Duff on premultiplied pixels (a is the first source, b the second):
//   over: a + b·(255 − αa)/255     in: a·αb/255     out: a·(255 − αb)/255
//   atop: a·αb/255 + b·(255 − αa)/255 (alpha = αb)  plus: min(a + b, 255)
// Products x·y/255 are rounded to nearest, i.e. (x·y + 127) / 255; sums saturate at 255.
// dst may be the same buffer as a or b (the same pixels, not shifted ones).
[[nodiscard]] int AlphaComp(const uint8_t* a, int aStep, const uint8_t* b, int bStep, uint8_t* dst,
              int dstStep, int w, int h, AlphaOp op);

// Applies a 3x4 matrix to the B,G,R bytes of each pixel: out_i = Σ_j m[i][j]·in_j + m[i][3]
// with i, j running over B, G, R in memory order, in single precision; the sum is saturated to
// 0..255 and rounded to nearest with halves up. Alpha is copied unchanged. src and dst may be
// the same buffer.
[[nodiscard]] int ColorTwist(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int w, int h,
               const float m[3][4]);

// Premultiplies B,G,R by A in place: c' = (c·A + 127) / 255 (rounded to nearest).
[[nodiscard]] int Premultiply(uint8_t* buf, int step, int w, int h);

// Shrinks a 4-channel image by area averaging to any size not larger than the source in either
// direction (non-integer ratios included). Every destination pixel is the area-weighted mean of
// the source pixels it covers, per channel, computed exactly in integers and rounded to nearest
// with halves up; premultiplied input stays premultiplied (no channel above alpha). A
// destination larger than the source in either direction is kErrSize.
[[nodiscard]] int SuperSample(const uint8_t* src, int srcStep, int sw, int sh, uint8_t* dst, int dstStep,
                int dw, int dh);

// Box filter on 8-bit single-channel data: each output pixel of the w x h region is the mean of
// the (2r+1) x (2r+1) box of input pixels centred on it (anchor (r, r)), rounded to nearest.
// The caller's region is inset by r, so the box reads r pixels beyond each edge of it: the
// source step must be at least w + 2r, and r lies in 0..1023 (r = 0 copies). Rounding:
// (Σ + (n − 1)/2) / n with n = (2r+1)², n odd so there are no ties. Only the region is
// written. The cost per pixel does not depend on r. In place behaves as if it read a copy of
// the input (it keeps the last r + 1 original rows).
[[nodiscard]] int BoxFilter(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int w, int h, int r);
[[nodiscard]] int BoxFilterInPlace(uint8_t* buf, int step, int w, int h, int r);

// Affine warp of a 4-channel premultiplied image with cubic interpolation. The coefficients
// map a source point to a destination point: x' = c[0][0]·x + c[0][1]·y + c[0][2],
// y' = c[1][0]·x + c[1][1]·y + c[1][2], pixel centres at integer coordinates, source pixel i
// covering [i − 0.5, i + 0.5). A destination pixel is written only when its centre maps back
// into the source's area [−0.5, sw − 0.5) x [−0.5, sh − 0.5); the others are left untouched.
// Interpolation is Catmull-Rom over 4 x 4 taps, clamped to the source's edge pixels, in fixed
// point: the tap position is rounded to 1/1024 pixel, the weights to 2^-14 (each set summing to
// exactly 1), the four rows of each tap column are blended first and kept to 1/64, then the
// columns; each channel is rounded half up, alpha clamped to 0..255 and every colour to
// 0..alpha. Each channel is within 1 of the exactly computed and rounded value, a flat source
// stays flat, and an integer translation (identity included) reproduces every pixel exactly.
// A singular or non-finite mapping is kErrArg.
[[nodiscard]] int WarpAffineCubic(const uint8_t* src, int srcStep, int sw, int sh, uint8_t* dst, int dstStep,
                    int dw, int dh, const double c[2][3]);

// One row of a PNG image filtered for compression: out[0] is the filter type and out[1..n]
// the row's n bytes (bpp bytes a pixel, 1..8) filtered by it against prev, the unfiltered row
// above (all zeros above the first row). The filter is the one of the five whose bytes, read
// as signed, have the smallest sum of magnitudes, the earlier one on a tie.
[[nodiscard]] int PngFilterRow(const uint8_t* cur, const uint8_t* prev, int n, int bpp, uint8_t* out);

} // namespace prim
