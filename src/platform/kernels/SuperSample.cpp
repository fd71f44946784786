// Area-average shrinking. Coordinates are measured in integer units so that a source pixel is
// dw/g units wide and a destination pixel sw/g units (g = gcd(sw, dw)); every overlap is then
// a whole number of units and the weighted sums are exact integers.
#include "platform/kernels/ImagePrims.h"
#include "platform/kernels/KernelUtil.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <new>
#include <vector>

namespace prim {
namespace {

// For each destination pixel along one axis: the first source pixel it covers, how many, and
// their weights (units of overlap); the weights of one destination pixel sum to src/g.
struct AxisWeights {
    std::vector<int> first, count, offset;
    std::vector<uint32_t> weight;
    uint32_t total = 0;
};

AxisWeights MakeAxis(int src, int dst)
{
    AxisWeights a;
    const int64_t g = std::gcd(src, dst), sp = dst / g, dp = src / g;  // pixel sizes in units
    a.total = uint32_t(dp);
    a.first.resize(dst), a.count.resize(dst), a.offset.resize(dst);
    for (int i = 0; i < dst; i++) {
        const int64_t lo = i * dp, hi = lo + dp;
        const int j0 = int(lo / sp), j1 = int((hi + sp - 1) / sp);  // covered: j0 .. j1-1
        a.first[i] = j0, a.count[i] = j1 - j0, a.offset[i] = int(a.weight.size());
        for (int j = j0; j < j1; j++) {
            const int64_t l = std::max<int64_t>(lo, j * sp), r = std::min<int64_t>(hi, (j + 1) * sp);
            a.weight.push_back(uint32_t(r - l));
        }
    }
    return a;
}

void HorizontalRow(const uint8_t* s, const AxisWeights& ax, int dw, uint32_t* out)
{
    for (int i = 0; i < dw; i++) {
        const uint8_t* p = s + 4 * ax.first[i];
        const uint32_t* wt = &ax.weight[ax.offset[i]];
        uint32_t c0 = 0, c1 = 0, c2 = 0, c3 = 0;
        for (int k = 0; k < ax.count[i]; k++, p += 4) {
            c0 += wt[k] * p[0], c1 += wt[k] * p[1], c2 += wt[k] * p[2], c3 += wt[k] * p[3];
        }
        out[4 * i] = c0, out[4 * i + 1] = c1, out[4 * i + 2] = c2, out[4 * i + 3] = c3;
    }
}

// Halving in both directions, the step of an image pyramid: each destination channel is
// (four source values + 2) / 4, the general rounding for n = 4. Eight source pixels of two rows
// at a time in 16-bit lanes, then the pairs summed.
typedef uint8_t V8 __attribute__((vector_size(32)));
typedef uint8_t H8 __attribute__((vector_size(16)));
typedef uint16_t V16 __attribute__((vector_size(64)));
typedef uint16_t H16 __attribute__((vector_size(32)));

PRIM_INLINE void HalveBlock(const uint8_t* s0, const uint8_t* s1, uint8_t* d)
{
    V8 a, b;
    std::memcpy(&a, s0, sizeof a);
    std::memcpy(&b, s1, sizeof b);
    const V16 v = __builtin_convertvector(a, V16) + __builtin_convertvector(b, V16);
    const H16 even = __builtin_shufflevector(v, v, 0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19,
                                             24, 25, 26, 27);
    const H16 odd = __builtin_shufflevector(v, v, 4, 5, 6, 7, 12, 13, 14, 15, 20, 21, 22, 23,
                                            28, 29, 30, 31);
    const H8 out = __builtin_convertvector((even + odd + 2) >> 2, H8);
    std::memcpy(d, &out, sizeof out);
}

PRIM_MULTIVERSION void Halve(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int dw,
                             int dh)
{
    for (int y = 0; y < dh; y++) {
        const uint8_t* s0 = src + intptr_t(2 * y) * srcStep;
        const uint8_t* s1 = s0 + srcStep;
        uint8_t* d = dst + intptr_t(y) * dstStep;
        int x = 0;
        for (; x + 4 <= dw; x += 4)
            HalveBlock(s0 + 8 * x, s1 + 8 * x, d + 4 * x);
        for (; x < dw; x++)
            for (int c = 0; c < 4; c++) {
                const int i = 8 * x + c;
                d[4 * x + c] = uint8_t((s0[i] + s0[i + 4] + s1[i] + s1[i + 4] + 2) >> 2);
            }
    }
}

} // namespace

int SuperSample(const uint8_t* src, int srcStep, int sw, int sh, uint8_t* dst, int dstStep,
                int dw, int dh)
{
    if (int s = CheckImage(src, srcStep, sw, sh))
        return s;
    if (int s = CheckImage(dst, dstStep, dw, dh))
        return s;
    if (dw > sw || dh > sh)
        return kErrSize;
    if (sw == 2 * dw && sh == 2 * dh) {
        Halve(src, srcStep, dst, dstStep, dw, dh);
        return kOk;
    }
    try {
        const AxisWeights ax = MakeAxis(sw, dw), ay = MakeAxis(sh, dh);
        const uint64_t n = uint64_t(ax.total) * ay.total, half = n / 2;
        std::vector<uint32_t> row(4 * size_t(dw));
        std::vector<uint64_t> acc(4 * size_t(dw));
        for (int i = 0; i < dh; i++) {
            std::fill(acc.begin(), acc.end(), 0);
            for (int k = 0; k < ay.count[i]; k++) {
                HorizontalRow(src + intptr_t(ay.first[i] + k) * srcStep, ax, dw, row.data());
                const uint64_t wy = ay.weight[ay.offset[i] + k];
                for (size_t c = 0; c < acc.size(); c++)
                    acc[c] += wy * row[c];
            }
            uint8_t* d = dst + intptr_t(i) * dstStep;
            for (size_t c = 0; c < acc.size(); c++)
                d[c] = uint8_t((acc[c] + half) / n);
        }
    } catch (const std::bad_alloc&) {
        return kErrNoMem;
    }
    return kOk;
}

} // namespace prim
