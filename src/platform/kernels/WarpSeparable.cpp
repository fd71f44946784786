// The cubic warp of a placement that only scales and translates. The source column and weights
// of each destination column are worked out once; every source row that a destination row needs
// is filtered across once into floats (kept for the next rows while they still need it), and
// each destination row is then the weighted sum of four such rows. The sums are the general
// way's, in its order, so both give the same bytes.
#include "platform/kernels/KernelUtil.h"
#include "platform/kernels/WarpPaths.h"

#include <climits>
#include <new>
#include <vector>

namespace prim::warp {
namespace {

struct ColumnTaps {
    int32_t at[4];  // float offsets of the four (clamped) source pixels in the converted row
    float w[4];
    int x;          // destination column
};

struct Plan {
    std::vector<ColumnTaps> cols;
    int lo = INT_MAX, hi = -1;  // source columns the taps read
};

inline int ClampTo(int v, int n) { return v < 0 ? 0 : (v >= n ? n - 1 : v); }

void PlanColumns(const Image& s, const Target& d, const InverseMap& m, Plan& p)
{
    for (int x = 0; x < d.w; x++) {
        const double sx = m.i00 * (x - m.c02);
        if (!Inside(sx, s.w))
            continue;
        const int ix = FloorTap(sx);
        ColumnTaps c;
        CubicWeights(float(sx - ix), c.w);
        for (int i = 0; i < 4; i++) {
            c.at[i] = ClampTo(ix - 1 + i, s.w);
            p.lo = c.at[i] < p.lo ? c.at[i] : p.lo;
            p.hi = c.at[i] > p.hi ? c.at[i] : p.hi;
        }
        c.x = x;
        p.cols.push_back(c);
    }
    for (ColumnTaps& c : p.cols)
        for (int i = 0; i < 4; i++)
            c.at[i] = 4 * (c.at[i] - p.lo);
}

PRIM_MULTIVERSION void ToFloat(const uint8_t* src, float* out, int n)
{
    for (int i = 0; i < n; i++)
        out[i] = float(src[i]);
}

PRIM_MULTIVERSION void FilterAcross(const float* in, const ColumnTaps* cols, int n, float* out)
{
    for (int k = 0; k < n; k++) {
        const ColumnTaps& c = cols[k];
        F4 p[4];
        for (int i = 0; i < 4; i++)
            std::memcpy(&p[i], in + c.at[i], sizeof(F4));
        const F4 v = c.w[0] * p[0] + c.w[1] * p[1] + c.w[2] * p[2] + c.w[3] * p[3];
        std::memcpy(out + 4 * k, &v, sizeof(F4));
    }
}

PRIM_MULTIVERSION void BlendRows(const float* const r[4], const float w[4], float* out, int n)
{
    const float* __restrict r0 = r[0];
    const float* __restrict r1 = r[1];
    const float* __restrict r2 = r[2];
    const float* __restrict r3 = r[3];
    float* __restrict o = out;
    for (int i = 0; i < n; i++)
        o[i] = w[0] * r0[i] + w[1] * r1[i] + w[2] * r2[i] + w[3] * r3[i];
}

PRIM_MULTIVERSION void StoreRow(const float* acc, const ColumnTaps* cols, int n, uint8_t* d)
{
    for (int k = 0; k < n; k++) {
        F4 v;
        std::memcpy(&v, acc + 4 * k, sizeof(F4));
        StorePixel(v, d + 4 * cols[k].x);
    }
}

// Source rows filtered across, in four slots: row r lives in slot r & 3, so the four
// consecutive rows one destination row needs never share a slot.
class RowCache {
public:
    RowCache(const Image& s, const Plan& p) : s_(s), p_(p), n_(int(p.cols.size()) * 4)
    {
        conv_.resize(size_t(p.hi - p.lo + 1) * 4);
        for (auto& r : rows_)
            r.resize(size_t(n_));
    }
    const float* Row(int r)
    {
        const int slot = r & 3;
        if (tags_[slot] != r) {
            const uint8_t* src = s_.p + intptr_t(ClampTo(r, s_.h)) * s_.step + 4 * p_.lo;
            ToFloat(src, conv_.data(), int(conv_.size()));
            FilterAcross(conv_.data(), p_.cols.data(), int(p_.cols.size()), rows_[slot].data());
            tags_[slot] = r;
        }
        return rows_[slot].data();
    }

private:
    const Image& s_;
    const Plan& p_;
    int n_;
    std::vector<float> conv_, rows_[4];
    int tags_[4] = {INT_MIN, INT_MIN, INT_MIN, INT_MIN};
};

} // namespace

int WarpSeparable(const Image& s, const Target& d, const InverseMap& m)
{
    try {
        Plan p;
        PlanColumns(s, d, m, p);
        if (p.cols.empty())
            return kOk;
        RowCache cache(s, p);
        const int n = int(p.cols.size());
        std::vector<float> acc(size_t(n) * 4);
        for (int y = 0; y < d.h; y++) {
            const double sy = m.i11 * (y - m.c12);
            if (!Inside(sy, s.h))
                continue;
            const int iy = FloorTap(sy);
            float w[4];
            CubicWeights(float(sy - iy), w);
            const float* rows[4];
            for (int j = 0; j < 4; j++)
                rows[j] = cache.Row(iy - 1 + j);
            BlendRows(rows, w, acc.data(), 4 * n);
            StoreRow(acc.data(), p.cols.data(), n, d.p + intptr_t(y) * d.step);
        }
        return kOk;
    } catch (const std::bad_alloc&) {
        return kErrNoMem;
    }
}

} // namespace prim::warp
