// Rendering of the reference logo at full HD: a dozen filled shapes and groups using every
// composition code, with solid, linear and radial fills, a blur and a spread, and every effect
// switched on somewhere: stroke, shadows, glows, emboss, gloss and reflection. "Uncached"
// rebuilds every shape's mask and image each frame (as after a style change); "Cached" is an
// ordinary redraw of an unchanged document, which composites the document's kept image. Each
// case runs on one thread, on two and on one per core.
#include "imaging/FtLib.h"
#include "imaging/SImage.h"
#include "scene/PqGroup.h"

#include "ReferenceLogo.h"
#include "ThreadBench.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kW = 1920, kH = 1080;

struct Frame {
    PqGroup doc;
    SImage img;
    Frame()
    {
        FtLib::InitLibrary();
        reference::BuildReference(doc);
        img.Create(kW, kH, 0);
        doc.Update(Mat4::Identity(), Mat4::Identity(), Mat4::Identity());
        doc.Render(img, Point());
    }
    void Draw()
    {
        img.Fill(0xFFFFFFFFu);
        doc.Update(Mat4::Identity(), Mat4::Identity(), Mat4::Identity());
        doc.Render(img, Point());
    }
};

void BM_RenderUncached(benchmark::State& state)
{
    threadbench::PoolScope pool(state.range(0));
    Frame f;
    for (auto _ : state) {
        f.doc.Invalidate();
        f.Draw();
        benchmark::DoNotOptimize(f.img.buf);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kW) * kH);
}
// Wall time: the pixel threads work while the caller waits, so its CPU time would overstate the rate.
BENCHMARK(BM_RenderUncached)->ArgName("threads")->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderCached(benchmark::State& state)
{
    threadbench::PoolScope pool(state.range(0));
    Frame f;
    for (auto _ : state) {
        f.Draw();
        benchmark::DoNotOptimize(f.img.buf);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kW) * kH);
}
BENCHMARK(BM_RenderCached)->ArgName("threads")->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

