// A camera's photo imported into the image store: read from its JPEG file and built into the
// store's pyramid (level 0 with its margin and the halved levels). The peak resident memory the
// import adds, measured in a child process, is reported per pixel of the photo (bytes_per_px):
// the pyramid alone is about 5.6 bytes a pixel for 12000 by 9000 (its margin makes level 0
// 12288 by 9216), and the decoded picture must not be held beside it.
#include "imaging/BitmapMan.h"
#include "support/ChildPeak.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <unistd.h>

namespace {

// A w by h photo of smooth light and sensor grain at quality 90, written once per run.
std::string PhotoFile(int w, int h)
{
    char dir[] = "/tmp/quillane-bench-XXXXXX";
    if (!mkdtemp(dir)) return {};
    const std::string path = std::string(dir) + "/photo-" + std::to_string(w) + "x" + std::to_string(h) + ".jpg";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return {};
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(size_t(w) * 3);
    uint32_t seed = 7;
    while (c.next_scanline < c.image_height) {
        const int y = int(c.next_scanline);
        for (int x = 0; x < w; x++) {
            seed = seed * 1103515245u + 12345u;
            const int grain = int(seed >> 28) - 8;
            row[3 * x] = JSAMPLE(std::clamp(x * 255 / w + grain, 0, 255));
            row[3 * x + 1] = JSAMPLE(std::clamp(y * 255 / h + grain, 0, 255));
            row[3 * x + 2] = JSAMPLE(std::clamp(128 + grain, 0, 255));
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
    return path;
}

void ImportPhoto(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    const std::string path = PhotoFile(w, h);
    if (path.empty()) {
        state.SkipWithError("the photo could not be written");
        return;
    }
    ChildPeak peak;
    for (auto _ : state) {
        peak = MeasureInChild([&] {
            BitmapMan store;
            std::string id;
            return store.AddFile(path, id) ? 1 : 0;
        });
        if (!peak.ran || peak.result != 1) state.SkipWithError("the photo was not imported");
    }
    state.counters["peak_MB"] = double(peak.growthKb) / 1024.0;
    state.counters["bytes_per_px"] = double(peak.growthKb) * 1024.0 / (double(w) * double(h));
    state.counters["cpu_ms"] = double(peak.cpuMs);
    std::remove(path.c_str());
    rmdir(path.substr(0, path.rfind('/')).c_str());
}

}  // namespace

BENCHMARK(ImportPhoto)->ArgNames({"w", "h"})->Args({640, 480})->Args({12000, 9000})->Unit(benchmark::kMillisecond)->Iterations(1);
