// Resident memory of the benchmark process, for benchmarks that report what a run held.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Resident memory figures of this process in MB: "VmHWM" (peak) or "VmRSS" (now).
inline double MemoryMb(const char* key)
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
inline void ResetPeak()
{
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}
