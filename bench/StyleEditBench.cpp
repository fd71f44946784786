// One step of a dragged style slider on the reference logo at full HD, two ways:
//   ShadowSizeStep, GlossOpacityStep: the document alone. The value written to the selected
//     shape through its property path, then the document brought up to date and drawn whole
//     into an image, as the canvas does on the scene-changed notice that follows every step.
//   DialogShadowSizeStep: what the user feels. The program's main window on the headless
//     window system with the reference logo, its star (linear fill, stroke, drop shadow and
//     gloss) selected and the style dialog open on the drop shadow; each iteration is one
//     mouse move of the shadow size slider with the button held, and the message loop run
//     until the canvas has presented the frame that shows it. The headless clock follows the
//     wall clock there: a timer the step waits on costs its delay, as on a user's screen.
// Both shadow rows sweep the same sizes (kShadowSizes, back and forth), so that they differ
// only in what lies between the slider and the document: the dialog, the message loop and
// the canvas's partial redraw.
// The step must stay well inside a frame for the canvas to follow the pointer. The summary
// sets the dialog's step beside the document's own at each pool size.
#include "app/main/LogoApp.h"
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

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kW = 1920, kH = 1080;
// Multiples of 10, which the slider reaches whatever its step (1, 2, 5 or 10) at its width.
const std::vector<int> kShadowSizes = {10, 20, 30, 40, 50, 60};

// The k-th value of a sweep back and forth over values (the ends once each round).
int PingPong(const std::vector<int>& values, size_t k)
{
    const size_t n = values.size(), round = n > 1 ? 2 * (n - 1) : 1;
    const size_t i = k % round;
    return values[i < n ? i : round - i];
}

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

void Step(benchmark::State& state, const char* path, const std::vector<int>& values)
{
    threadbench::PoolScope pool(state.range(0));
    Canvas c;
    size_t k = 0;
    for (auto _ : state) {
        c.doc.SetParam(path, PingPong(values, ++k));
        c.Draw();
        benchmark::DoNotOptimize(c.img.buf);
    }
}

void BM_ShadowSizeStep(benchmark::State& state) { Step(state, "styles.outshad.size", kShadowSizes); }
BENCHMARK(BM_ShadowSizeStep)->ArgName("threads")->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GlossOpacityStep(benchmark::State& state)
{
    std::vector<int> opacities;
    for (int v = 10; v <= 90; v++) opacities.push_back(v);
    Step(state, "styles.glitter.opacity", opacities);
}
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
    // it since presents. A timer the frame waits on is waited for on the wall clock before
    // the headless clock is moved to it. False when it never came (within a second of
    // timers).
    bool PumpUntilShown(int frames, int presents)
    {
        uint64_t waited = 0;
        for (;;) {
            ws->PumpUntilIdle();
            if (app->mwnd.view.Frames() > frames && Presents() > presents) return true;
            const uint64_t due = ws->NextTimerDue(), now = hb->NowMs();
            if (due == UINT64_MAX || waited > 1000) return false;
            const uint64_t wait = due > now ? due - now : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
            hb->Advance(wait);
            waited += wait + 1;
        }
    }
    // Drags the held slider to x and lets the step show.
    void DragTo(Point p)
    {
        hb->MoveMouse(p);
        ws->PumpUntilIdle();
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
    const int y = sr.CenterPoint().y;
    a.hb->MoveMouse(Point(sr.left, y));
    a.hb->Press(MOUSE_LEFT, Point(sr.left, y));
    a.ws->PumpUntilIdle();
    // Where the mouse puts each size, found by dragging there before anything is timed.
    std::vector<int> xs;
    for (int size : kShadowSizes) {
        int lo = sr.left, hi = sr.right - 1;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            a.DragTo(Point(mid, y));
            if (s.GetValue() < size) lo = mid + 1;
            else hi = mid;
        }
        a.DragTo(Point(lo, y));
        if (s.GetValue() != size) {
            state.SkipWithError(("the slider does not reach size " + std::to_string(size)).c_str());
            return;
        }
        xs.push_back(lo);
    }
    size_t k = 0;
    int missed = 0;
    for (auto _ : state) {
        const int frames = a.app->mwnd.view.Frames(), presents = a.Presents(), was = row->GetValue();
        a.hb->MoveMouse(Point(PingPong(xs, ++k), y));
        if (!a.PumpUntilShown(frames, presents) || row->GetValue() == was) missed++;
    }
    const int x0 = xs.front();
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
