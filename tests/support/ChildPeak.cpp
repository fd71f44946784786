/*
 * Runs work in a forked child, which times it and measures its peak growth, then writes the whole
 * ChildPeak struct to a pipe in one write. The parent reads it and reaps the child. It keeps the
 * report only when all of it arrived and the child exited with status 0; otherwise ran stays
 * false.
 */
#include "support/ChildPeak.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int64_t PeakKb()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;  // kilobytes on Linux
}

int64_t CpuMs()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    const auto ms = [](const timeval& t) { return int64_t(t.tv_sec) * 1000 + t.tv_usec / 1000; };
    return ms(ru.ru_utime) + ms(ru.ru_stime);
}

bool ReadAll(int fd, void* dst, size_t n)
{
    auto* p = static_cast<char*>(dst);
    while (n > 0) {
        const ssize_t r = read(fd, p, n);
        // End of file, where the child died before writing, or a read error gives up.
        if (r <= 0) return false;
        p += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

} // namespace

ChildPeak MeasureInChild(const std::function<int()>& work)
{
    ChildPeak out;
    int fds[2];
    if (pipe(fds) != 0) return out;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return out;
    }
    if (pid == 0) {
        close(fds[0]);
        // A fresh process starts its peak at its size when forked.
        const int64_t before = PeakKb();
        const int64_t cpuBefore = CpuMs();
        ChildPeak r;
        r.result = work();
        r.growthKb = PeakKb() - before;
        r.cpuMs = CpuMs() - cpuBefore;
        r.ran = true;
        const ssize_t w = write(fds[1], &r, sizeof r);
        // _exit skips exit handlers and stdio flushing, so buffers copied from the parent are not
        // written a second time.
        _exit(w == static_cast<ssize_t>(sizeof r) ? 0 : 1);
    }
    close(fds[1]);
    ChildPeak r;
    const bool got = ReadAll(fds[0], &r, sizeof r);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got && WIFEXITED(status) && WEXITSTATUS(status) == 0) out = r;
    return out;
}
