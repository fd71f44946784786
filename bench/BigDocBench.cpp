// Documents of many objects: opening and saving a project file of 1,000, 10,000 and 30,000
// shapes (as the main window does: the file, then the copy that tells whether the work is
// saved), taking an undo snapshot after a change, and drawing the whole document. A save
// follows a change of one object, as a user's saves do; an open reads into a document that
// has just been made, as at start-up, not into one that already holds the file's objects. Each case
// reports the cost per object in wall time (us_per_obj), which stays flat when the cost is
// linear, and the CPU time of the whole process beside it (cpu_us_per_obj: every thread, so
// work moved to other threads still shows); open and save also give the file's size. Each
// open reads a file dropped from the page cache first (written back, then let go with
// posix_fadvise), as the first open of a project after a while does: a file in the cache
// would time the parsing alone.
#include "imaging/FtLib.h"
#include "imaging/SImage.h"
#include "scene/PqScene.h"

#include "ReferenceLogo.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace {

constexpr int kW = 1920, kH = 1080;

// A document of n small shapes in a grid over the page: stars and discs of a few colours,
// every tenth with a stroke and a shadow, every fiftieth in a group of its neighbours.
void Build(PqScene& doc, int n)
{
    const int cols = 200;
    PqGroup* group = nullptr;
    for (int i = 0; i < n; i++) {
        const float x = -900.0f + 9.0f * float(i % cols), y = -500.0f + 9.0f * float((i / cols) % 110);
        auto s = reference::Shape(i % 3 ? 5 : 0, x, y, 8, float(i % 240));
        if (i % 10 == 0) {
            s->stroke.enable = 1;
            s->outshad.enable = 1;
        }
        if (i % 50 == 0) group = doc.objs.push_back(std::make_unique<PqGroup>());
        if (i % 50 < 5) group->objs.push_back(std::move(s));
        else doc.objs.push_back(std::move(s));
    }
}

std::string ProjectPath(int n) { return "/tmp/quillane-bigdoc-" + std::to_string(getpid()) + "-" + std::to_string(n) + ".qpj"; }

struct BigDoc {
    PqScene doc;
    int n;
    explicit BigDoc(int count) : n(count)
    {
        FtLib::InitLibrary();
        Build(doc, n);
    }
    ~BigDoc() { unlink(ProjectPath(n).c_str()); }
};

// Microseconds of wall time and of the process's CPU time per object, over the spans between
// Start and Stop.
class PerObject {
public:
    PerObject(benchmark::State& state, int n) : state_(state), n_(n) {}
    void Start()
    {
        t0_ = std::chrono::steady_clock::now();
        cpu0_ = ProcessCpuSeconds();
    }
    void Stop()
    {
        seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0_).count();
        cpuSeconds_ += ProcessCpuSeconds() - cpu0_;
    }
    ~PerObject()
    {
        const double per = 1e6 / (double(std::max<benchmark::IterationCount>(state_.iterations(), 1)) * n_);
        state_.counters["us_per_obj"] = seconds_ * per;
        state_.counters["cpu_us_per_obj"] = cpuSeconds_ * per;
    }

private:
    static double ProcessCpuSeconds()
    {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return double(ts.tv_sec) + 1e-9 * double(ts.tv_nsec);
    }

    benchmark::State& state_;
    int n_;
    double seconds_ = 0, cpuSeconds_ = 0, cpu0_ = 0;
    std::chrono::steady_clock::time_point t0_;
};

// The size of the project file of n objects, in bytes.
void ReportFileSize(benchmark::State& state, int n)
{
    struct stat st{};
    if (stat(ProjectPath(n).c_str(), &st) == 0) state.counters["file_bytes"] = double(st.st_size);
}

void BM_Save(benchmark::State& state)
{
    BigDoc d(int(state.range(0)));
    d.doc.MarkSaved();
    PerObject per(state, d.n);
    int step = 0;
    for (auto _ : state) {
        step++;
        d.doc.objs[size_t(step) % d.doc.objs.size()]->matrix = Mat4::Translate(float(step % 2), 0);
        per.Start();
        if (!d.doc.Write(ProjectPath(d.n))) state.SkipWithError("not written");
        d.doc.MarkSaved();
        per.Stop();
    }
    ReportFileSize(state, d.n);
}

// Writes the file's pages back and asks the kernel to drop them from the page cache; false
// when it cannot be opened.
bool DropFromCache(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool dropped = ::fdatasync(fd) == 0 && ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    ::close(fd);
    return dropped;
}

void BM_Open(benchmark::State& state)
{
    BigDoc d(int(state.range(0)));
    if (!d.doc.Write(ProjectPath(d.n))) state.SkipWithError("not written");
    PerObject per(state, d.n);
    for (auto _ : state) {
        state.PauseTiming();
        if (!DropFromCache(ProjectPath(d.n))) state.SkipWithError("the file could not be dropped from the cache");
        auto fresh = std::make_unique<PqScene>();
        state.ResumeTiming();
        per.Start();
        if (!fresh->Read(ProjectPath(d.n))) state.SkipWithError("not read");
        fresh->MarkSaved();
        per.Stop();
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
    ReportFileSize(state, d.n);
}

// A change, then the snapshot before the next one: the comparison with the last snapshot,
// the copy and the picture bookkeeping. The history is cleared each time so that memory
// stays that of one snapshot.
void BM_UndoSnapshot(benchmark::State& state)
{
    BigDoc d(int(state.range(0)));
    PerObject per(state, d.n);
    int step = 0;
    for (auto _ : state) {
        d.doc.objs[d.doc.objs.size() - 1]->matrix = Mat4::Translate(float(++step % 2), 0);
        per.Start();
        d.doc.SaveUndo();
        per.Stop();
        state.PauseTiming();
        d.doc.ClearUndo();
        state.ResumeTiming();
    }
}

void BM_DocRenderUncached(benchmark::State& state)
{
    BigDoc d(int(state.range(0)));
    SImage img;
    img.Create(kW, kH, 0);
    const Point origin(kW / 2, kH / 2);
    PerObject per(state, d.n);
    for (auto _ : state) {
        per.Start();
        d.doc.PqGroup::Invalidate();
        img.Fill(0xFFFFFFFFu);
        d.doc.PqGroup::Update(Mat4::Identity(), Mat4::Identity(), Mat4::Identity());
        d.doc.PqGroup::Render(img, origin);
        benchmark::DoNotOptimize(img.buf);
        per.Stop();
    }
}

// At least three runs of each, the figure their median.
#define BIGDOC_SIZES \
    ->ArgName("objects")->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond)->UseRealTime() \
        ->Repetitions(3)->ReportAggregatesOnly(true)
BENCHMARK(BM_Open) BIGDOC_SIZES;
BENCHMARK(BM_Save) BIGDOC_SIZES;
BENCHMARK(BM_UndoSnapshot) BIGDOC_SIZES;
BENCHMARK(BM_DocRenderUncached) BIGDOC_SIZES;

} // namespace

