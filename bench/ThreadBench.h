// Thread counts in the benchmarks: cases take the pool's size as their argument ("threads",
// 0 meaning one per core), and the report ends with the speed-up of each case over its run
// on one thread, from the medians (or single runs) of this one invocation.
#pragma once

#include "platform/CpuBudget.h"
#include "platform/ThreadPool.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <utility>

namespace threadbench {

// Sets the pool for one case and puts the old size back.
class PoolScope {
public:
    explicit PoolScope(int64_t threads) : old_(ThreadPool::Get().Threads()) { ThreadPool::Get().SetThreads(int(threads)); }
    ~PoolScope() { ThreadPool::Get().SetThreads(old_); }

private:
    int old_;
};

// The console report, remembering each case's time by family and thread count.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type == Run::RT_Aggregate && !median) continue;
            const std::string& args = r.run_name.args;
            const size_t at = args.find("threads:");
            if (at == std::string::npos) continue;
            const int threads = std::atoi(args.c_str() + at + 8);
            std::string family = r.run_name.function_name + "/" + args.substr(0, at);
            times_[family][threads] = r.GetAdjustedRealTime();
        }
    }
    void PrintSpeedUps() const
    {
        const int cores = UsableCores();
        std::printf("\npixel threads: %d (one per usable core: %d)\n", ThreadPool::Get().Threads(), cores);
        for (const auto& [family, byThreads] : times_) {
            const auto one = byThreads.find(1);
            if (one == byThreads.end()) continue;
            for (const auto& [threads, t] : byThreads)
                if (threads != 1 && t > 0)
                    std::printf("%-40s %d threads: %.2fx over one thread\n", family.c_str(), threads ? threads : cores,
                                one->second / t);
        }
    }

private:
    std::map<std::string, std::map<int, double>> times_;
};

inline int Main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedUps();
    benchmark::Shutdown();
    return 0;
}

} // namespace threadbench
