// Hostile files refused: a project whose header honestly claims a gigabyte of deflated zeros,
// a project of five million shapes (a gigabyte of payload), and the same zeros as clipboard
// data, a template collection and a style library. Each must be refused at once: the time of
// a refusal, and the peak resident memory it adds (peak_MB over base_MB), are reported.
#include "imaging/FtLib.h"
#include "imaging/PackedFile.h"
#include "platform/FileIO.h"
#include "scene/HostileProjects.h"
#include "scene/PqScene.h"
#include "scene/PqStyleLib.h"
#include "scene/TemplateFile.h"
#include "support/HostileFiles.h"

#include "ProcessMemory.h"
#include "ReferenceLogo.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string Scratch(const char* name)
{
    static const std::string folder = [] {
        char t[] = "/tmp/quillane-bench-XXXXXX";
        return std::string(mkdtemp(t) ? t : "/tmp");
    }();
    return folder + "/" + name;
}

// Times reader on the file at path, reporting its peak memory growth.
template <typename Reader>
void Refuse(benchmark::State& state, const std::string& path, Reader reader)
{
    const double base = MemoryMb("VmRSS");
    ResetPeak();
    for (auto _ : state) benchmark::DoNotOptimize(reader(path));
    state.counters["base_MB"] = base;
    state.counters["peak_MB"] = MemoryMb("VmHWM");
}

std::string Written(const char* name, const std::vector<uint8_t>& bytes)
{
    const std::string path = Scratch(name);
    WriteFileAtomic(path, bytes);
    return path;
}

void ProjectOfZeros(benchmark::State& state)
{
    const std::string path = Written("zeros.ql4", PackedGigabyteOfZeros(PackKinds::Project));
    Refuse(state, path, [](const std::string& p) { return PqScene().Read(p); });
}
BENCHMARK(ProjectOfZeros)->Unit(benchmark::kMillisecond);

void ProjectOfFiveMillionShapes(benchmark::State& state)
{
    FtLib::InitLibrary();
    const std::string path = Written(
        "shapes.ql4", ProjectOfCopies([] { return reference::Shape(4, 10, 10, 30, 0); }, 5000000, Scratch("one.ql4")));
    Refuse(state, path, [](const std::string& p) { return PqScene().Read(p); });
}
BENCHMARK(ProjectOfFiveMillionShapes)->Unit(benchmark::kMillisecond);

void TemplatesOfZeros(benchmark::State& state)
{
    const std::string path = Written("zeros.dat", PackedGigabyteOfZeros(PackKinds::Templates));
    Refuse(state, path, [](const std::string& p) { return TemplateFile().Load(p); });
}
BENCHMARK(TemplatesOfZeros)->Unit(benchmark::kMillisecond);

void StylesOfZeros(benchmark::State& state)
{
    const std::string path = Written("styles.dat", PackedGigabyteOfZeros(PackKinds::StyleLib));
    Refuse(state, path, [](const std::string& p) { return PqStyleLib().LoadFrom(p); });
}
BENCHMARK(StylesOfZeros)->Unit(benchmark::kMillisecond);

} // namespace

