// Raster export of the reference logo as PNG, JPEG and lossless WebP at 4000 by 3000 and at
// 10000 by 10000 pixels (WebP's limit), and as PNG up to 60000 by 60000. Reports the time and
// the peak resident memory of each export (peak_MB) beside the memory held before it started
// (base_MB), and the time per pixel (ns_per_px), which stays flat while the cost is linear in
// the pixels: banding keeps the difference near what one band needs, whatever the image's size.
// It counts the page faults of the export too (faults): memory mapped and touched afresh for
// each piece costs a fault per page, and every one is time in the system.
// JPEG is written at quality 95, the setting of a file meant to be kept.
//
// The encoder cases time the PNG and JPEG writers alone on the export's own 4000 by 3000 RGB
// pixels, which they also leave as a PPM file (/tmp/quillane-encoder-input.ppm)
// for other encoders to be timed on the same pixels. The JPEG writer is a thin layer over
// libjpeg, so a command-line encoder of the same library timed on that file is no rival
// encoder: set beside BM_EncodeJpeg it shows our layer's overhead at most, and less than that,
// as it also parses the 36 MB PPM, which our row does not.
#include "imaging/FtLib.h"
#include "imaging/JpegWriter.h"
#include "imaging/PngWriter.h"
#include "imaging/SImage.h"
#include "platform/Settings.h"
#include "scene/PqSceneHolder.h"
#include "scene/RasterExport.h"
#include "scene/SceneExportSource.h"

#include "ProcessMemory.h"
#include "ReferenceLogo.h"
#include "ThreadBench.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/wait.h>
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

// What one export measured, sent back from the process that ran it.
struct Figures {
    double seconds = 0, baseMb = 0, peakMb = 0, faults = 0;
    int w = 0, h = 0, ok = 0;
};

constexpr int kJpegQuality = 95;

// Page faults of this process so far that the system served without reading a file.
double Faults()
{
    rusage ru{};
    ::getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_minflt);
}

// The reference logo on a fixed canvas of 2000 pixels across (so that the scales are exact)
// and of the export's proportions.
void BuildDocument(PqSceneHolder& doc, int w, int h)
{
    FtLib::InitLibrary();
    reference::BuildReference(doc);
    Shift(doc, -960.0f, -540.0f);
    doc.fixed = 1;
    doc.SetCanvas(2000, 2000 * h / w, 300);
}

Figures ExportOnce(const char* ext, int w, int h)
{
    Figures f;
    PqSceneHolder doc;
    BuildDocument(doc, w, h);
    const float scale = static_cast<float>(w) / 2000.0f;
    SceneExportSource src(doc);

    char folder[] = "/tmp/quillane-bench-XXXXXX";
    if (!::mkdtemp(folder)) return f;
    // The export reads its JPEG quality from the settings: this process gets settings of its own.
    ::setenv("XDG_CONFIG_HOME", folder, 1);
    Settings::WriteInt("Jpeg", "def_qual", kJpegQuality);
    const std::string path = std::string(folder) + "/logo." + ext;
    f.baseMb = MemoryMb("VmRSS");
    ResetPeak();
    const double faults0 = Faults();
    const auto t0 = std::chrono::steady_clock::now();
    RasterExport job(path);
    f.ok = static_cast<bool>(job.Export(src, nullptr, scale));
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    f.faults = Faults() - faults0;
    f.peakMb = MemoryMb("VmHWM");
    f.w = job.w;
    f.h = job.h;
    ::unlink(path.c_str());
    ::unlink(Settings::FilePath().c_str());
    ::rmdir((std::string(folder) + "/quillane").c_str());
    ::rmdir(folder);
    return f;
}

// Each export runs in a process of its own, so that its peak is its own: memory that an
// earlier case freed but the allocator kept would otherwise count for the next one.
Figures ExportInChild(const char* ext, int w, int h, int threads)
{
    Figures f;
    int fd[2];
    if (::pipe(fd) != 0) return f;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fd[0]);
        ThreadPool::Get().SetThreads(threads);
        const Figures mine = ExportOnce(ext, w, h);
        const ssize_t n = ::write(fd[1], &mine, sizeof mine);
        ::_exit(n == ssize_t(sizeof mine) ? 0 : 1);
    }
    ::close(fd[1]);
    if (pid > 0 && ::read(fd[0], &f, sizeof f) != ssize_t(sizeof f)) f = Figures();
    ::close(fd[0]);
    if (pid > 0) ::waitpid(pid, nullptr, 0);
    return f;
}

void BM_Export(benchmark::State& state, const char* ext)
{
    const int w = int(state.range(0)), h = int(state.range(1)), threads = int(state.range(2));
    Figures f;
    for (auto _ : state) {
        f = ExportInChild(ext, w, h, threads);
        if (!f.ok) state.SkipWithError("export failed");
        state.SetIterationTime(f.seconds);
    }
    state.counters["base_MB"] = f.baseMb;
    state.counters["peak_MB"] = f.peakMb;
    state.counters["extra_MB"] = f.peakMb - f.baseMb;
    state.counters["faults"] = f.faults;
    state.counters["ns_per_px"] = f.w > 0 && f.h > 0 ? 1e9 * f.seconds / (double(f.w) * f.h) : 0;
}

// Arguments: width, height, threads (0: one per core). One export is one sample, in a child
// process of its own; --benchmark_repetitions=N takes N of them and reports their median (a
// 60000 by 60000 export takes minutes, so the count is the caller's choice).
#define EXPORT_CASE(name, ext) \
    BENCHMARK_CAPTURE(BM_Export, name, ext)->ArgNames({"w", "h", "threads"})->UseManualTime()->Unit(benchmark::kSecond) \
        ->Iterations(1)->ReportAggregatesOnly(true)
// The 400 by 300 cases are the test suite's smoke run.
EXPORT_CASE(png, "png")->Args({400, 300, 1})->Args({400, 300, 0})->Args({4000, 3000, 1})->Args({4000, 3000, 0})
    ->Args({10000, 10000, 1})->Args({10000, 10000, 0})
    ->Args({20000, 20000, 1})->Args({20000, 20000, 0})->Args({40000, 40000, 0})->Args({60000, 60000, 0});
EXPORT_CASE(jpeg, "jpg")->Args({400, 300, 0})->Args({4000, 3000, 0})->Args({10000, 10000, 0});
EXPORT_CASE(webp, "webp")->Args({400, 300, 0})->Args({4000, 3000, 0})->Args({10000, 10000, 0});

// The export's RGB rows of the reference logo at w by h, packed, as the banded export hands
// them to its encoder.
std::vector<uint8_t> ExportPixels(int w, int h)
{
    PqSceneHolder doc;
    BuildDocument(doc, w, h);
    SceneExportSource src(doc);
    const float scale = static_cast<float>(w) / 2000.0f;
    const Rect r1 = src.GetExportRect(scale);
    SImage img;
    std::vector<uint8_t> rgb;
    if (!img.Create(r1.Width(), r1.Height(), 0) || src.ExportRender(img, Point(-r1.left, -r1.top), scale) != 0) return rgb;
    rgb.resize(size_t(img.w) * img.h * 3);
    for (int y = 0; y < img.h; y++) std::memcpy(&rgb[size_t(y) * img.w * 3], img.ExportRow(y, 0xFFFFFF, IMT_PNG), size_t(img.w) * 3);
    if (FILE* ppm = std::fopen("/tmp/quillane-encoder-input.ppm", "wb")) {
        std::fprintf(ppm, "P6\n%d %d\n255\n", img.w, img.h);
        std::fwrite(rgb.data(), 1, rgb.size(), ppm);
        std::fclose(ppm);
    }
    return rgb;
}

constexpr int kEncW = 4000, kEncH = 3000;

const std::vector<uint8_t>& EncoderInput()
{
    static const std::vector<uint8_t> rgb = ExportPixels(kEncW, kEncH);
    return rgb;
}

// Writes the encoder input through w (a PngWriter or a JpegWriter begun on fp) to a file.
template <class Writer, class Begin>
void BM_Encode(benchmark::State& state, Begin begin)
{
    threadbench::PoolScope pool(state.range(0));
    const std::vector<uint8_t>& rgb = EncoderInput();
    if (rgb.empty()) state.SkipWithError("no pixels");
    const std::string path = "/tmp/quillane-encoder-" + std::to_string(::getpid());
    for (auto _ : state) {
        FILE* fp = std::fopen(path.c_str(), "wb");
        Writer out;
        bool ok = fp && begin(out, fp);
        for (int y = 0; ok && y < kEncH; y++) ok = out.WriteRow(&rgb[size_t(y) * kEncW * 3]);
        ok = ok && out.End();
        if (fp) std::fclose(fp);
        if (!ok) state.SkipWithError("encoding failed");
    }
    ::unlink(path.c_str());
    state.SetItemsProcessed(state.iterations() * int64_t(kEncW) * kEncH);
}

void BM_EncodePng(benchmark::State& state)
{
    BM_Encode<PngWriter>(state, [](PngWriter& png, FILE* fp) { return png.Begin(fp, kEncW, kEncH, 0, 0); });
}

void BM_EncodeJpeg(benchmark::State& state)
{
    BM_Encode<JpegWriter>(state, [](JpegWriter& jpeg, FILE* fp) { return jpeg.Begin(fp, kEncW, kEncH, kJpegQuality, 1, 300); });
}

BENCHMARK(BM_EncodePng)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeJpeg)->ArgName("threads")->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

