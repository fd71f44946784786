/*
 * Tests the two limits that decide how many cores the program uses. QuotaCores takes a
 * control-group tree, built here in a temporary folder, and the text of the process's cgroup file.
 * It returns the lowest quota on the group's path, rounded up to whole cores, or 0 when there is
 * no limit or nothing can be read. AffinityCores and the thread pool's automatic size follow the
 * calling thread's CPU mask.
 */
#include "platform/CpuBudget.h"
#include "platform/ThreadPool.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A control-group tree of the given files (path under the root, contents).
void MakeTree(const TempDir& root, const std::vector<std::pair<std::string, std::string>>& files)
{
    // Each '/' in a path first makes the folder before it, so "a/b/cpu.max" makes "a" and then
    // "a/b". The failing mkdir of a folder that already exists is ignored, because several files
    // share folders.
    for (const auto& [path, text] : files) {
        for (size_t at = path.find('/'); at != std::string::npos; at = path.find('/', at + 1)) {
            ::mkdir((root.path() + "/" + path.substr(0, at)).c_str(), 0755);
        }
        WriteTestFile(root.file(path), text);
    }
}

TEST(CpuBudget, QuotaIsTheSmallestLimitOnTheGroupsPathRoundedUp)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::string cgroup;
        int cores;
    } cases[] = {
        {"v2 without a limit", {{"app/cpu.max", "max 100000\n"}}, "0::/app\n", 0},
        {"v2 one and a half cores", {{"app/cpu.max", "150000 100000\n"}}, "0::/app\n", 2},
        {"v2 the parent's limit is lower", {{"cpu.max", "max 100000\n"}, {"a/cpu.max", "100000 100000\n"}, {"a/b/cpu.max", "400000 100000\n"}},
         "0::/a/b\n", 1},
        {"v2 a container whose group is the root", {{"cpu.max", "300000 100000\n"}}, "0::/docker/5f3a\n", 3},
        {"v1 quota and period", {{"cpu,cpuacct/job/cpu.cfs_quota_us", "200000\n"}, {"cpu,cpuacct/job/cpu.cfs_period_us", "100000\n"}},
         "4:memory:/job\n3:cpu,cpuacct:/job\n", 2},
        {"v1 without a limit", {{"cpu/cpu.cfs_quota_us", "-1\n"}, {"cpu/cpu.cfs_period_us", "100000\n"}}, "2:cpuacct:/\n1:cpu:/\n", 0},
        {"v1 controller other than cpu", {{"cpuacct/cpu.cfs_quota_us", "100000\n"}, {"cpuacct/cpu.cfs_period_us", "100000\n"}}, "2:cpuacct:/\n", 0},
        {"damaged files", {{"app/cpu.max", "lots\n"}}, "0::/app\nnonsense\n", 0},
        {"no files", {}, "0::/app\n", 0},
    };
    // Worked cases: "150000 100000" is 1.5 cores and rounds up to 2. Under "a/b" the parent's 1
    // core beats the child's 4. A group whose folder is absent ("/docker/5f3a") falls back to the
    // root's 300000/100000 = 3. A v1 group counts only under a controller that names cpu.
    for (const Case& c : cases) {
        TempDir root;
        MakeTree(root, c.files);
        EXPECT_EQ(QuotaCores(root.path(), c.cgroup), c.cores) << c.name;
    }
}

// Pins the calling thread to its first allowed core and puts the old mask back.
class PinnedToOneCore {
public:
    PinnedToOneCore()
    {
        // The old mask is kept for the destructor. The loop then allows only the lowest-numbered
        // core the thread already had.
        sched_getaffinity(0, sizeof old_, &old_);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &old_)) {
                CPU_SET(c, &one);
                break;
            }
        sched_setaffinity(0, sizeof one, &one);
    }
    ~PinnedToOneCore() { sched_setaffinity(0, sizeof old_, &old_); }

private:
    cpu_set_t old_;
};

TEST(CpuBudget, PoolOfAThreadPinnedToOneCoreHasOneThread)
{
    const int old = ThreadPool::Get().Threads();
    {
        PinnedToOneCore pin;
        EXPECT_EQ(AffinityCores(), 1);
        // With 0 the pool sizes itself, and under the one-core mask that is one thread.
        ThreadPool::Get().SetThreads(0);
        EXPECT_EQ(ThreadPool::Get().Threads(), 1);
    }
    cpu_set_t all;
    sched_getaffinity(0, sizeof all, &all);
    // Once the pin's destructor has restored the mask, the count follows the full mask again.
    EXPECT_EQ(AffinityCores(), CPU_COUNT(&all));
    // The pool's earlier size is put back so later tests see the same pool.
    ThreadPool::Get().SetThreads(old);
}

} // namespace
