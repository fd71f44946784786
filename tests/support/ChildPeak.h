// Peak memory and processor time of a piece of work, measured in a child process so that what the test process
// held before (and what its allocator keeps) does not count.
#pragma once

#include <cstdint>
#include <functional>

struct ChildPeak {
    bool ran = false;       // the child finished and reported
    int result = 0;         // what the work returned
    int64_t growthKb = 0;   // peak resident size of the child above its size when it began
    // The processor time the work took (user and system, of every thread), which a loaded
    // machine stretches far less than the time on the clock.
    int64_t cpuMs = 0;
};

// Runs work in a forked child and reports its result and its peak growth. Where the platform
// has no fork or no peak figure, ran is false.
ChildPeak MeasureInChild(const std::function<int()>& work);
