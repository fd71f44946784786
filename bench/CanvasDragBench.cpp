// Frames per second of a mouse drag on the canvas, at full HD on the headless window system:
// each iteration is one mouse move of a pixel and the frame it causes, from the move through
// the document's rendering to the damage reaching the window's frame memory. "Logo" drags
// the whole reference logo (the objects, drawn whole past the canvas's edges, and the
// document's image move along; the frame composites it over the background where the logo
// was and is); "Shape" drags its linear-filled star with its stroke, shadow and gloss over the
// rest, which stays cached, and the document's image is composed again.
// The items-per-second column is the frame rate. The X11 rows, run when a display is reachable
// (DISPLAY set, e.g. under Xvfb), put each frame on the display too: a frame then waits for the
// server to have taken the last one, as on a user's screen; their peers are the headless rows.
#include "app/MainView.h"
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

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kW = 1920, kH = 1080;
constexpr int kWarmUpMoves = 3;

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

    explicit Canvas(std::unique_ptr<WindowSystem> system, HeadlessBackend* headless) : hb(headless), ws(std::move(system))
    {
        FtLib::InitLibrary();
        StBase::gscene = &doc;
        reference::BuildReference(doc);
        for (PqObj* o : doc.objs) o->Transform(Mat4::Translate(-kW / 2.0f, -kH / 2.0f));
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

std::unique_ptr<Canvas> Open(bool display, benchmark::State& state)
{
    HeadlessBackend* hb = nullptr;
    std::string error;
    std::unique_ptr<WindowSystem> ws = display ? WindowSystem::StartOnDisplay(error) : HeadlessBackend::Start(&hb);
    if (!ws) {
        state.SkipWithError(("no display: " + error).c_str());
        return nullptr;
    }
    return std::make_unique<Canvas>(std::move(ws), hb);
}

void Drag(benchmark::State& state, bool whole, bool display)
{
    threadbench::PoolScope pool(state.range(0));
    const std::unique_ptr<Canvas> canvas = Open(display, state);
    if (!canvas) return;
    Canvas& c = *canvas;
    // The star's centre in canvas pixels: the logo's (500, 400) on a page centred in the view.
    const Point grip = whole ? Point(kW / 2, kH / 2) : Point(500, 400);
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
    for (auto _ : state) move();
    state.counters["frames"] = c.view.Frames() - frames;
    c.Button(grip, false);
    state.SetItemsProcessed(state.iterations());
}

void BM_DragLogo(benchmark::State& state) { Drag(state, true, false); }
void BM_DragShape(benchmark::State& state) { Drag(state, false, false); }
void BM_DragLogoX11(benchmark::State& state) { Drag(state, true, true); }
void BM_DragShapeX11(benchmark::State& state) { Drag(state, false, true); }
BENCHMARK(BM_DragLogo)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DragShape)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void RegisterX11()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return;
    benchmark::RegisterBenchmark("BM_DragLogoX11", BM_DragLogoX11)->ArgName("threads")->Arg(1)->Arg(0)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_DragShapeX11", BM_DragShapeX11)->ArgName("threads")->Arg(1)->Arg(0)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
}
[[maybe_unused]] const bool kRegistered = benchhooks::OnStart(RegisterX11);

} // namespace

