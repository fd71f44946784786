// The row kernels of the box filter, shared by BoxFilter.cpp and its tests.
//
// A box sum is kept in two steps. Column sums hold the 2r+1 rows under the box for every column
// of the row including the r columns on either side; moving the box one row down adds the row
// that enters and removes the row that leaves. The horizontal sum of 2r+1 column sums is then the
// difference of two entries P[x + 2r + 1] − P[x] of their prefix sums, so no pixel waits on its
// left neighbour and the work per pixel stays the same for every r. Prefix sums wrap modulo
// 2^32; their differences are still exact because every box sum is below 2^32.
//
// The prefix sums are kept split into even and odd entries: the scan then runs over sums of
// column pairs, half as many as columns, and since 2r + 1 is odd an even output reads an odd
// entry minus an even one and an odd output the other way round, each from its own array.
#pragma once

#include "platform/kernels/KernelUtil.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace prim::box {

// Column sums fit 16 bits while (2r+1)·255 does: that holds up to this radius.
constexpr int kMaxRadius16 = 128;

// (s + (n − 1)/2) / n for s in 0..255·n, n odd in 3..2047², as a 32 x 32 -> 64-bit multiply
// and a shift. With 2^sh < n < 2^(sh+1) and m = ceil(2^(32+sh) / n), m fits 32 bits and the
// error e = m·n − 2^(32+sh) is below n, so x·m / 2^(32+sh) = x/n + x·e / (n·2^(32+sh)) exceeds
// x/n by less than 1/n as long as x·e < 2^(32+sh); x < 256·n gives x·e < 256·n², which is
// below 2^31·n < 2^(32+sh) for every n up to 2^23. The floor is therefore exact.
struct AreaDivider {
    uint32_t n, half, m = 0;
    int sh = 0;
    // The same quotient in single precision as trunc(s·fc + (s·fl + fb)) with two fused
    // multiply-adds, fc + fl being 1/n to twice the float precision and fb = (half + 1/2)/n. The
    // exact value lies at least 1/(2n) from an integer, and the one rounding that matters (of
    // the result, below 256) is at most 2^-17, so the truncation is exact while n < 2^16; the
    // tests check every box up to kMaxFloatArea at both sides of every rounding step.
    static constexpr uint32_t kMaxFloatArea = 255 * 255;
    float fc = 0, fl = 0, fb = 0;
    // Smaller boxes need only one multiply-add, trunc(s·gc + gb) with gc = 1/n in single
    // precision: gc's rounding error e drifts the result by s·e, up to 255·n·e at the top of the
    // range, and gb = (half + 1/2)/n − 255·n·e/2 centres that drift on the exact value. Drift and
    // rounding then stay within 1/(2n) for every box up to 207 x 207 (checked the same way).
    static constexpr uint32_t kMaxShortFloatArea = 207 * 207;
    float gc = 0, gb = 0;
    explicit AreaDivider(uint32_t area) : n(area), half((area - 1) / 2)
    {
        while ((uint64_t(2) << sh) <= n)
            sh++;
        m = uint32_t(((uint64_t(1) << (32 + sh)) + n - 1) / n);
        fc = float(1.0 / n);
        fl = float(1.0 / n - double(fc));
        fb = float((half + 0.5) / n);
        gc = float(1.0 / n);
        gb = float((half + 0.5) / n - 255.0 * n * (double(gc) - 1.0 / n) / 2);
    }
    bool FloatExact() const { return n <= kMaxFloatArea; }
    bool ShortFloatExact() const { return n <= kMaxShortFloatArea; }
    uint8_t operator()(uint32_t s) const { return uint8_t((uint64_t(s + half) * m) >> (32 + sh)); }
    uint8_t ViaFloat(uint32_t s) const
    {
        const float x = float(s);
        return uint8_t(std::fma(x, fc, std::fma(x, fl, fb)));
    }
    uint8_t ViaShortFloat(uint32_t s) const { return uint8_t(std::fma(float(s), gc, gb)); }
};

// The vertical half: plain loops for the vectoriser, compiled once per instruction set by
// including them into that set's kernels (internal linkage, so no set's copy replaces another's).
namespace {

// sums[x] += Σ first[i·step + x] over i < count, for x < n: the column sums of the first rows;
// four rows per pass over the sums.
template <class T>
PRIM_INLINE void PlainAddRows(T* sums, const uint8_t* first, ptrdiff_t step, size_t count, size_t n)
{
    for (; count >= 4; count -= 4, first += 4 * step) {
        const uint8_t *a = first, *b = a + step, *c = b + step, *d = c + step;
        for (size_t x = 0; x < n; x++)
            sums[x] = T(sums[x] + T(a[x] + b[x]) + T(c[x] + d[x]));
    }
    for (; count > 0; count--, first += step)
        for (size_t x = 0; x < n; x++)
            sums[x] = T(sums[x] + first[x]);
}

// sums[x] += enter[x] − leave[x] for x < n: the box moves one row down. Column sums never leave
// their range, so the unsigned arithmetic wraps back exactly.
template <class T>
PRIM_INLINE void PlainMoveRow(T* sums, const uint8_t* enter, const uint8_t* leave, size_t n)
{
    for (size_t x = 0; x < n; x++)
        sums[x] = T(sums[x] + T(enter[x] - leave[x]));
}

} // namespace

// The vertical loops of the baseline build, shared by the plain and SSE2 kernels.
void AddRows16(uint16_t* sums, const uint8_t* first, ptrdiff_t step, size_t count, size_t n);
void AddRows32(uint32_t* sums, const uint8_t* first, ptrdiff_t step, size_t count, size_t n);
void MoveRow32(uint32_t* sums, const uint8_t* enter, const uint8_t* leave, size_t n);

// The row kernels of one instruction set: addRows and moveRow as PlainAddRows and PlainMoveRow,
// and the horizontal half of an output row. With P the prefix sums of the n column sums
// (P[0] = 0, P[x + 1] = P[x] + sums[x], modulo 2^32):
//   prefix: evens[j] = P[2j] for 2j <= n and odds[j] = P[2j + 1] for 2j + 1 <= n;
//   movePrefix16: moveRow, then prefix16, in one pass; when keep is not null it also copies
//                 the n bytes at keep to kept on the way (in place saves a row that way);
//   means:  dst[x] = div(P[x + 2r + 1] − P[x]) for x < w.
struct RowKernels {
    void (*addRows16)(uint16_t* sums, const uint8_t* first, ptrdiff_t step, size_t count, size_t n);
    void (*addRows32)(uint32_t* sums, const uint8_t* first, ptrdiff_t step, size_t count, size_t n);
    void (*moveRow32)(uint32_t* sums, const uint8_t* enter, const uint8_t* leave, size_t n);
    void (*prefix16)(const uint16_t* sums, size_t n, uint32_t* evens, uint32_t* odds);
    void (*movePrefix16)(uint16_t* sums, const uint8_t* enter, const uint8_t* leave, size_t n, uint32_t* evens,
                         uint32_t* odds, const uint8_t* keep, uint8_t* kept);
    void (*prefix32)(const uint32_t* sums, size_t n, uint32_t* evens, uint32_t* odds);
    void (*means)(const uint32_t* evens, const uint32_t* odds, size_t r, uint8_t* dst, size_t w,
                  const AreaDivider& div);
};

// The plain loops of the kernels, also the tails of the vector ones: PlainPrefix stores P[x + 1]
// for from <= x < n given run = P[from]; PlainMeans stores dst[x] for from <= x < w.
void PlainPrefix(const uint16_t* sums, size_t from, size_t n, uint32_t run, uint32_t* evens, uint32_t* odds);
void PlainPrefix(const uint32_t* sums, size_t from, size_t n, uint32_t run, uint32_t* evens, uint32_t* odds);
void PlainMeans(const uint32_t* evens, const uint32_t* odds, size_t r, uint8_t* dst, size_t from, size_t w,
                const AreaDivider& div);

// The kernels written for isa, or null when this build or this machine cannot run them
// (KernelsForX86 answers for the SSE2 and AVX2 ones).
const RowKernels* KernelsFor(Isa isa);
const RowKernels* KernelsForX86(Isa isa);

// The widest kernels this machine runs.
const RowKernels& BestKernels();

// BoxFilter and BoxFilterInPlace with the given kernels.
[[nodiscard]] int Filter(const RowKernels& k, const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int w, int h,
           int r);
[[nodiscard]] int FilterInPlace(const RowKernels& k, uint8_t* buf, int step, int w, int h, int r);

} // namespace prim::box
