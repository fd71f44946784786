// Frames per second of a mouse drag on the canvas, at full HD on the headless window system:
// each iteration is one mouse move of a pixel and the frame it causes, from the move through
// the document's rendering to the damage reaching the window's frame memory. "Logo" drags
// the whole reference logo (the objects, drawn whole past the canvas's edges, and the
// document's image move along; the frame composites it over the background where the logo
// was and is); "Shape" drags its linear-filled star with its stroke, shadow and gloss over the
// rest, which stays cached, and the document's image is composed again.
// The items-per-second column is the frame rate.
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

#include <memory>

namespace {

constexpr int kW = 1920, kH = 1080;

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
    HeadlessBackend* hb = nullptr;
    std::unique_ptr<WindowSystem> ws = HeadlessBackend::Start(&hb);
    PqScene doc;
    Host host;
    MainView view;
    ViewScroll hscr, vscr;
    Ruler hrul, vrul;
    PqScene* before = StBase::gscene;

    Canvas()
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
        ws->PumpUntilIdle();
    }
    ~Canvas()
    {
        view.Destroy();
        StBase::gscene = before;
    }
    Point Screen(Point p) const { return view.ClientToScreen(p); }
};

void Drag(benchmark::State& state, bool whole)
{
    threadbench::PoolScope pool(state.range(0));
    Canvas c;
    // The star's centre in canvas pixels: the logo's (500, 400) on a page centred in the view.
    const Point grip = whole ? Point(kW / 2, kH / 2) : Point(500, 400);
    if (whole) c.doc.SelectAll(1);
    c.hb->Press(MOUSE_LEFT, c.Screen(grip));
    c.ws->PumpUntilIdle();
    const int frames = c.view.Frames();
    int step = 0;
    for (auto _ : state) {
        // Back and forth along a short path, so that every frame differs from the last.
        step = (step + 1) % 40;
        const int dx = step < 20 ? step : 40 - step;
        c.hb->MoveMouse(c.Screen(grip + Point(dx, dx / 2)));
        c.ws->PumpUntilIdle();
    }
    state.counters["frames"] = c.view.Frames() - frames;
    c.hb->Release(MOUSE_LEFT, c.Screen(grip));
    c.ws->PumpUntilIdle();
    state.SetItemsProcessed(state.iterations());
}

void BM_DragLogo(benchmark::State& state) { Drag(state, true); }
void BM_DragShape(benchmark::State& state) { Drag(state, false); }
BENCHMARK(BM_DragLogo)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DragShape)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return threadbench::Main(argc, argv); }
