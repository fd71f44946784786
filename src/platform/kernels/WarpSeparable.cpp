// The cubic warp of a placement that only scales and translates. The source column and weights
// of each destination column are worked out once. For each destination row its four source rows
// are blended into one row of 32-bit sums across every column the taps read, and each pixel is
// then the blend of four of those. The integer sums are the general way's, so both give the
// same bytes.
#include "platform/kernels/KernelUtil.h"
#include "platform/kernels/WarpPaths.h"

#include <new>
#include <vector>

namespace prim::warp {
namespace {

typedef int32_t I4 __attribute__((vector_size(16)));

struct ColumnTaps {
    int32_t at[4];  // offsets of the four (clamped) source pixels in the blended row
    int32_t w[4];
};

struct Plan {
    std::vector<ColumnTaps> cols;
    int x0 = 0;     // first destination column written
    int lo = 0, hi = -1;  // source columns the taps read
};

void PlanColumns(const Image& s, const Target& d, const InverseMap& m, Plan& p)
{
    // The column test of the general way with the row's part taken as zero.
    const Span sp = FindSpan({m.i00, 0.0, 0.0, 0.0, m.c02}, s.w, s.h, d.w);
    p.x0 = sp.x0;
    p.cols.resize(size_t(sp.x1 - sp.x0));
    int64_t X = sp.sx;
    p.lo = s.w;
    for (ColumnTaps& c : p.cols) {
        const Tap t = SplitFixed(X);
        X += sp.dx;
        for (int i = 0; i < 4; i++) {
            c.at[i] = ClampTo(t.i - 1 + i, s.w);
            c.w[i] = t.w[i];
            p.lo = c.at[i] < p.lo ? c.at[i] : p.lo;
            p.hi = c.at[i] > p.hi ? c.at[i] : p.hi;
        }
    }
    for (ColumnTaps& c : p.cols)
        for (int i = 0; i < 4; i++)
            c.at[i] = 4 * (c.at[i] - p.lo);
}

PRIM_MULTIVERSION void BlendRows(const uint8_t* const r[4], const int16_t* w, int32_t* out, int n)
{
    const uint8_t* __restrict r0 = r[0];
    const uint8_t* __restrict r1 = r[1];
    const uint8_t* __restrict r2 = r[2];
    const uint8_t* __restrict r3 = r[3];
    int32_t* __restrict o = out;
    const int32_t w0 = w[0], w1 = w[1], w2 = w[2], w3 = w[3];
    for (int i = 0; i < n; i++)
        o[i] = (w0 * r0[i] + w1 * r1[i] + w2 * r2[i] + w3 * r3[i]) >> kMidShift;
}

PRIM_MULTIVERSION void FilterAcross(const int32_t* in, const ColumnTaps* cols, int n, uint8_t* d)
{
    for (int k = 0; k < n; k++, d += 4) {
        const ColumnTaps& c = cols[k];
        I4 acc = {0, 0, 0, 0};
        for (int i = 0; i < 4; i++) {
            I4 v;
            std::memcpy(&v, in + c.at[i], sizeof v);
            acc += c.w[i] * v;
        }
#ifdef WARP_X86
        __m128i a;
        std::memcpy(&a, &acc, sizeof a);
        StoreSums(a, d);
#else
        int32_t sums[4];
        std::memcpy(sums, &acc, sizeof sums);
        PackPixel(sums, d);
#endif
    }
}

} // namespace

int WarpSeparable(const Image& s, const Target& d, const InverseMap& m)
{
    try {
        Plan p;
        PlanColumns(s, d, m, p);
        if (p.cols.empty())
            return kOk;
        const int n = int(p.cols.size());
        const int width = 4 * (p.hi - p.lo + 1);
        std::vector<int32_t> blended(static_cast<size_t>(width));
        for (int y = 0; y < d.h; y++) {
            const double sy = m.i11 * (y - m.c12);
            if (!Inside(sy, s.h))
                continue;
            const Tap t = SplitFixed(ToFixed(sy));
            const uint8_t* rows[4];
            for (int j = 0; j < 4; j++)
                rows[j] = s.p + intptr_t(ClampTo(t.i - 1 + j, s.h)) * s.step + 4 * p.lo;
            BlendRows(rows, t.w, blended.data(), width);
            FilterAcross(blended.data(), p.cols.data(), n, d.p + intptr_t(y) * d.step + 4 * p.x0);
        }
        return kOk;
    } catch (const std::bad_alloc&) {
        return kErrNoMem;
    }
}

} // namespace prim::warp
