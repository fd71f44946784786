// Raster export of the reference logo as PNG, JPEG and lossless WebP at 4000 by 3000 and at
// 10000 by 10000 pixels (WebP's limit). Reports the time and the peak resident memory of each
// export (peak_MB) beside the memory held before it started (base_MB): banding should keep
// the difference near one band of ten million pixels, not the whole image.
#include "imaging/FtLib.h"
#include "scene/PqSceneHolder.h"
#include "scene/RasterExport.h"
#include "scene/SceneExportSource.h"

#include "ReferenceLogo.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Moves every shape, inside groups too, so that the logo is centred on the origin like a
// fixed canvas.
void Shift(PqGroup& g, float dx, float dy)
{
    for (PqObj* o : g.objs) {
        if (o->type == PQO_GROUP)
            Shift(*static_cast<PqGroup*>(o), dx, dy);
        else
            o->matrix = Mat4::Translate(dx, dy) * o->matrix;
    }
}

// Resident memory figures of this process in MB: "VmHWM" (peak) or "VmRSS" (now).
double MemoryMb(const char* key)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kb = 0;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0 && line[n] == ':') kb = std::atof(line + n + 1);
    std::fclose(f);
    return kb / 1024.0;
}

// Starts a new peak: the kernel resets VmHWM to the current resident size.
void ResetPeak()
{
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

void BM_Export(benchmark::State& state, const char* ext, int w, int h)
{
    FtLib::InitLibrary();
    PqSceneHolder doc;
    reference::BuildReference(doc);
    Shift(doc, -960.0f, -540.0f);
    doc.fixed = 1;
    // A canvas of 2000 pixels across, so that the scales are exact.
    doc.width = 2000;
    doc.height = 2000 * h / w;
    doc.dpi = 300;
    const float scale = static_cast<float>(w) / 2000.0f;
    SceneExportSource src(doc);

    char folder[] = "/tmp/quillane-bench-XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = std::string(folder) + "/logo." + ext;
    double base = 0, peak = 0;
    for (auto _ : state) {
        base = MemoryMb("VmRSS");
        ResetPeak();
        RasterExport job(path);
        if (job.Export(src, nullptr, scale) != 0) state.SkipWithError("export failed");
        peak = MemoryMb("VmHWM");
        state.counters["w"] = job.w;
        state.counters["h"] = job.h;
    }
    state.counters["base_MB"] = base;
    state.counters["peak_MB"] = peak;
    state.counters["extra_MB"] = peak - base;
    ::unlink(path.c_str());
    ::rmdir(folder);
}

BENCHMARK_CAPTURE(BM_Export, png_4000x3000, "png", 4000, 3000)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Export, jpeg_4000x3000, "jpg", 4000, 3000)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Export, webp_4000x3000, "webp", 4000, 3000)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Export, png_10000x10000, "png", 10000, 10000)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Export, jpeg_10000x10000, "jpg", 10000, 10000)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Export, webp_10000x10000, "webp", 10000, 10000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
