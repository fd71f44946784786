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

#include "app/LogoApp.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowSystem.h"

#include "BenchHooks.h"

namespace {

struct App {
    HeadlessBackend* hb = nullptr;
    std::unique_ptr<WindowSystem> ws;
    std::unique_ptr<LogoApp> app;

    App()
    {
        // The program's data lie beside the benchmark; settings and user data go to a folder
        // of their own.
        const std::string home = (std::filesystem::temp_directory_path() / "quillane-panel-bench").string();
        setenv("QUILLANE_SETTINGS_FILE", (home + "/settings.ini").c_str(), 1);
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        ws = HeadlessBackend::Start(&hb);
        ScreenInfo screen;
        screen.widthPx = 1920;
        screen.heightPx = 1080;
        screen.dpi = 96;
        hb->SetScreen(screen);
        // Start-up shows the template library; close it as a user wanting a blank canvas does.
        hb->Script([this] {
            ws->PumpUntilIdle();
            if (ws->Text(ws->Active()) == "Quillane: Logo Templates") hb->RequestClose(ws->Active());
        });
        app = std::make_unique<LogoApp>();
        app->InitInstance({});
        ws->PumpUntilIdle();
    }
    ~App()
    {
        app->ExitInstance();
        app.reset();
        ws.reset();
    }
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

