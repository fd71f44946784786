// Building blocks of the area-average shrink, kept apart so that their exactness can be checked
// on their own: the overlap weights along one axis and the division of a weighted sum by the
// total weight as a multiply and shift.
#pragma once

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

// floor((x + n/2) / n) for 0 <= x <= xmax, computed as ((x + n/2)·m) >> shift. Any x + n/2 < 2^32
// is allowed; with m = ceil(2^shift / n) and e = m·n − 2^shift (0 <= e < n) the result is exact
// when (xmax + n/2)·e < 2^shift, because x·m / 2^shift = x/n + x·e / (n·2^shift) and the second
// term stays below 1/n, too little to reach the next multiple of n. Make picks the smallest
// such shift; narrow says that every product fits 32 bits.
struct RoundDivisor {
    uint64_t m = 0;
    uint32_t half = 0;
    int shift = 0;
    bool narrow = false;

    // False when xmax + n/2 passes 32 bits, no multiplier below 2^32 works or a product would
    // not fit 64 bits.
    bool Make(uint64_t n, uint64_t xmax);
    uint32_t operator()(uint32_t x) const { return uint32_t(((x + half) * m) >> shift); }
};

// SuperSample through its 64-bit path, which it takes by itself only when 255 times the total
// weight passes 32 bits (sources of 16 million pixels and more); callable directly so that the
// path can be checked on small images. Same arguments, checks and results as SuperSample.
int SuperSampleWide(const uint8_t* src, int srcStep, int sw, int sh, uint8_t* dst, int dstStep,
                    int dw, int dh);

} // namespace prim
