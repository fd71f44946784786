// Frames per second of a mouse drag on a canvas of 1920 x 1080 ("p:1080") or 3840 x 2160
// ("p:2160") on the headless window system: each iteration is one mouse move of a pixel and
// the frame it causes, from the move through the document's rendering to the damage reaching
// the window's frame memory. The reference logo is scaled to cover the whole canvas, so that
// a frame of the whole logo's drag changes every pixel of it. "Logo" drags the whole logo
// (the objects, drawn whole past the canvas's edges, and the document's image move along; the
// frame composites it over the background); "Shape" drags its linear-filled star with its
// stroke, shadow and gloss over the rest, which stays cached, and the document's image is
// composed again. The label gives the canvas's size and the mean part of it a frame changed.
// The items-per-second column is the frame rate. The X11 rows, run when a display is reachable
// (DISPLAY set, e.g. under Xvfb), put each frame on the display too: a frame then waits for the
// server to have taken the last one, as on a user's screen; their peers are the headless rows.
// The peer of every row is BM_FrameCopy at the same size: one memcpy of the canvas's pixels
// on one thread, the least a frame that changes them all can cost; the summary sets each
// frame's time beside it. Like a frame's, the copy's memory is not in the cache: it copies
// between images taken in turn from more than the cache holds.
#include "app/canvas/MainView.h"
#include "controls/Ruler.h"
#include "controls/ViewScroll.h"
#include "imaging/FtLib.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/PaintDc.h"
#include "scene/PqScene.h"
#include "scene/StBase.h"

#include "ReferenceLogo.h"
#include "ThreadBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWarmUpMoves = 3;

// The canvas's size for a "p" argument: 1080 or 2160 rows of a 16:9 screen.
Size CanvasSize(int64_t rows) { return Size(static_cast<int>(rows * 16 / 9), static_cast<int>(rows)); }

class Host : public Wnd {
public:
    LResult WndProc(unsigned msg, WParam w, LParam l) override
    {
        if (msg != MSG_PAINT) return Wnd::WndProc(msg, w, l);
        PaintDc dc(this);
        dc.FillRect(dc.Client(), 0xFFEFF1F1u);
        return 0;
    }
};

// The canvas with its scroll bars and rulers as the main window has them, showing the
// reference logo centred on the document origin.
struct Canvas {
    HeadlessBackend* hb = nullptr;  // null on a display
    std::unique_ptr<WindowSystem> ws;
    PqScene doc;
    Host host;
    MainView view;
    ViewScroll hscr, vscr;
    Ruler hrul, vrul;
    PqScene* before = StBase::gscene;

    const int kW, kH;

    Canvas(std::unique_ptr<WindowSystem> system, HeadlessBackend* headless, Size size)
        : hb(headless), ws(std::move(system)), kW(size.cx), kH(size.cy)
    {
        FtLib::InitLibrary();
        StBase::gscene = &doc;
        reference::BuildReference(doc);
        if (hb) {  // a screen that holds the window whole
            ScreenInfo screen = ws->Screen();
            screen.widthPx = kW + 40;
            screen.heightPx = kH + 60;
            screen.workArea = Rect();
            hb->SetScreen(screen);
        }
        CoverCanvas();
        host.CreateTopLevel("canvas", Rect(0, 0, kW + 40, kH + 60), {}, true);
        view.Create(&host, Rect(Point(20, 40), Size(kW, kH)), 1009);
        hscr.Create(&host, Rect(Point(0, kH + 40), Size(kW + 20, 20)), 1285, 0);
        vscr.Create(&host, Rect(Point(kW + 20, 20), Size(20, kH + 20)), 1286, 1);
        hrul.Create(&host, Rect(Point(20, 20), Size(kW, 20)), 1289, 0);
        vrul.Create(&host, Rect(Point(0, 20), Size(20, kH + 20)), 1290, 1);
        view.SetScrollBars(&hscr, &vscr);
        view.SetRulers(&hrul, &vrul);
        view.UpdateView(1);
        // On a display the window is mapped and first painted before anything is timed.
        for (int i = 0; i < (hb ? 1 : 50); i++) ws->PumpUntilIdle();
    }
    // The logo centred on the document origin and scaled to reach past every edge of the
    // canvas, by a margin wider than the drag's path.
    void CoverCanvas()
    {
        for (PqObj* o : doc.objs) o->Transform(Mat4::Translate(-1920 / 2.0f, -1080 / 2.0f));
        doc.Update();
        const Rect r = doc.GetRect(0);
        const float s = std::max(float(kW + 80) / float(std::max(1, r.Width())), float(kH + 80) / float(std::max(1, r.Height())));
        for (PqObj* o : doc.objs) o->Transform(Mat4::Scale(s));
        doc.Update();
    }
    ~Canvas()
    {
        view.Destroy();
        StBase::gscene = before;
    }
    Point Screen(Point p) const { return view.ClientToScreen(p); }
    // The mouse as the backend reports it: injected headless, handed to the window system as
    // the X11 backend hands it what the server sends.
    void Button(Point p, bool down)
    {
        if (!hb) ws->InputMouseButton(Screen(p), MOUSE_LEFT, down, 0);
        else if (down) hb->Press(MOUSE_LEFT, Screen(p));
        else hb->Release(MOUSE_LEFT, Screen(p));
        ws->PumpUntilIdle();
    }
    void Move(Point p)
    {
        if (hb) hb->MoveMouse(Screen(p));
        else ws->InputMouseMove(Screen(p), 0);
        ws->PumpUntilIdle();
    }
};

std::unique_ptr<Canvas> Open(bool display, benchmark::State& state, Size size)
{
    HeadlessBackend* hb = nullptr;
    std::string error;
    std::unique_ptr<WindowSystem> ws = display ? WindowSystem::StartOnDisplay(error) : HeadlessBackend::Start(&hb);
    if (!ws) {
        state.SkipWithError(("no display: " + error).c_str());
        return nullptr;
    }
    if (display && (ws->Screen().widthPx < size.cx + 40 || ws->Screen().heightPx < size.cy + 60)) {
        state.SkipWithError("the display's screen is smaller than the window");
        return nullptr;
    }
    return std::make_unique<Canvas>(std::move(ws), hb, size);
}

void Drag(benchmark::State& state, bool whole, bool display)
{
    threadbench::PoolScope pool(state.range(0));
    const std::unique_ptr<Canvas> canvas = Open(display, state, CanvasSize(state.range(1)));
    if (!canvas) return;
    Canvas& c = *canvas;
    const int kW = c.kW, kH = c.kH;
    // The star's centre in canvas pixels, where it is after the logo's scaling.
    const PqObj* star = c.doc.objs.size() > 1 ? c.doc.objs[1] : nullptr;
    const Point grip = whole || !star ? Point(kW / 2, kH / 2) : star->GetRect(0).CenterPoint() + Point(kW / 2, kH / 2);
    if (whole) c.doc.SelectAll(1);
    c.Button(grip, true);
    // The first moves of a drag fill the caches the rest reuse; they are not what a user
    // feels through the drag, so they are left out.
    int step = 0;
    const auto move = [&] {
        // Back and forth along a short path, so that every frame differs from the last.
        step = (step + 1) % 40;
        const int dx = step < 20 ? step : 40 - step;
        c.Move(grip + Point(dx, dx / 2));
    };
    for (int i = 0; i < kWarmUpMoves; i++) move();
    const int frames = c.view.Frames();
    double changed = 0;
    for (auto _ : state) {
        move();
        changed += double(c.view.LastDamage().Width()) * c.view.LastDamage().Height();
    }
    state.counters["frames"] = c.view.Frames() - frames;
    char label[96];
    std::snprintf(label, sizeof label, "%dx%d canvas, %.0f%% of it changed a frame", kW, kH,
                  100.0 * changed / std::max<double>(1.0, double(state.iterations())) / (double(kW) * kH));
    state.SetLabel(label);
    c.Button(grip, false);
    state.SetItemsProcessed(state.iterations());
}

// The peer: one copy of the canvas's pixels from one image into another on one thread.
void BM_FrameCopy(benchmark::State& state)
{
    constexpr size_t kPastCache = size_t(256) << 20;  // bytes, well over a last-level cache
    const Size size = CanvasSize(state.range(0));
    const size_t count = size_t(size.cx) * size.cy;
    const size_t pairs = std::max<size_t>(2, kPastCache / (2 * count * sizeof(uint32_t)));
    std::vector<std::vector<uint32_t>> from(pairs, std::vector<uint32_t>(count, 0xFF336699u));
    std::vector<std::vector<uint32_t>> to(pairs, std::vector<uint32_t>(count, 0));
    size_t k = 0;
    for (auto _ : state) {
        k = (k + 1) % pairs;
        std::memcpy(to[k].data(), from[k].data(), count * sizeof(uint32_t));
        benchmark::DoNotOptimize(to[k].data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(count * sizeof(uint32_t)));
    state.SetLabel(std::to_string(size.cx) + "x" + std::to_string(size.cy));
}
BENCHMARK(BM_FrameCopy)->ArgName("p")->Arg(1080)->Arg(2160)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each drag row's frame time beside the copy of a frame of its size, as a multiple of it.
void PrintFrameCosts(const std::vector<benchhooks::Run>& runs)
{
    bool header = false;
    for (const char* name : {"BM_DragLogo", "BM_DragShape", "BM_DragLogoX11", "BM_DragShapeX11"})
        for (const char* threads : {"1", "2", "8", "0"})
            for (const char* rows : {"1080", "2160"}) {
                const std::string args = std::string("/threads:") + threads + "/p:" + rows;
                const double frame = benchhooks::Figure(runs, name + args);
                const double copy = benchhooks::Figure(runs, std::string("BM_FrameCopy/p:") + rows);
                if (frame <= 0 || copy <= 0) continue;
                if (!header) std::printf("\ndrag frame, ms                        frame   frames/s   memcpy   frame/memcpy\n");
                header = true;
                std::printf("%-36s %7.3f %9.1f %8.3f %10.2fx\n", (name + args).c_str(), frame, 1000.0 / frame, copy,
                            frame / copy);
            }
}
[[maybe_unused]] const bool kCosts = benchhooks::OnSummary(PrintFrameCosts);

// Rows by threads (1, 2, 8 and one per core) and canvas size.
void DragArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"threads", "p"});
    for (int rows : {1080, 2160})
        for (int threads : {1, 2, 8, 0}) b->Args({threads, rows});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_DragLogo(benchmark::State& state) { Drag(state, true, false); }
void BM_DragShape(benchmark::State& state) { Drag(state, false, false); }
void BM_DragLogoX11(benchmark::State& state) { Drag(state, true, true); }
void BM_DragShapeX11(benchmark::State& state) { Drag(state, false, true); }
BENCHMARK(BM_DragLogo)->Apply(DragArgs);
BENCHMARK(BM_DragShape)->Apply(DragArgs);

void RegisterX11()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return;
    benchmark::RegisterBenchmark("BM_DragLogoX11", BM_DragLogoX11)->Apply(DragArgs);
    benchmark::RegisterBenchmark("BM_DragShapeX11", BM_DragShapeX11)->Apply(DragArgs);
}
[[maybe_unused]] const bool kRegistered = benchhooks::OnStart(RegisterX11);

} // namespace

