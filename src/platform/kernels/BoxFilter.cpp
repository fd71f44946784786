// Box filter with running sums (see BoxRows.h): per output row one pass that moves the column
// sums down a row and takes their prefix sums, and one pass of differences and divisions, each
// a loop over contiguous memory without a dependency from pixel to pixel. The loops here are
// the plain versions, with SSE2 and AVX2 ones in BoxRowsX86.cpp; the one list of instruction
// sets (Isa) picks among them, so the tests reach every path on any machine that runs it.
#include "platform/kernels/BoxRows.h"
#include "platform/kernels/BoxSeeds.h"
#include "platform/kernels/ImagePrims.h"
#include "platform/kernels/KernelUtil.h"
#include "platform/ThreadPool.h"

#include <atomic>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace prim {
namespace box {
namespace {

template <class T>
PRIM_INLINE void PlainPrefixBody(const T* sums, size_t from, size_t n, uint32_t run, uint32_t* evens, uint32_t* odds)
{
    for (size_t x = from; x < n; x++) {
        run += sums[x];
        if (x % 2 == 0)
            odds[x / 2] = run;
        else
            evens[x / 2 + 1] = run;
    }
}

void Prefix16(const uint16_t* sums, size_t n, uint32_t* evens, uint32_t* odds)
{
    evens[0] = 0;
    PlainPrefix(sums, 0, n, 0, evens, odds);
}

void MovePrefix16(uint16_t* sums, const uint8_t* enter, const uint8_t* leave, size_t n, uint32_t* evens,
                  uint32_t* odds, const uint8_t* keep, uint8_t* kept)
{
    if (keep)
        std::memcpy(kept, keep, n);
    PlainMoveRow(sums, enter, leave, n);
    Prefix16(sums, n, evens, odds);
}

void Prefix32(const uint32_t* sums, size_t n, uint32_t* evens, uint32_t* odds)
{
    evens[0] = 0;
    PlainPrefix(sums, 0, n, 0, evens, odds);
}

void Means(const uint32_t* evens, const uint32_t* odds, size_t r, uint8_t* dst, size_t w, const AreaDivider& div)
{
    PlainMeans(evens, odds, r, dst, 0, w, div);
}

constexpr RowKernels kPlain = {AddRows16, AddRows32, MoveRow32, Prefix16, MovePrefix16, Prefix32, Means};

// Largest radius accepted: keeps the box sums within 32 bits and the divider exact.
constexpr int kMaxRadius = 1023;

// The column sums and prefix row of one filter call; T is the column sum type.
template <class T>
class BoxRunner {
public:
    BoxRunner(const RowKernels& k, int w, int r)
        : k_(k), w_(size_t(w)), r_(size_t(r)), width_(size_t(w) + 2 * size_t(r)), span_(2 * size_t(r) + 1),
          sums_(width_), evens_(width_ / 2 + 1), odds_(width_ / 2 + 1), div_(uint32_t(span_ * span_))
    {
    }

    // Column sums of the first 2r+1 rows; first points at column -r of row -r. They are added
    // from the last row up, so that the rows the box leaves first are the ones read last, still
    // in the cache when they leave.
    void Start(const uint8_t* first, int step) { AddRows(sums_.data(), first + intptr_t(span_ - 1) * step, -step); }
    // Or column sums made beforehand, width + 2r of them.
    void Start(const T* seed) { std::copy(seed, seed + width_, sums_.begin()); }

    // The first output row, from the column sums Start left.
    void EmitFirst(uint8_t* d)
    {
        Prefix(sums_.data());
        k_.means(evens_.data(), odds_.data(), r_, d, w_, div_);
    }

    // Moves the box one row down (enter is the row coming in, leave the one going out) and
    // writes the next output row; keep, when given, is a row to copy to kept first.
    void Emit(const uint8_t* enter, const uint8_t* leave, uint8_t* d, const uint8_t* keep = nullptr,
              uint8_t* kept = nullptr)
    {
        MovePrefix(sums_.data(), enter, leave, keep, kept);
        k_.means(evens_.data(), odds_.data(), r_, d, w_, div_);
    }

private:
    void AddRows(uint16_t* sums, const uint8_t* first, int step) { k_.addRows16(sums, first, step, span_, width_); }
    void AddRows(uint32_t* sums, const uint8_t* first, int step) { k_.addRows32(sums, first, step, span_, width_); }
    void Prefix(const uint16_t* sums) { k_.prefix16(sums, width_, evens_.data(), odds_.data()); }
    void Prefix(const uint32_t* sums) { k_.prefix32(sums, width_, evens_.data(), odds_.data()); }
    void MovePrefix(uint16_t* sums, const uint8_t* enter, const uint8_t* leave, const uint8_t* keep, uint8_t* kept)
    {
        k_.movePrefix16(sums, enter, leave, width_, evens_.data(), odds_.data(), keep, kept);
    }
    void MovePrefix(uint32_t* sums, const uint8_t* enter, const uint8_t* leave, const uint8_t* keep, uint8_t* kept)
    {
        if (keep)
            std::memcpy(kept, keep, width_);
        k_.moveRow32(sums, enter, leave, width_);
        Prefix(sums);
    }

    const RowKernels& k_;
    size_t w_, r_, width_, span_;
    std::vector<T> sums_;
    std::vector<uint32_t> evens_, odds_;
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
    if (int64_t(step) < int64_t(w) + 2 * r)
        return kErrStep;
    return kOk;
}

// The rows of one piece; seed, when given, holds the column sums of its first box.
template <class T>
void Run(const RowKernels& k, const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int w, int h, int r,
         const T* seed = nullptr)
{
    BoxRunner<T> box(k, w, r);
    const uint8_t* top = src - intptr_t(r) * srcStep - r;  // row -r, column -r
    if (seed)
        box.Start(seed);
    else
        box.Start(top, srcStep);
    box.EmitFirst(dst);
    for (int y = 1; y < h; y++)
        box.Emit(top + intptr_t(y + 2 * r) * srcStep, top + intptr_t(y - 1) * srcStep, dst + intptr_t(y) * dstStep);
}

// Row y of the region is overwritten when output row y is written, but the box still needs its
// original until output row y + r + 1 removes it. The originals are kept in a ring of r + 2
// rows, one more than the box holds, so that the row being saved never takes the slot of the
// row leaving the box in the same step.
template <class T>
void RunInPlace(const RowKernels& k, uint8_t* buf, int step, int w, int h, int r)
{
    const size_t width = size_t(w) + 2 * r, slots = size_t(r) + 2;
    const std::unique_ptr<uint8_t[]> ring = std::make_unique_for_overwrite<uint8_t[]>(width * slots);
    BoxRunner<T> box(k, w, r);
    uint8_t* top = buf - intptr_t(r) * step - r;
    box.Start(top, step);
    for (int y = 0; y < h; y++) {
        uint8_t* row = top + intptr_t(y + r) * step;
        uint8_t* slot = &ring[width * (size_t(y) % slots)];
        if (y == 0) {
            std::memcpy(slot, row, width);
            box.EmitFirst(row + r);
            continue;
        }
        const int leaving = y - 1 - r;  // region row leaving the box, overwritten once y > r
        const uint8_t* leave = leaving >= 0 ? &ring[width * (size_t(leaving) % slots)] : top + intptr_t(y - 1) * step;
        box.Emit(top + intptr_t(y + 2 * r) * step, leave, row + r, row, slot);
    }
}

} // namespace

void AddRows16(uint16_t* sums, const uint8_t* first, ptrdiff_t step, size_t count, size_t n)
{
    PlainAddRows(sums, first, step, count, n);
}

void AddRows32(uint32_t* sums, const uint8_t* first, ptrdiff_t step, size_t count, size_t n)
{
    PlainAddRows(sums, first, step, count, n);
}

void MoveRow32(uint32_t* sums, const uint8_t* enter, const uint8_t* leave, size_t n)
{
    PlainMoveRow(sums, enter, leave, n);
}

void PlainPrefix(const uint16_t* sums, size_t from, size_t n, uint32_t run, uint32_t* evens, uint32_t* odds)
{
    PlainPrefixBody(sums, from, n, run, evens, odds);
}

void PlainPrefix(const uint32_t* sums, size_t from, size_t n, uint32_t run, uint32_t* evens, uint32_t* odds)
{
    PlainPrefixBody(sums, from, n, run, evens, odds);
}

// P[2j + 2r + 1] − P[2j] = odds[j + r] − evens[j]; P[2j + 2r + 2] − P[2j + 1] = evens[j + r + 1] − odds[j].
void PlainMeans(const uint32_t* evens, const uint32_t* odds, size_t r, uint8_t* dst, size_t from, size_t w,
                const AreaDivider& div)
{
    for (size_t x = from; x < w; x++) {
        const size_t j = x / 2;
        dst[x] = x % 2 == 0 ? div(odds[j + r] - evens[j]) : div(evens[j + r + 1] - odds[j]);
    }
}

const RowKernels* KernelsFor(Isa isa) { return isa == Isa::Scalar ? &kPlain : KernelsForX86(isa); }

const RowKernels& BestKernels()
{
    static const RowKernels* best = [] {
        for (Isa isa : {Isa::Avx2, Isa::Sse2})
            if (const RowKernels* k = KernelsFor(isa))
                return k;
        return &kPlain;
    }();
    return *best;
}

// The fewest rows worth a piece of their own.
int64_t PieceRows(int w) { return (ThreadPool::kMinPiecePixels + w - 1) / w; }

// One piece a thread. A piece sums its own first box, 2r + 1 rows, a small part of its work
// (a row of column sums costs a few per cent of an output row) until the box is much taller
// than the piece; from there the pieces start from sums made in one pass down the columns first
// (BoxSeeds.h), which costs about a piece's rows whatever r is, and one more hand-out to the
// threads.
template <class T>
int RunPieces(const RowKernels& k, const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int w, int h, int r)
{
    const int pieces = int(std::clamp<int64_t>(h / PieceRows(w), 1, ThreadPool::Get().Threads()));
    const size_t span = 2 * size_t(r) + 1, width = size_t(w) + 2 * size_t(r);
    std::vector<int64_t> starts;  // piece p has rows [starts[p], starts[p + 1])
    std::vector<T> seeds;         // piece p's first column sums at p·width, when made beforehand
    try {
        for (int p = 0; p <= pieces; p++)
            starts.push_back(int64_t(h) * p / pieces);
        if (pieces > 1 && span > 2 * size_t(h / pieces)) {
            seeds.resize(size_t(pieces) * width);
            const std::vector<int64_t> firsts(starts.begin(), starts.end() - 1);
            ColumnSeeds(k, src - intptr_t(r) * srcStep - r, srcStep, width, span, firsts, seeds.data());
        }
    } catch (const std::bad_alloc&) {
        return kErrNoMem;
    }
    std::atomic<bool> failed{false};
    ThreadPool::Get().For(pieces, 1, [&](int64_t p0, int64_t p1) {
        for (size_t p = size_t(p0); p < size_t(p1); p++) {
            const int64_t y0 = starts[p];
            try {
                Run<T>(k, src + y0 * srcStep, srcStep, dst + y0 * dstStep, dstStep, w, int(starts[p + 1] - y0), r,
                       seeds.empty() ? nullptr : &seeds[p * width]);
            } catch (const std::bad_alloc&) {
                failed = true;
            }
        }
    });
    return failed ? kErrNoMem : kOk;
}

int Filter(const RowKernels& k, const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int w, int h, int r)
{
    if (int s = CheckBox(src, srcStep, w, h, r))
        return s;
    if (!dst)
        return kErrNull;
    if (dstStep < w)
        return kErrStep;
    if (r == 0) {
        for (int y = 0; y < h; y++)
            std::memmove(dst + intptr_t(y) * dstStep, src + intptr_t(y) * srcStep, size_t(w));
        return kOk;
    }
    return r <= kMaxRadius16 ? RunPieces<uint16_t>(k, src, srcStep, dst, dstStep, w, h, r)
                             : RunPieces<uint32_t>(k, src, srcStep, dst, dstStep, w, h, r);
}

namespace {

// In place on several threads: the rows one piece overwrites are read by its neighbours, so
// the region is filtered into a copy of its output rows, which then goes back. The copy holds w
// bytes a row whatever r is, and the region goes through in strips of a few megabytes: the last
// r rows of a strip wait in the copy until the next strip has read their originals. Answers
// the status, or kNotSplit (nothing written) when the work is too small to split or the copy
// cannot be had.
constexpr int kNotSplit = 1;
constexpr size_t kStripBytes = size_t(1) << 23;

int FilterSplitInPlace(const RowKernels& k, uint8_t* buf, int step, int w, int h, int r)
{
    const int threads = ThreadPool::Get().Threads();
    const int64_t piece = PieceRows(w);
    if (threads < 2 || h < 2 * piece)
        return kNotSplit;
    // A strip holds r rows back for the next one, so it is kept a few boxes tall.
    const int64_t least = std::max({threads * piece, int64_t(kStripBytes / size_t(w)), 4 * (2 * int64_t(r) + 1)});
    const int strip = int(std::min<int64_t>(h, least)), held = strip < h ? r : 0;
    const size_t row = size_t(w);
    std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[row * (size_t(strip) + size_t(held))]);
    if (!out)
        return kNotSplit;
    int kept = 0;  // rows the strip before held back, at the start of the copy
    for (int s0 = 0; s0 < h; s0 += strip) {
        const int n = std::min(strip, h - s0), keep = s0 + n < h ? held : 0;
        if (int st = Filter(k, buf + intptr_t(s0) * step, step, &out[row * size_t(kept)], w, w, n, r))
            return st;
        // Copy row t is region row s0 - kept + t.
        const int back = kept + n - keep;
        ParallelRows(back, w, [&](int t0, int t1) {
            for (int t = t0; t < t1; t++)
                std::memcpy(buf + intptr_t(s0 - kept + t) * step, &out[row * size_t(t)], row);
        });
        std::memmove(&out[0], &out[row * size_t(back)], row * size_t(keep));
        kept = keep;
    }
    return kOk;
}

} // namespace

int FilterInPlace(const RowKernels& k, uint8_t* buf, int step, int w, int h, int r)
{
    if (int s = CheckBox(buf, step, w, h, r))
        return s;
    if (r == 0)
        return kOk;
    if (int s = FilterSplitInPlace(k, buf, step, w, h, r); s != kNotSplit)
        return s;
    try {
        if (r <= kMaxRadius16)
            RunInPlace<uint16_t>(k, buf, step, w, h, r);
        else
            RunInPlace<uint32_t>(k, buf, step, w, h, r);
    } catch (const std::bad_alloc&) {
        return kErrNoMem;
    }
    return kOk;
}

} // namespace box

int BoxFilter(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int w, int h, int r)
{
    return box::Filter(box::BestKernels(), src, srcStep, dst, dstStep, w, h, r);
}

int BoxFilterInPlace(uint8_t* buf, int step, int w, int h, int r)
{
    return box::FilterInPlace(box::BestKernels(), buf, step, w, h, r);
}

} // namespace prim
