#include "platform/kernels/BoxSeeds.h"

#include "platform/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <new>

namespace prim::box {
namespace {

// Bands of whole cache lines, so no two threads write the same line of the seeds.
constexpr size_t kBandColumns = 64;

void AddRows(const RowKernels& k, uint16_t* sums, const uint8_t* first, ptrdiff_t step, size_t count, size_t n)
{
    k.addRows16(sums, first, step, count, n);
}

void AddRows(const RowKernels& k, uint32_t* sums, const uint8_t* first, ptrdiff_t step, size_t count, size_t n)
{
    k.addRows32(sums, first, step, count, n);
}

// The seeds of columns [c0, c0 + n): run holds the sums of the rows above row `at`; passing the
// first row of a piece's box the seed takes run, passing its last row it becomes run minus that.
template <class T>
void SeedBand(const RowKernels& k, const uint8_t* top, ptrdiff_t step, size_t width, size_t span,
              const std::vector<int64_t>& starts, size_t c0, size_t n, T* seeds)
{
    std::vector<T> run(n, T(0));
    const size_t pieces = starts.size();
    size_t opened = 0, closed = 0;
    int64_t at = 0;
    while (closed < pieces) {
        const int64_t end = starts[closed] + int64_t(span);
        const int64_t next = opened < pieces ? std::min(starts[opened], end) : end;
        if (next > at)
            AddRows(k, run.data(), top + at * step + c0, step, size_t(next - at), n);
        at = next;
        for (; opened < pieces && starts[opened] == at; opened++)
            std::copy(run.begin(), run.end(), seeds + opened * width + c0);
        for (; closed < pieces && starts[closed] + int64_t(span) == at; closed++) {
            T* seed = seeds + closed * width + c0;
            for (size_t x = 0; x < n; x++)
                seed[x] = T(run[x] - seed[x]);
        }
    }
}

template <class T>
void Seeds(const RowKernels& k, const uint8_t* top, ptrdiff_t step, size_t width, size_t span,
           const std::vector<int64_t>& starts, T* seeds)
{
    std::atomic<bool> failed{false};
    const int64_t bands = int64_t((width + kBandColumns - 1) / kBandColumns);
    ThreadPool::Get().For(bands, 1, [&](int64_t b0, int64_t b1) {
        const size_t c0 = size_t(b0) * kBandColumns, c1 = std::min(width, size_t(b1) * kBandColumns);
        try {
            SeedBand(k, top, step, width, span, starts, c0, c1 - c0, seeds);
        } catch (const std::bad_alloc&) {
            failed = true;
        }
    });
    if (failed)
        throw std::bad_alloc();
}

} // namespace

void ColumnSeeds(const RowKernels& k, const uint8_t* top, ptrdiff_t step, size_t width, size_t span,
                 const std::vector<int64_t>& starts, uint16_t* seeds)
{
    Seeds(k, top, step, width, span, starts, seeds);
}

void ColumnSeeds(const RowKernels& k, const uint8_t* top, ptrdiff_t step, size_t width, size_t span,
                 const std::vector<int64_t>& starts, uint32_t* seeds)
{
    Seeds(k, top, step, width, span, starts, seeds);
}

} // namespace prim::box
