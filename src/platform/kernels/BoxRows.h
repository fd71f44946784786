// The row kernels of the box filter, shared by BoxFilter.cpp and its tests.
//
// A box sum is kept in two steps. Column sums hold the 2r+1 rows under the box for every column
// of the row including the r columns on either side; moving the box one row down adds the row
// that enters and removes the row that leaves. The horizontal sum of 2r+1 column sums is then the
// difference of two entries of their prefix sum, so no pixel waits on its left neighbour and
// the work per pixel stays the same for every r. Prefix sums wrap modulo 2^32; their differences
// are still exact because every box sum is below 2^32.
#pragma once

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
    uint32_t half = 0, m = 0;
    int sh = 0;
    explicit AreaDivider(uint32_t n)
    {
        while ((uint64_t(2) << sh) <= n)
            sh++;
        m = uint32_t(((uint64_t(1) << (32 + sh)) + n - 1) / n);
        half = (n - 1) / 2;
    }
    uint8_t operator()(uint32_t s) const { return uint8_t((uint64_t(s + half) * m) >> (32 + sh)); }
};

// sums[x] += add[x] for x < n: the column sums of the first rows of the box.
void AddRow(uint16_t* sums, const uint8_t* add, size_t n);
void AddRow(uint32_t* sums, const uint8_t* add, size_t n);

// sums[x] += enter[x] − leave[x] for x < n: the box moves one row down.
void MoveRow(uint16_t* sums, const uint8_t* enter, const uint8_t* leave, size_t n);
void MoveRow(uint32_t* sums, const uint8_t* enter, const uint8_t* leave, size_t n);

// The horizontal half of an output row, written once per instruction set:
//   prefix: prefix[0] = 0 and prefix[x + 1] = prefix[x] + sums[x] for x < n, modulo 2^32;
//   means:  dst[x] = div(prefix[x + span] − prefix[x]) for x < w.
struct RowKernels {
    void (*prefix16)(const uint16_t* sums, uint32_t* prefix, size_t n);
    void (*prefix32)(const uint32_t* sums, uint32_t* prefix, size_t n);
    void (*means)(const uint32_t* prefix, size_t span, uint8_t* dst, size_t w, const AreaDivider& div);
};

enum class Isa { Plain, Sse2, Avx2 };

// The kernels written for isa, or null when this build or this machine cannot run them.
const RowKernels* KernelsFor(Isa isa);
const RowKernels* KernelsForX86(Isa isa);

// The widest kernels this machine runs.
const RowKernels& BestKernels();

// BoxFilter and BoxFilterInPlace with the given kernels.
int Filter(const RowKernels& k, const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int w, int h,
           int r);
int FilterInPlace(const RowKernels& k, uint8_t* buf, int step, int w, int h, int r);

} // namespace prim::box
