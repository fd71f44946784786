// Speed of the image primitives on a full-HD frame and on a small tile, beside memcpy of the
// same bytes (the memory limit) and pixman's compositing of the same operation (the peer).
//
// The peers run on one thread, so each primitive runs on one thread too ("/1t"), timed in the
// calling thread's CPU time like the peers; a second run on the pixel threads ("/threads"),
// timed on the wall clock, shows what the program gets. Every iteration starts from the same
// pixels: an operator that writes into one of its sources (over, in, out, a filter in place)
// would otherwise measure its own earlier output, such as a destination already opaque or
// already cleared. The copy that puts them back is not timed. After the runs a table gives
// each primitive's time on one thread as a multiple of its references (thread CPU time against
// thread CPU time), and the threaded time against memcpy's on the wall clock, from the medians
// when the cases were repeated.
#include "platform/ThreadPool.h"
#include "platform/kernels/ImagePrims.h"

#include "BenchHooks.h"

#include <benchmark/benchmark.h>

#ifdef QUILLANE_HAVE_PIXMAN
#include <pixman.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Size {
    int w, h;
    std::string Name() const { return std::to_string(w) + "x" + std::to_string(h); }
};
const Size kSizes[] = {{1920, 1080}, {256, 256}};

// Premultiplied pixels with every kind of alpha, so no operator can take a shortcut.
std::vector<uint8_t> Pixels(int w, int h, unsigned seed)
{
    std::vector<uint8_t> v(size_t(w) * h * 4);
    for (size_t i = 0; i < v.size(); i += 4) {
        seed = seed * 1103515245u + 12345u;
        const uint8_t a = uint8_t(seed >> 24);
        v[i + 3] = a;
        for (int c = 0; c < 3; c++)
            v[i + c] = uint8_t(((seed >> (8 * c)) & 0xFF) * a / 255);
    }
    return v;
}

std::vector<uint8_t> Bytes(size_t n, unsigned seed)
{
    std::vector<uint8_t> v(n);
    for (auto& b : v)
        b = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
    return v;
}

void SetBytes(benchmark::State& st, size_t bytes)
{
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(bytes));
}

// How a case runs: on one thread in CPU time, or on the pixel threads in wall time.
enum class Mode { OneThread, Threaded };

double Seconds(clockid_t clock)
{
    timespec t;
    clock_gettime(clock, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// Each iteration calls restore (not timed), then times op.
template <class Restore, class Op>
void Timed(benchmark::State& st, Mode mode, const Restore& restore, const Op& op)
{
    const int old = ThreadPool::Get().Threads();
    ThreadPool::Get().SetThreads(mode == Mode::OneThread ? 1 : 0);
    const clockid_t clock = mode == Mode::OneThread ? CLOCK_THREAD_CPUTIME_ID : CLOCK_MONOTONIC;
    double wall = 0;
    for (auto _ : st) {
        restore();
        const double t0 = Seconds(clock), w0 = Seconds(CLOCK_MONOTONIC);
        op();
        const double t1 = Seconds(clock), w1 = Seconds(CLOCK_MONOTONIC);
        st.SetIterationTime(t1 - t0);
        wall += w1 - w0;
        benchmark::ClobberMemory();
    }
    // The wall time beside it, so that a threaded case is set against a copy on the same clock.
    st.counters["wall_ns"] = benchmark::Counter(1e9 * wall, benchmark::Counter::kAvgIterations);
    ThreadPool::Get().SetThreads(old);
}

// Puts pristine back into live.
auto Restorer(std::vector<uint8_t>& live, const std::vector<uint8_t>& pristine)
{
    return [&live, &pristine] { std::memcpy(live.data(), pristine.data(), live.size()); };
}

void Nothing() {}

void Memcpy(benchmark::State& st, Size s, int channels)
{
    const size_t n = size_t(s.w) * s.h * channels;
    std::vector<uint8_t> a = Bytes(n, 1), b(n);
    Timed(st, Mode::OneThread, Nothing, [&] {
        std::memcpy(b.data(), a.data(), n);
        benchmark::DoNotOptimize(b.data());
    });
    SetBytes(st, n);
}

// The compositions as the raster engine calls them: the destination is one of the sources.
struct CompOp {
    const char* name;
    prim::AlphaOp op;
    bool destFirst;  // dst = D op S rather than S op D
#ifdef QUILLANE_HAVE_PIXMAN
    pixman_op_t pixman;  // dst = S op' dst
#endif
};
const CompOp kOps[] = {
#ifdef QUILLANE_HAVE_PIXMAN
    {"over", prim::AlphaOver, false, PIXMAN_OP_OVER},
    {"out", prim::AlphaOut, true, PIXMAN_OP_OUT_REVERSE},
    {"in", prim::AlphaIn, true, PIXMAN_OP_IN_REVERSE},
    {"atop", prim::AlphaAtop, false, PIXMAN_OP_ATOP},
    {"plus", prim::AlphaPlus, true, PIXMAN_OP_ADD},
#else
    {"over", prim::AlphaOver, false}, {"out", prim::AlphaOut, true},
    {"in", prim::AlphaIn, true},      {"atop", prim::AlphaAtop, false},
    {"plus", prim::AlphaPlus, true},
#endif
};

void Comp(benchmark::State& st, Size s, CompOp op, Mode mode)
{
    const std::vector<uint8_t> S = Pixels(s.w, s.h, 1), D0 = Pixels(s.w, s.h, 2);
    std::vector<uint8_t> D = D0;
    const int step = 4 * s.w;
    Timed(st, mode, Restorer(D, D0), [&] {
        const uint8_t* a = op.destFirst ? D.data() : S.data();
        const uint8_t* b = op.destFirst ? S.data() : D.data();
        if (prim::AlphaComp(a, step, b, step, D.data(), step, s.w, s.h, op.op))
            st.SkipWithError("AlphaComp failed");
    });
    SetBytes(st, size_t(step) * s.h);
}

#ifdef QUILLANE_HAVE_PIXMAN
void PixmanComp(benchmark::State& st, Size s, CompOp op)
{
    std::vector<uint8_t> S = Pixels(s.w, s.h, 1), D0 = Pixels(s.w, s.h, 2);
    std::vector<uint8_t> D = D0;
    const int step = 4 * s.w;
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, s.w, s.h, (uint32_t*)S.data(), step);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, s.w, s.h, (uint32_t*)D.data(), step);
    Timed(st, Mode::OneThread, Restorer(D, D0),
          [&] { pixman_image_composite32(op.pixman, src, nullptr, dst, 0, 0, 0, 0, 0, 0, s.w, s.h); });
    pixman_image_unref(src);
    pixman_image_unref(dst);
    SetBytes(st, size_t(step) * s.h);
}
#endif

void Twist(benchmark::State& st, Size s, Mode mode)
{
    std::vector<uint8_t> a = Pixels(s.w, s.h, 3), d(a.size());
    const float m[3][4] = {{0.8f, 0.1f, 0.1f, 5}, {0.2f, 0.7f, 0.1f, -3}, {0.1f, 0.3f, 0.6f, 0}};
    Timed(st, mode, Nothing, [&] {
        if (prim::ColorTwist(a.data(), 4 * s.w, d.data(), 4 * s.w, s.w, s.h, m) != prim::kOk)
            st.SkipWithError("ColorTwist failed");
    });
    SetBytes(st, a.size());
}

void Premul(benchmark::State& st, Size s, Mode mode)
{
    const std::vector<uint8_t> a0 = Pixels(s.w, s.h, 4);
    std::vector<uint8_t> a = a0;
    Timed(st, mode, Restorer(a, a0), [&] {
        if (prim::Premultiply(a.data(), 4 * s.w, s.w, s.h) != prim::kOk)
            st.SkipWithError("Premultiply failed");
    });
    SetBytes(st, a.size());
}

// Shrinks by the ratio num/den in both directions; bytes counted are the source's.
void Shrink(benchmark::State& st, Size s, int num, int den, Mode mode)
{
    std::vector<uint8_t> a = Pixels(s.w, s.h, 5);
    const int dw = s.w * den / num, dh = s.h * den / num;
    std::vector<uint8_t> d(size_t(dw) * dh * 4);
    Timed(st, mode, Nothing, [&] {
        if (prim::SuperSample(a.data(), 4 * s.w, s.w, s.h, d.data(), 4 * dw, dw, dh) != prim::kOk)
            st.SkipWithError("SuperSample failed");
    });
    SetBytes(st, a.size());
}

// The region is the whole size; the mask around it is r wider on every side.
void Box(benchmark::State& st, Size s, int r, bool inPlace, Mode mode)
{
    const int mw = s.w + 2 * r, mh = s.h + 2 * r;
    const std::vector<uint8_t> a0 = Bytes(size_t(mw) * mh, 6);
    std::vector<uint8_t> a = a0, d(a.size());
    const size_t inset = size_t(r) * mw + r;
    auto restore = [&] {
        if (inPlace)
            std::memcpy(a.data(), a0.data(), a.size());
    };
    Timed(st, mode, restore, [&] {
        const int status = inPlace ? prim::BoxFilterInPlace(a.data() + inset, mw, s.w, s.h, r)
                                   : prim::BoxFilter(a.data() + inset, mw, d.data() + inset, mw, s.w, s.h, r);
        if (status != prim::kOk)
            st.SkipWithError("BoxFilter failed");
    });
    // Per pixel of the region filtered: the margin it reads too is the filter's cost, not its
    // output, and counted as bytes it would hide a time per region pixel that grows with r.
    SetBytes(st, size_t(s.w) * s.h);
}

// A picture turned by `angle` radians and scaled by 0.9 about the centre, destination the same
// size. Without a turn the placement is the common one of a picture scaled and moved.
void Warp(benchmark::State& st, Size s, double angle, Mode mode)
{
    std::vector<uint8_t> a = Pixels(s.w, s.h, 7), d(a.size());
    const double k = 0.9 * std::cos(angle), n = 0.9 * std::sin(angle);
    const double cx = s.w / 2.0, cy = s.h / 2.0;
    const double c[2][3] = {{k, -n, cx - k * cx + n * cy}, {n, k, cy - n * cx - k * cy}};
    Timed(st, mode, Nothing, [&] {
        if (prim::WarpAffineCubic(a.data(), 4 * s.w, s.w, s.h, d.data(), 4 * s.w, s.w, s.h, c) != prim::kOk)
            st.SkipWithError("WarpAffineCubic failed");
    });
    SetBytes(st, d.size());
}

// Each primitive's benchmark with the names of its references.
struct Entry {
    std::string name, memcpyRef, pixmanRef;
};
std::vector<Entry> gEntries;

template <class F>
void Register(const std::string& name, F f)
{
    benchmark::RegisterBenchmark(name.c_str(), f)->UseManualTime();
}

// A primitive's two runs, f(state, mode): on one thread and on the pixel threads.
template <class F>
void Add(const std::string& name, const std::string& memRef, const std::string& pixRef, F f)
{
    Register(name + "/1t", [f](benchmark::State& st) { f(st, Mode::OneThread); });
    Register(name + "/threads", [f](benchmark::State& st) { f(st, Mode::Threaded); });
    gEntries.push_back({name, memRef, pixRef});
}

void RegisterAll()
{
    const int radii[] = {1, 10, 30, 100};
    for (Size s : kSizes) {
        const std::string sz = "/" + s.Name(), mem4 = "memcpy4" + sz, mem1 = "memcpy1" + sz;
        Register(mem4, [s](benchmark::State& st) { Memcpy(st, s, 4); });
        Register(mem1, [s](benchmark::State& st) { Memcpy(st, s, 1); });
        for (const CompOp& op : kOps) {
            std::string pix;
#ifdef QUILLANE_HAVE_PIXMAN
            pix = std::string("pixman/") + op.name + sz;
            Register(pix, [s, op](benchmark::State& st) { PixmanComp(st, s, op); });
#endif
            Add(std::string("comp/") + op.name + sz, mem4, pix, [s, op](benchmark::State& st, Mode m) { Comp(st, s, op, m); });
        }
        Add("twist" + sz, mem4, "", [s](benchmark::State& st, Mode m) { Twist(st, s, m); });
        Add("premultiply" + sz, mem4, "", [s](benchmark::State& st, Mode m) { Premul(st, s, m); });
        Add("supersample/2:1" + sz, mem4, "", [s](benchmark::State& st, Mode m) { Shrink(st, s, 2, 1, m); });
        Add("supersample/3:2" + sz, mem4, "", [s](benchmark::State& st, Mode m) { Shrink(st, s, 3, 2, m); });
        for (int r : radii) {
            const std::string rs = "/r" + std::to_string(r);
            Add("box" + rs + sz, mem1, "", [s, r](benchmark::State& st, Mode m) { Box(st, s, r, false, m); });
            Add("box-in-place" + rs + sz, mem1, "", [s, r](benchmark::State& st, Mode m) { Box(st, s, r, true, m); });
        }
        Add("warp-cubic" + sz, mem4, "", [s](benchmark::State& st, Mode m) { Warp(st, s, 0.1745, m); });
        Add("warp-cubic-scale" + sz, mem4, "", [s](benchmark::State& st, Mode m) { Warp(st, s, 0.0, m); });
    }
}

void PrintRatios(const std::vector<benchhooks::Run>& runs)
{
    auto find = [&](const std::string& name) { return benchhooks::Figure(runs, name); };
    const bool any = std::any_of(gEntries.begin(), gEntries.end(),
                                 [&](const Entry& e) { return find(e.name + "/1t") > 0 || find(e.name + "/threads") > 0; });
    if (!any) return;
    std::printf("\n%-32s %12s %12s %14s %12s\n", "one thread, as a multiple of", "memcpy", "pixman", "threads (ns)",
                "x memcpy");
    auto wall = [&](const std::string& name) { return benchhooks::Figure(runs, name, "wall_ns"); };
    auto ratio = [](double t, double ref) { return t > 0 && ref > 0 ? std::to_string(t / ref).substr(0, 5) : std::string("-"); };
    for (const Entry& e : gEntries) {
        const double one = find(e.name + "/1t"), threaded = find(e.name + "/threads"), mem = find(e.memcpyRef);
        if (one <= 0 && threaded <= 0)
            continue;
        const std::string us = threaded > 0 ? std::to_string(threaded).substr(0, 8) : "-";
        std::printf("%-32s %12s %12s %14s %12s\n", e.name.c_str(), ratio(one, mem).c_str(),
                    ratio(one, find(e.pixmanRef)).c_str(), us.c_str(), ratio(wall(e.name + "/threads"), wall(e.memcpyRef)).c_str());
    }
    std::printf("pixel threads: %d\n", ThreadPool::Get().Threads());
}

[[maybe_unused]] const bool kRegistered = benchhooks::OnStart(RegisterAll) && benchhooks::OnSummary(PrintRatios);

} // namespace
