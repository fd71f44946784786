#include "BenchHooks.h"

#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace benchhooks {
namespace {

template <class Fn>
std::vector<Fn>& List()
{
    static std::vector<Fn> fns;
    return fns;
}

// Colour only on a terminal, and not when --benchmark_color says no; counters in columns.
benchmark::ConsoleReporter::OutputOptions Options(int argc, char** argv)
{
    bool color = ::isatty(STDOUT_FILENO) != 0;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        if (a.rfind("--benchmark_color=", 0) == 0) {
            const std::string v = a.substr(18);
            color = v == "true" || v == "yes" || v == "1" || (v == "auto" && color);
        }
    }
    return color ? benchmark::ConsoleReporter::OO_ColorTabular : benchmark::ConsoleReporter::OO_Tabular;
}

// The console report, keeping every run for the summaries.
class Collector : public benchmark::ConsoleReporter {
public:
    explicit Collector(OutputOptions options) : ConsoleReporter(options) {}
    std::vector<Run> runs;
    void ReportRuns(const std::vector<Run>& r) override
    {
        ConsoleReporter::ReportRuns(r);
        runs.insert(runs.end(), r.begin(), r.end());
    }
};

} // namespace

bool OnChild(ChildFn fn) { return List<ChildFn>().push_back(fn), true; }
bool OnStart(StartFn fn) { return List<StartFn>().push_back(fn), true; }
bool OnSummary(SummaryFn fn) { return List<SummaryFn>().push_back(fn), true; }

double Figure(const std::vector<Run>& runs, const std::string& name, const char* counter)
{
    const auto value = [&](const Run& r) {
        if (!counter) return r.GetAdjustedRealTime();
        const auto c = r.counters.find(counter);
        return c == r.counters.end() ? 0.0 : double(c->second);
    };
    std::vector<double> single;
    for (const Run& r : runs) {
        const std::string& fn = r.run_name.function_name;
        const bool named = fn == name || (!r.run_name.args.empty() && fn + "/" + r.run_name.args == name);
        if (r.error_occurred || !named) continue;
        if (r.run_type == Run::RT_Aggregate) {
            if (r.aggregate_name == "median") return value(r);
            continue;
        }
        single.push_back(value(r));
    }
    if (single.empty()) return 0;
    std::nth_element(single.begin(), single.begin() + ptrdiff_t(single.size() / 2), single.end());
    return single[single.size() / 2];
}

} // namespace benchhooks

int main(int argc, char** argv)
{
    using namespace benchhooks;
    for (ChildFn fn : List<ChildFn>())
        if (const int rc = fn(argc, argv); rc >= 0) return rc;
    for (StartFn fn : List<StartFn>()) fn();
    Collector report(Options(argc, argv));
    // The repetitions of all cases run interleaved in random order unless the command line
    // says otherwise (a flag given later wins): rows that are compared with each other, such as
    // a start with kept settings and a fresh one, then share the machine's changes of load
    // instead of one of them meeting a busy minute alone.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + (argc > 0 ? 1 : 0), interleave.data());
    argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(&report);
    for (SummaryFn fn : List<SummaryFn>()) fn(report.runs);
    benchmark::Shutdown();
    return 0;
}
