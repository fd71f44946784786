#include "platform/CpuBudget.h"

#include <sched.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// quota / period rounded up; 0 for "max", -1 or anything unreadable.
int CoresOf(long long quota, long long period)
{
    if (quota <= 0 || period <= 0) return 0;
    return int(std::min<long long>((quota + period - 1) / period, 4096));
}

// cgroup v2: "cpu.max" holds "<quota> <period>" or "max <period>".
int V2Limit(const std::string& dir)
{
    std::istringstream in(ReadFile(dir + "/cpu.max"));
    long long quota = 0, period = 0;
    if (!(in >> quota >> period)) return 0;
    return CoresOf(quota, period);
}

// cgroup v1: the quota and the period in files of their own; the quota is -1 without a limit.
int V1Limit(const std::string& dir)
{
    long long quota = 0, period = 0;
    if (!(std::istringstream(ReadFile(dir + "/cpu.cfs_quota_us")) >> quota)) return 0;
    if (!(std::istringstream(ReadFile(dir + "/cpu.cfs_period_us")) >> period)) return 0;
    return CoresOf(quota, period);
}

// The smallest limit from dir up to base. Inside a container the group's path names the
// host's hierarchy while base is already the container's own group; walking up to base
// reads that group then.
int SmallestLimit(const std::string& base, std::string path, int (*limit)(const std::string&))
{
    int best = 0;
    for (;;) {
        const int n = limit(base + path);
        if (n > 0) best = best ? std::min(best, n) : n;
        if (path.empty() || path == "/") return best;
        path.erase(path.find_last_of('/'));
    }
}

bool NamesCpuController(const std::string& controllers)
{
    std::istringstream list(controllers);
    for (std::string name; std::getline(list, name, ',');)
        if (name == "cpu") return true;
    return false;
}

} // namespace

int AffinityCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(CPU_COUNT(&set), 1);
}

int QuotaCores(const std::string& root, const std::string& cgroupFile)
{
    int best = 0;
    std::istringstream lines(cgroupFile);
    for (std::string line; std::getline(lines, line);) {
        // "<id>:<controllers>:<path>"
        const size_t a = line.find(':'), b = a == std::string::npos ? a : line.find(':', a + 1);
        if (b == std::string::npos) continue;
        const std::string controllers = line.substr(a + 1, b - a - 1), path = line.substr(b + 1);
        int n = 0;
        if (controllers.empty())
            n = SmallestLimit(root, path, V2Limit);
        else if (NamesCpuController(controllers))
            n = SmallestLimit(root + "/" + controllers, path, V1Limit);
        if (n > 0) best = best ? std::min(best, n) : n;
    }
    return best;
}

int UsableCores()
{
    const int cores = AffinityCores();
    const int quota = QuotaCores("/sys/fs/cgroup", ReadFile("/proc/self/cgroup"));
    return quota > 0 ? std::min(cores, quota) : cores;
}
