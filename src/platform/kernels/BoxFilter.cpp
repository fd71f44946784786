// Box filter with running sums: column sums of the 2r+1 rows under the box are updated by one
// row added and one removed per output row, and each output row is a running sum along those
// column sums, so the work per pixel does not depend on r.
#include "platform/kernels/ImagePrims.h"
#include "platform/kernels/KernelUtil.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

namespace prim {
namespace {

// Largest radius accepted: keeps the box sums and the division constant m within 32 bits.
constexpr int kMaxRadius = 1023;

// Division by the box area n, rounded to nearest: (s + (n-1)/2) / n as a multiply and shift.
// With k = 8 + 2·ceil(log2 n) and m = ceil(2^k / n) the quotient is exact for s < 256·n.
struct AreaDivider {
    uint32_t half, m;
    int k;
    explicit AreaDivider(uint32_t n)
    {
        int bits = 0;
        while ((uint64_t(1) << bits) < n)
            bits++;
        k = 8 + 2 * bits;
        m = uint32_t(((uint64_t(1) << k) + n - 1) / n);
        half = (n - 1) / 2;
    }
    uint8_t operator()(uint32_t s) const { return uint8_t((uint64_t(s + half) * m) >> k); }
};

class BoxRunner {
public:
    BoxRunner(int w, int r) : w_(w), r_(r), sums_(size_t(w) + 2 * r), div_(uint32_t(2 * r + 1) * (2 * r + 1)) {}

    // Column sums of the first box rows; rows[i] points at the left edge (column -r).
    void Start(const uint8_t* first, int step)
    {
        std::fill(sums_.begin(), sums_.end(), 0);
        for (int i = 0; i <= 2 * r_; i++, first += step)
            for (size_t x = 0; x < sums_.size(); x++)
                sums_[x] += first[x];
    }

    // Moves the box one row down: adds the row entering it, removes the row leaving it.
    void Advance(const uint8_t* enter, const uint8_t* leave)
    {
        for (size_t x = 0; x < sums_.size(); x++)
            sums_[x] += uint32_t(enter[x]) - leave[x];
    }

    void Emit(uint8_t* d) const
    {
        const uint32_t* c = sums_.data();
        uint32_t s = 0;
        for (int x = 0; x < 2 * r_; x++)
            s += c[x];
        for (int x = 0; x < w_; x++) {
            s += c[x + 2 * r_];
            d[x] = div_(s);
            s -= c[x];
        }
    }

private:
    int w_, r_;
    std::vector<uint32_t> sums_;
    AreaDivider div_;
};

int CheckBox(const void* p, int step, int w, int h, int r)
{
    if (!p)
        return kErrNull;
    if (w <= 0 || h <= 0)
        return kErrSize;
    if (r < 0 || r > kMaxRadius)
        return kErrArg;
    if (step < w + 2 * r)
        return kErrStep;
    return kOk;
}

} // namespace

int BoxFilter(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int w, int h, int r)
{
    if (int s = CheckBox(src, srcStep, w, h, r))
        return s;
    if (!dst)
        return kErrNull;
    if (dstStep < w)
        return kErrStep;
    try {
        BoxRunner box(w, r);
        const uint8_t* top = src - intptr_t(r) * srcStep - r;  // row -r, column -r
        box.Start(top, srcStep);
        for (int y = 0; y < h; y++) {
            if (y > 0)
                box.Advance(top + intptr_t(y + 2 * r) * srcStep, top + intptr_t(y - 1) * srcStep);
            box.Emit(dst + intptr_t(y) * dstStep);
        }
    } catch (const std::bad_alloc&) {
        return kErrNoMem;
    }
    return kOk;
}

// Row y of the region is overwritten when output row y is written, but the box still needs its
// original until output row y + r + 1 removes it; the last r + 1 originals are kept in a ring.
int BoxFilterInPlace(uint8_t* buf, int step, int w, int h, int r)
{
    if (int s = CheckBox(buf, step, w, h, r))
        return s;
    try {
        const size_t width = size_t(w) + 2 * r;
        std::vector<uint8_t> ring(width * (r + 1));
        BoxRunner box(w, r);
        uint8_t* top = buf - intptr_t(r) * step - r;
        box.Start(top, step);
        for (int y = 0; y < h; y++) {
            uint8_t* slot = &ring[width * (y % (r + 1))];
            if (y > 0) {
                const int leaving = y - 1 - r;  // region row leaving the box
                const uint8_t* leave = leaving >= 0 ? slot : top + intptr_t(y - 1) * step;
                box.Advance(top + intptr_t(y + 2 * r) * step, leave);
            }
            uint8_t* row = top + intptr_t(y + r) * step;
            std::copy(row, row + width, slot);
            box.Emit(row + r);
        }
    } catch (const std::bad_alloc&) {
        return kErrNoMem;
    }
    return kOk;
}

} // namespace prim
