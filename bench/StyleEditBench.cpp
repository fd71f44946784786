// One step of a dragged style slider on the reference logo at full HD, two ways:
//   ShadowSizeStep, GlossOpacityStep: the document alone. The value written to the selected
//     shape through its property path, then the document brought up to date and drawn into an
//     image, as the canvas does on the scene-changed notice that follows every step.
//   DialogShadowSizeStep: what the user feels. The program's main window on the headless
//     window system with the reference logo, its star (linear fill, stroke, drop shadow and
//     gloss) selected and the style dialog open on the drop shadow; each iteration is one
//     mouse move of the shadow size slider with the button held, and the message loop run
//     until the canvas has presented the frame that shows it.
// The step must stay well inside a frame for the canvas to follow the pointer. The summary
// sets the dialog's step beside the document's own at each pool size.
#include "app/LogoApp.h"
#include "controls/FcSlider.h"
#include "controls/Slider2.h"
#include "controls/StyleDlg.h"
#include "imaging/FtLib.h"
#include "imaging/SImage.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowSystem.h"
#include "scene/PqScene.h"
#include "scene/SceneEdit.h"
#include "scene/StBase.h"

#include "BenchHooks.h"
#include "HeadlessProgram.h"
#include "ReferenceLogo.h"
#include "ThreadBench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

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
BENCHMARK(BM_ShadowSizeStep)->ArgName("threads")->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GlossOpacityStep(benchmark::State& state) { Step(state, "styles.glitter.opacity", 10, 90); }
BENCHMARK(BM_GlossOpacityStep)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program started headless on a full HD screen, with settings and user data of its own,
// showing the reference logo with its star selected.
struct App : HeadlessProgram {
    App() : HeadlessProgram("quillane-style-bench", kW, kH)
    {
        PqScene& doc = *StBase::gscene;
        PqSceneHolder fresh;
        doc.CopyHeader(&fresh);
        reference::BuildReference(fresh);
        app->mwnd.DocumentReplaced(fresh, "", "reference");
        {
            SceneEdit edit(doc, SceneEdit::kNoStep);
            doc.SelectOnly(doc.objs[1]);
        }
        ws->PumpUntilIdle();
    }
    ~App()
    {
        if (StyleDlg* d = StyleDlg::Current()) d->Destroy();
        ws->PumpUntilIdle();
    }
    int Presents() const { return hb->Native(app->mwnd.Handle())->presents; }
    // Runs the message loop until the canvas has drawn a frame since frames and presented
    // it since presents; timers that the frame may wait on are let run a millisecond at a
    // time. False when it never came.
    bool PumpUntilShown(int frames, int presents)
    {
        for (int i = 0; i < 1000; i++) {
            ws->PumpUntilIdle();
            if (app->mwnd.view.Frames() > frames && Presents() > presents) return true;
            hb->Advance(1);
        }
        return false;
    }
};

void BM_DialogShadowSizeStep(benchmark::State& state)
{
    threadbench::PoolScope pool(state.range(0));
    App a;
    StyleDlg* dlg = StyleDlg::Open(&a.app->mwnd, PqScene::kPageOutShad);
    a.ws->PumpUntilIdle();
    auto* row = dlg ? dynamic_cast<FcSlider*>(dlg->outshad.FindCtrl("size")) : nullptr;
    if (!row) {
        state.SkipWithError("no shadow size slider");
        return;
    }
    Slider2& s = row->slider;
    const Rect sr = s.GetWindowRect();
    // A mouse step of more than one index of the slider: every step changes the value.
    const int dx = sr.Width() / std::max(1, s.MaxIndex()) + 1;
    const int y = sr.CenterPoint().y, x0 = sr.left + sr.Width() / 8;
    constexpr int kSteps = 12;  // back and forth over the lower sizes
    a.hb->MoveMouse(Point(x0, y));
    a.hb->Press(MOUSE_LEFT, Point(x0, y));
    a.ws->PumpUntilIdle();
    int step = 0, missed = 0;
    for (auto _ : state) {
        step = (step + 1) % (2 * kSteps);
        const int k = step < kSteps ? step : 2 * kSteps - step;
        const int frames = a.app->mwnd.view.Frames(), presents = a.Presents(), was = row->GetValue();
        a.hb->MoveMouse(Point(x0 + k * dx, y));
        if (!a.PumpUntilShown(frames, presents) || row->GetValue() == was) missed++;
    }
    a.hb->Release(MOUSE_LEFT, Point(x0, y));
    a.ws->PumpUntilIdle();
    if (missed) state.SkipWithError((std::to_string(missed) + " steps showed no change on the canvas").c_str());
}
BENCHMARK(BM_DialogShadowSizeStep)->ArgName("threads")->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// A case's median at one pool size (its one run when it ran once), 0 when it did not run.
double FigureAt(const std::vector<benchhooks::Run>& runs, const std::string& name, const std::string& threads)
{
    double one = 0;
    for (const benchhooks::Run& r : runs) {
        if (r.error_occurred || r.run_name.function_name != name || r.run_name.args != "threads:" + threads) continue;
        if (r.run_type != benchhooks::Run::RT_Aggregate) one = r.GetAdjustedRealTime();
        else if (r.aggregate_name == "median") return r.GetAdjustedRealTime();
    }
    return one;
}

// The dialog's step beside the document's own, by pool size.
void PrintPeers(const std::vector<benchhooks::Run>& runs)
{
    bool header = false;
    for (const char* threads : {"1", "2", "0"}) {
        const double dialog = FigureAt(runs, "BM_DialogShadowSizeStep", threads);
        const double doc = FigureAt(runs, "BM_ShadowSizeStep", threads);
        if (dialog <= 0 && doc <= 0) continue;
        if (!header) std::printf("\nshadow size step, ms   through the dialog   document only\n");
        header = true;
        std::printf("threads:%-14s %18.2f %15.2f\n", threads, dialog, doc);
    }
}
[[maybe_unused]] const bool kPeers = benchhooks::OnSummary(PrintPeers);

}  // namespace
