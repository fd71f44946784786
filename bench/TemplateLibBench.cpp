// Opening the template library on each built-in category: the dialog is made, reads the
// category's collection, packs the wall and paints once, rendering every thumbnail in view
// (the first opening of the program). Headless, 1280 by 800 screen, interface scale 1.
//   Open/<category>: one opening of that category.
//   OpenAll: the eleven categories one after another.
// Run from the build folder, or with QUILLANE_PROGRAM_DIR naming a program folder.
#include <benchmark/benchmark.h>

#include "app/dialogs/TzTmpLib.h"
#include "controls/UiEnv.h"
#include "imaging/FtLib.h"
#include "imaging/ResManager.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowSystem.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

struct Env {
    HeadlessBackend* hb = nullptr;
    std::unique_ptr<WindowSystem> ws;
    ResManager res;
    Wnd owner;
    bool ok = false;
    bool fonts = false;

    Env()
    {
        // Settings and user data of the bench's own, so no user copy of a collection counts.
        char tmpl[] = "/tmp/quillane-bench-XXXXXX";
        const char* dir = mkdtemp(tmpl);
        if (!dir) return;
        setenv("QUILLANE_SETTINGS_FILE", (std::string(dir) + "/settings.ini").c_str(), 1);
        setenv("XDG_DATA_HOME", dir, 1);
        if (!std::getenv("QUILLANE_PROGRAM_DIR") && !FileExists(ProgramDir() + "/tmpf/bst.dat"))
            setenv("QUILLANE_PROGRAM_DIR", (ProgramDir() + "/..").c_str(), 1);
        ws = HeadlessBackend::Start(&hb);
        ScreenInfo sc;
        sc.widthPx = 1280;
        sc.heightPx = 800;
        sc.dpi = 96;
        hb->SetScreen(sc);
        UiEnv::SetScale(1.0f);
        if (!res.Load(ProgramDir() + "/data/ires.dat")) return;
        UiEnv::SetRes(&res);
        std::string progress;
        if (!(fonts = bool(FtLib::InitFt(progress)))) return;
        owner.CreateTopLevel("owner", Rect(0, 0, 1280, 800), {}, true);
        ok = FileExists(ProgramDir() + "/tmpf/bst.dat");
    }
    // The fonts and resources go with the run, as at the program's end, so that the next run
    // (or another window's case) starts them again.
    ~Env()
    {
        owner.Destroy();
        if (fonts) FtLib::FreeFt();
        UiEnv::SetRes(nullptr);
    }
};

void OpenOnce(Env& env, int category)
{
    Settings::WriteInt("Tmp", "cat", category);
    TzTmpLib d(&env.owner);
    env.hb->Script([&] {
        env.ws->PumpUntilIdle();
        benchmark::DoNotOptimize(d.view.RenderCount());
        d.EndDialog(0);
    });
    d.DoModal();
}

void Open(benchmark::State& state)
{
    // Each run has a window system of its own: one exists at a time, and the cases of other
    // windows run in this process too.
    Env env;
    if (!env.ok) {
        state.SkipWithError("no program folder with the built-in data (set QUILLANE_PROGRAM_DIR)");
        return;
    }
    for (auto _ : state) OpenOnce(env, static_cast<int>(state.range(0)));
}
BENCHMARK(Open)->DenseRange(0, TzTmpLib::kCategories - 1)->Unit(benchmark::kMillisecond);

void OpenAll(benchmark::State& state)
{
    // Each run has a window system of its own: one exists at a time, and the cases of other
    // windows run in this process too.
    Env env;
    if (!env.ok) {
        state.SkipWithError("no program folder with the built-in data (set QUILLANE_PROGRAM_DIR)");
        return;
    }
    for (auto _ : state)
        for (int c = 0; c < TzTmpLib::kCategories; ++c) OpenOnce(env, c);
}
BENCHMARK(OpenAll)->Unit(benchmark::kMillisecond);

} // namespace

