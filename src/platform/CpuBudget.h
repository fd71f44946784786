// How many cores the process may really use. A process pinned to some cores (taskset, a
// container's cpuset) or held to a CPU quota by its control group still sees every core of
// the machine in std::thread::hardware_concurrency(); workers beyond its share only take turns
// on the cores it has, and a worker that spins while it waits then steals time from the others.
#pragma once

#include <string>

// The cores in the calling thread's affinity mask (at least 1).
int AffinityCores();

// The CPU quota of a process in the control group named by cgroupFile (the text of
// /proc/self/cgroup) under the hierarchy mounted at root, rounded up to whole cores: the
// smallest limit of its group and the groups above it, in either cgroup version. 0 when no
// quota is set or none can be read.
int QuotaCores(const std::string& root, const std::string& cgroupFile);

// The smaller of the two for this process (at least 1).
int UsableCores();
