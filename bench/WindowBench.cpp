// Speed of repainting through the window system, beside a copy of the pixels the repaint
// changes (what it cannot do without) and beside that copy plus the window's drawing of the
// same pixels into its own image (what it does by design).
//   SmallRepaint: a 16x16 child (a caret, a hover) in a 1600x1000 window that also holds a
//     1200x800 canvas and a panel of controls, repainted and presented.
//   Canvas: the 1200x800 canvas shows a new frame of its own image (its copy into the window,
//     then composition and presentation).
//   CanvasDrawn: the same when the canvas draws its frame into the window directly (a pixel
//     stands for the drawing): what the window system itself adds to a full frame.
// Each runs headless and, when a display is reachable (DISPLAY set, e.g. under Xvfb), on X11;
// there SmallBareX11 puts the small child's pixels into a window of a bare Xlib program, the
// peer of SmallX11. Every row is timed on the wall clock, so that a headless row and its X11
// twin (whose time is partly the server's) compare on one clock.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/HeadlessBackend.h"
#include "platform/window/PaintDc.h"
#include "platform/window/WindowSystem.h"

#include "BareX11.h"
#include "BenchHooks.h"

namespace {

constexpr int kTopW = 1600, kTopH = 1000, kCanvasW = 1200, kCanvasH = 800, kSmall = 16;

// A window that shows an image of its own size, as the canvas does.
class ImageWnd : public Wnd {
public:
    PixelBuffer image;
    bool blits = true;
    LResult WndProc(unsigned msg, WParam w, LParam l) override
    {
        if (msg != MSG_PAINT) return DefWndProc(msg, w, l);
        PaintDc dc(this);
        if (blits) dc.Blit(image, 0, 0);
        else dc.FillRect({0, 0, 1, 1}, image.pixels[0]);
        return 0;
    }
};

PixelBuffer Pattern(int w, int h, uint32_t seed)
{
    PixelBuffer p(w, h);
    for (uint32_t& v : p.pixels) v = 0xff000000u | (seed = seed * 1103515245u + 12345u) >> 8;
    return p;
}

// The main window of the interface: a canvas, a column of controls and a small child.
struct Scene {
    std::unique_ptr<WindowSystem> ws;
    ImageWnd top, canvas, small;
    std::vector<std::unique_ptr<ImageWnd>> controls;

    explicit Scene(std::unique_ptr<WindowSystem> system) : ws(std::move(system))
    {
        top.image = Pattern(kTopW, kTopH, 1);
        top.CreateTopLevel("Window bench", {20, 20, 20 + kTopW, 20 + kTopH}, {}, true);
        canvas.image = Pattern(kCanvasW, kCanvasH, 2);
        canvas.CreateChild(&top, {300, 100, 300 + kCanvasW, 100 + kCanvasH}, 1);
        for (int i = 0; i < 40; i++) {
            auto c = std::make_unique<ImageWnd>();
            c->image = Pattern(240, 20, 10 + i);
            c->CreateChild(&top, {20, 100 + i * 22, 260, 120 + i * 22}, 100 + i);
            controls.push_back(std::move(c));
        }
        small.image = Pattern(kSmall, kSmall, 3);
        small.CreateChild(&top, {1540, 40, 1540 + kSmall, 40 + kSmall}, 2);
        Settle();
    }
    ~Scene()
    {
        top.Destroy();
        ws.reset();
    }
    // The first paints, and on a display the window's mapping, are done before timing.
    void Settle()
    {
        for (int i = 0; i < 50; i++) ws->PumpUntilIdle();
    }
};

// A scene of its own for each run of a case: one window system exists at a time, and the
// cases of other windows run in this process too.
std::unique_ptr<Scene> SceneFor(bool display, benchmark::State& st)
{
    std::string error;
    std::unique_ptr<WindowSystem> ws = display ? WindowSystem::StartOnDisplay(error) : HeadlessBackend::Start();
    if (!ws) {
        st.SkipWithError(("no display: " + error).c_str());
        return nullptr;
    }
    return std::make_unique<Scene>(std::move(ws));
}

void Repaint(benchmark::State& st, bool display, ImageWnd Scene::*which, bool blits = true)
{
    const std::unique_ptr<Scene> s = SceneFor(display, st);
    if (!s) return;
    ImageWnd& w = (*s).*which;
    w.blits = blits;
    uint32_t flip = 0;
    for (auto _ : st) {
        w.image.pixels[0] = flip++;  // a new frame each time
        w.Invalidate(false);
        w.UpdateNow();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(w.image.pixels.size() * 4));
}

// The one copy a repaint needs: the window's pixels into a frame of the top-level's size.
void CopyOnly(benchmark::State& st, int w, int h)
{
    PixelBuffer src = Pattern(w, h, 4), frame(kTopW, kTopH);
    for (auto _ : st) {
        frame.CopyFrom(src, src.Bounds(), 300, 100);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(src.pixels.size() * 4));
}

// What a repaint does by design: the window draws into its own image (kept for later
// compositions), and that image goes into the frame. Beside the single copy above, this is the
// floor under a repaint.
void DrawAndCopy(benchmark::State& st, int w, int h)
{
    PixelBuffer src = Pattern(w, h, 4), image(w, h), frame(kTopW, kTopH);
    for (auto _ : st) {
        image.CopyFrom(src, src.Bounds(), 0, 0);
        frame.CopyFrom(image, image.Bounds(), 300, 100);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(src.pixels.size() * 4));
}

// The peer of SmallX11 on a display: the same 16x16 pixels put into a window of a bare Xlib
// program, with nothing of the window system around it.
void SmallBareX11(benchmark::State& st)
{
    std::string error;
    const std::unique_ptr<BareX11> bare = BareX11::Open(kTopW, kTopH, error);
    if (!bare) {
        st.SkipWithError(("no display: " + error).c_str());
        return;
    }
    PixelBuffer small = Pattern(kSmall, kSmall, 3);
    uint32_t flip = 0;
    for (auto _ : st) {
        small.pixels[0] = flip++;
        bare->Put(small.pixels.data(), kSmall, kSmall, 1540, 40);
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(small.pixels.size() * 4));
}

void SmallHeadless(benchmark::State& st) { Repaint(st, false, &Scene::small); }
void SmallX11(benchmark::State& st) { Repaint(st, true, &Scene::small); }
void CanvasHeadless(benchmark::State& st) { Repaint(st, false, &Scene::canvas); }
void CanvasX11(benchmark::State& st) { Repaint(st, true, &Scene::canvas); }
void CanvasDrawnHeadless(benchmark::State& st) { Repaint(st, false, &Scene::canvas, false); }
void CanvasDrawnX11(benchmark::State& st) { Repaint(st, true, &Scene::canvas, false); }
void SmallCopy(benchmark::State& st) { CopyOnly(st, kSmall, kSmall); }
void SmallDrawAndCopy(benchmark::State& st) { DrawAndCopy(st, kSmall, kSmall); }
void CanvasCopy(benchmark::State& st) { CopyOnly(st, kCanvasW, kCanvasH); }

// Each case beside its peer: the copy a repaint cannot do without, and on a display a bare
// Xlib program's put of the same pixels.
void RegisterAll()
{
    benchmark::RegisterBenchmark("SmallCopy", SmallCopy)->UseRealTime();
    benchmark::RegisterBenchmark("SmallDrawAndCopy", SmallDrawAndCopy)->UseRealTime();
    benchmark::RegisterBenchmark("SmallHeadless", SmallHeadless)->UseRealTime();
    benchmark::RegisterBenchmark("CanvasCopy", CanvasCopy)->UseRealTime();
    benchmark::RegisterBenchmark("CanvasHeadless", CanvasHeadless)->UseRealTime();
    benchmark::RegisterBenchmark("CanvasDrawnHeadless", CanvasDrawnHeadless)->UseRealTime();
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
        benchmark::RegisterBenchmark("SmallBareX11", SmallBareX11)->UseRealTime();
        benchmark::RegisterBenchmark("SmallX11", SmallX11)->UseRealTime();
        benchmark::RegisterBenchmark("CanvasX11", CanvasX11)->UseRealTime();
        benchmark::RegisterBenchmark("CanvasDrawnX11", CanvasDrawnX11)->UseRealTime();
    }
}

[[maybe_unused]] const bool kRegistered = benchhooks::OnStart(RegisterAll);

}  // namespace

