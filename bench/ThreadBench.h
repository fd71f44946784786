// Thread counts in the benchmarks: cases take the pool's size as their argument ("threads",
// 0 meaning one per core), and the report ends with the speed-up of each case over its run
// on one thread, from the medians (or single runs) of this one invocation.
#pragma once

#include "platform/CpuBudget.h"
#include "platform/ThreadPool.h"

#include "BenchHooks.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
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

// "threads:0" is the pool's default, one per usable core; under taskset or a CPU quota that
// may equal an explicit count, so the default is named as such.
inline std::string ThreadsLabel(int threads, int cores)
{
    return threads ? std::to_string(threads) + " threads" : "default (" + std::to_string(cores) + " threads)";
}

inline void PrintSpeedUps(const std::vector<benchhooks::Run>& runs)
{
    // Case name without its thread count -> thread count -> (time, whether it is a median).
    std::map<std::string, std::map<int, std::pair<double, bool>>> families;
    for (const benchhooks::Run& r : runs) {
        const bool median = r.run_type == benchhooks::Run::RT_Aggregate && r.aggregate_name == "median";
        if (r.error_occurred || (r.run_type == benchhooks::Run::RT_Aggregate && !median)) continue;
        const std::string& args = r.run_name.args;
        const size_t at = args.find("threads:");
        if (at == std::string::npos) continue;
        auto& slot = families[r.run_name.function_name + "/" + args.substr(0, at)][std::atoi(args.c_str() + at + 8)];
        if (median || !slot.second) slot = {r.GetAdjustedRealTime(), median};
    }
    if (families.empty()) return;
    const int cores = UsableCores();
    std::printf("\npixel threads: %d (one per usable core: %d)\n", ThreadPool::Get().Threads(), cores);
    for (const auto& [family, byThreads] : families) {
        const auto one = byThreads.find(1);
        if (one == byThreads.end()) continue;
        for (const auto& [threads, t] : byThreads)
            if (threads != 1 && t.first > 0)
                std::printf("%-40s %s: %.2fx over one thread\n", family.c_str(), ThreadsLabel(threads, cores).c_str(),
                            one->second.first / t.first);
    }
}

[[maybe_unused]] inline const bool kSpeedUps = benchhooks::OnSummary(PrintSpeedUps);

} // namespace threadbench
