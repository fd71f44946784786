// Speed of the floating panels following the cursor, headless, with the program's own data:
//   TitleDragStep: one mouse step of a drag on the Objects panel's title (the panel moves).
//   ObjectsResizeStep: one step of a drag on its right border (the gallery is laid out and
//     drawn again, every visible shape rendered).
//   StylesResizeStep: the same on the Styles panel (its thumbnails are built again).
// A step well under the 16.7 ms of a 60 Hz screen keeps the panel on the cursor.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchHooks.h"
#include "HeadlessProgram.h"

namespace {

// The program on a full HD screen.
struct App : HeadlessProgram {
    App() : HeadlessProgram("quillane-panel-bench", 1920, 1080) {}
};

// Holds the left button at p and moves the cursor one pixel back and forth along x.
void DragSteps(benchmark::State& st, Point p)
{
    App a;
    a.hb->MoveMouse(p);
    a.hb->Press(MOUSE_LEFT, p);
    a.ws->PumpUntilIdle();
    int dx = 1;
    for (auto _ : st) {
        p.x += dx;
        dx = -dx;
        a.hb->MoveMouse(p);
        a.ws->PumpUntilIdle();
    }
    a.hb->Release(MOUSE_LEFT, p);
    a.ws->PumpUntilIdle();
}

void TitleDragStep(benchmark::State& st)
{
    // The Objects panel opens at (25, 65) on this screen; its title is 25 pixels high.
    DragSteps(st, Point(125, 75));
}

void ObjectsResizeStep(benchmark::State& st) { DragSteps(st, Point(25 + 255 - 5, 400)); }

void StylesResizeStep(benchmark::State& st) { DragSteps(st, Point(1920 - 25 - 5, 400)); }

void Register()
{
    benchmark::RegisterBenchmark("TitleDragStep", TitleDragStep)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ObjectsResizeStep", ObjectsResizeStep)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("StylesResizeStep", StylesResizeStep)->Unit(benchmark::kMillisecond);
}
[[maybe_unused]] const bool kRegistered = benchhooks::OnStart(Register);

}  // namespace

