// Speed of the image primitives on a full-HD frame and on a small tile, beside memcpy of the
// same bytes (the memory limit) and pixman's compositing of the same operation (the peer).
// After the runs a table gives each primitive's time as a multiple of its references.
#include "platform/kernels/ImagePrims.h"

#include <benchmark/benchmark.h>

#ifdef QUILLANE_HAVE_PIXMAN
#include <pixman.h>
#endif

#include <cmath>
#include <cstdio>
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

void Memcpy(benchmark::State& st, Size s, int channels)
{
    const size_t n = size_t(s.w) * s.h * channels;
    std::vector<uint8_t> a = Bytes(n, 1), b(n);
    for (auto _ : st) {
        std::memcpy(b.data(), a.data(), n);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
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

void Comp(benchmark::State& st, Size s, CompOp op)
{
    std::vector<uint8_t> S = Pixels(s.w, s.h, 1), D = Pixels(s.w, s.h, 2);
    const int step = 4 * s.w;
    for (auto _ : st) {
        const uint8_t* a = op.destFirst ? D.data() : S.data();
        const uint8_t* b = op.destFirst ? S.data() : D.data();
        if (prim::AlphaComp(a, step, b, step, D.data(), step, s.w, s.h, op.op))
            st.SkipWithError("AlphaComp failed");
        benchmark::ClobberMemory();
    }
    SetBytes(st, size_t(step) * s.h);
}

#ifdef QUILLANE_HAVE_PIXMAN
void PixmanComp(benchmark::State& st, Size s, CompOp op)
{
    std::vector<uint8_t> S = Pixels(s.w, s.h, 1), D = Pixels(s.w, s.h, 2);
    const int step = 4 * s.w;
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, s.w, s.h, (uint32_t*)S.data(), step);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, s.w, s.h, (uint32_t*)D.data(), step);
    for (auto _ : st) {
        pixman_image_composite32(op.pixman, src, nullptr, dst, 0, 0, 0, 0, 0, 0, s.w, s.h);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
    SetBytes(st, size_t(step) * s.h);
}
#endif

void Twist(benchmark::State& st, Size s)
{
    std::vector<uint8_t> a = Pixels(s.w, s.h, 3), d(a.size());
    const float m[3][4] = {{0.8f, 0.1f, 0.1f, 5}, {0.2f, 0.7f, 0.1f, -3}, {0.1f, 0.3f, 0.6f, 0}};
    for (auto _ : st) {
        if (prim::ColorTwist(a.data(), 4 * s.w, d.data(), 4 * s.w, s.w, s.h, m) != prim::kOk)
            st.SkipWithError("ColorTwist failed");
        benchmark::ClobberMemory();
    }
    SetBytes(st, a.size());
}

void Premul(benchmark::State& st, Size s)
{
    std::vector<uint8_t> a = Pixels(s.w, s.h, 4);
    for (auto _ : st) {
        if (prim::Premultiply(a.data(), 4 * s.w, s.w, s.h) != prim::kOk)
            st.SkipWithError("Premultiply failed");
        benchmark::ClobberMemory();
    }
    SetBytes(st, a.size());
}

// Shrinks by the ratio num/den in both directions; bytes counted are the source's.
void Shrink(benchmark::State& st, Size s, int num, int den)
{
    std::vector<uint8_t> a = Pixels(s.w, s.h, 5);
    const int dw = s.w * den / num, dh = s.h * den / num;
    std::vector<uint8_t> d(size_t(dw) * dh * 4);
    for (auto _ : st) {
        if (prim::SuperSample(a.data(), 4 * s.w, s.w, s.h, d.data(), 4 * dw, dw, dh) != prim::kOk)
            st.SkipWithError("SuperSample failed");
        benchmark::ClobberMemory();
    }
    SetBytes(st, a.size());
}

// The region is the whole size; the mask around it is r wider on every side.
void Box(benchmark::State& st, Size s, int r, bool inPlace)
{
    const int mw = s.w + 2 * r, mh = s.h + 2 * r;
    std::vector<uint8_t> a = Bytes(size_t(mw) * mh, 6), d(a.size());
    const size_t inset = size_t(r) * mw + r;
    for (auto _ : st) {
        const int status = inPlace ? prim::BoxFilterInPlace(a.data() + inset, mw, s.w, s.h, r)
                                   : prim::BoxFilter(a.data() + inset, mw, d.data() + inset, mw, s.w, s.h, r);
        if (status != prim::kOk)
            st.SkipWithError("BoxFilter failed");
        benchmark::ClobberMemory();
    }
    SetBytes(st, size_t(s.w) * s.h);
}

// A picture turned by `angle` radians and scaled by 0.9 about the centre, destination the same
// size. Without a turn the placement is the common one of a picture scaled and moved.
void Warp(benchmark::State& st, Size s, double angle)
{
    std::vector<uint8_t> a = Pixels(s.w, s.h, 7), d(a.size());
    const double k = 0.9 * std::cos(angle), n = 0.9 * std::sin(angle);
    const double cx = s.w / 2.0, cy = s.h / 2.0;
    const double c[2][3] = {{k, -n, cx - k * cx + n * cy}, {n, k, cy - n * cx - k * cy}};
    for (auto _ : st) {
        if (prim::WarpAffineCubic(a.data(), 4 * s.w, s.w, s.h, d.data(), 4 * s.w, s.w, s.h, c) != prim::kOk)
            st.SkipWithError("WarpAffineCubic failed");
        benchmark::ClobberMemory();
    }
    SetBytes(st, d.size());
}

// Each primitive's benchmark with the names of its references.
struct Entry {
    std::string name, memcpyRef, pixmanRef;
};
std::vector<Entry> gEntries;

template <class F>
void Add(const std::string& name, const std::string& memRef, const std::string& pixRef, F f)
{
    benchmark::RegisterBenchmark(name.c_str(), f);
    gEntries.push_back({name, memRef, pixRef});
}

void RegisterAll()
{
    const int radii[] = {1, 10, 100};
    for (Size s : kSizes) {
        const std::string sz = "/" + s.Name(), mem4 = "memcpy4" + sz, mem1 = "memcpy1" + sz;
        benchmark::RegisterBenchmark(mem4.c_str(), [s](benchmark::State& st) { Memcpy(st, s, 4); });
        benchmark::RegisterBenchmark(mem1.c_str(), [s](benchmark::State& st) { Memcpy(st, s, 1); });
        for (const CompOp& op : kOps) {
            std::string pix;
#ifdef QUILLANE_HAVE_PIXMAN
            pix = std::string("pixman/") + op.name + sz;
            benchmark::RegisterBenchmark(pix.c_str(), [s, op](benchmark::State& st) { PixmanComp(st, s, op); });
#endif
            Add(std::string("comp/") + op.name + sz, mem4, pix, [s, op](benchmark::State& st) { Comp(st, s, op); });
        }
        Add("twist" + sz, mem4, "", [s](benchmark::State& st) { Twist(st, s); });
        Add("premultiply" + sz, mem4, "", [s](benchmark::State& st) { Premul(st, s); });
        Add("supersample/2:1" + sz, mem4, "", [s](benchmark::State& st) { Shrink(st, s, 2, 1); });
        Add("supersample/3:2" + sz, mem4, "", [s](benchmark::State& st) { Shrink(st, s, 3, 2); });
        for (int r : radii) {
            const std::string rs = "/r" + std::to_string(r);
            Add("box" + rs + sz, mem1, "", [s, r](benchmark::State& st) { Box(st, s, r, false); });
            Add("box-in-place" + rs + sz, mem1, "", [s, r](benchmark::State& st) { Box(st, s, r, true); });
        }
        Add("warp-cubic" + sz, mem4, "", [s](benchmark::State& st) { Warp(st, s, 0.1745); });
        Add("warp-cubic-scale" + sz, mem4, "", [s](benchmark::State& st) { Warp(st, s, 0.0); });
    }
}

// Keeps the time per iteration of every run for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (!r.error_occurred && r.aggregate_name.empty())
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

void PrintRatios(const RatioReporter& rep)
{
    std::printf("\n%-32s %12s %12s\n", "time as a multiple of", "memcpy", "pixman");
    for (const Entry& e : gEntries) {
        auto t = rep.times.find(e.name);
        if (t == rep.times.end())
            continue;
        auto ratio = [&](const std::string& ref) {
            auto it = rep.times.find(ref);
            return it == rep.times.end() ? std::string("-") : std::to_string(t->second / it->second).substr(0, 5);
        };
        std::printf("%-32s %12s %12s\n", e.name.c_str(), ratio(e.memcpyRef).c_str(), ratio(e.pixmanRef).c_str());
    }
}

} // namespace

int main(int argc, char** argv)
{
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    PrintRatios(rep);
    benchmark::Shutdown();
    return 0;
}
