// One step of a dragged style slider on the reference logo at full HD: the value written to
// the selected shape through its property path (which drops that shape's cached rendering),
// then the document brought up to date and drawn, as the canvas does on the scene-changed
// notice that follows every step. The drop shadow's size and the gloss opacity of the
// star with a stroke, shadow and gloss stand for the sliders of the style forms; the step
// must stay well inside a frame for the canvas to follow the pointer.
#include "imaging/FtLib.h"
#include "imaging/SImage.h"
#include "scene/PqScene.h"

#include "ReferenceLogo.h"
#include "ThreadBench.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kW = 1920, kH = 1080;

struct Canvas {
    PqScene doc;
    SImage img;
    Canvas()
    {
        FtLib::InitLibrary();
        reference::BuildReference(doc);
        doc.SelectOnly(doc.objs[1]);  // the star with a stroke, a drop shadow and gloss
        img.Create(kW, kH, 0);
        Draw();
    }
    void Draw()
    {
        img.Fill(0xFFFFFFFFu);
        doc.Update();
        doc.Render(img, Point(), 0);
    }
};

void Step(benchmark::State& state, const char* path, int lo, int hi)
{
    threadbench::PoolScope pool(state.range(0));
    Canvas c;
    int v = lo;
    for (auto _ : state) {
        v = v >= hi ? lo : v + 1;
        c.doc.SetParam(path, v);
        c.Draw();
        benchmark::DoNotOptimize(c.img.buf);
    }
}

void BM_ShadowSizeStep(benchmark::State& state) { Step(state, "styles.outshad.size", 4, 60); }
BENCHMARK(BM_ShadowSizeStep)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GlossOpacityStep(benchmark::State& state) { Step(state, "styles.glitter.opacity", 10, 90); }
BENCHMARK(BM_GlossOpacityStep)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

