// Building blocks of the area-average shrink, kept apart so that their exactness can be checked
// on their own: the overlap weights along one axis and the division of a weighted sum by the
// total weight as a multiply and shift.
#pragma once

#include "platform/kernels/KernelUtil.h"

#include <cstdint>
#include <vector>

namespace prim {

// Overlap weights along one axis. Coordinates are in units of 1/g of a pixel (g = gcd(src,
// dst)): a source pixel is dst/g units wide, a destination pixel src/g units, so every overlap
// is a whole number of units and the weights of one destination pixel sum to total = src/g.
// Every destination pixel gets the same number of taps (the most any of them covers); the
// unused ones have weight 0 and stay inside the source, so loops over taps have a fixed count.
struct SampleAxis {
    int taps = 0;
    uint32_t total = 0;
    std::vector<int32_t> first;    // first source pixel of destination pixel i
    std::vector<uint32_t> weight;  // taps weights per destination pixel, in units

    SampleAxis(int src, int dst);
};

// floor((x + n/2) / n) for 0 <= x <= xmax, the rounded mean of a sum x of n parts, in one of
// two exact forms chosen by Make:
// - narrow: ((x + n/2)·m) >> shift in 32 bits. With m = ceil(2^shift / n) and
//   e = m·n − 2^shift (0 <= e < n), y·m / 2^shift = y/n + y·e / (n·2^shift); when
//   (xmax + n/2)·e < 2^shift the second term stays below 1/n, too little to reach the next
//   multiple of n. Make takes the smallest such shift and uses it if every product fits 32 bits.
// - otherwise (y + 0.5)·inv in double precision, inv = 1/n rounded, truncated. y + 0.5 is exact
//   and lies at least 0.5/n from any multiple of n, i.e. its quotient at least 0.5/n from an
//   integer, while the two roundings move a quotient below 256 by less than 256·2^-52, far less.
// Both forms are monotonic in x, so checking them just below and at each step of the quotient
// checks the whole range.
struct RoundDivisor {
    uint32_t half = 0, m = 0;
    int shift = 0;
    bool narrow = false;
    double inv = 0;

    // False when xmax + n/2 does not fit 31 bits (the double form converts signed lanes).
    bool Make(uint64_t n, uint64_t xmax);
    uint32_t operator()(uint32_t x) const
    {
        const uint32_t y = x + half;
        return narrow ? (y * m) >> shift : uint32_t((double(int32_t(y)) + 0.5) * inv);
    }
};

// SuperSample on the kernels of one instruction set, kErrArg when the machine does not run it
// (AVX-512 takes the AVX2 kernels); SuperSample takes the best one, tests compare them all. Fit
// keeps the sums in 16 or 32 bits as SuperSample does (64 bits only when 255 times the total
// weight passes 31 bits, sources of 8 million pixels and more; exact halving by its own
// kernel); Wide always takes the 64-bit path, so that it can be checked on small images. Same
// arguments, checks and results as SuperSample otherwise.
enum class ShrinkSums { Fit, Wide };
[[nodiscard]] int SuperSampleOn(Isa isa, ShrinkSums sums, const uint8_t* src, int srcStep, int sw, int sh,
                                uint8_t* dst, int dstStep, int dw, int dh);

} // namespace prim
