#include "platform/EndSignals.h"

#include "platform/Process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_signal = 0;
int g_pipe[2] = {-1, -1};

void OnEndSignal(int sig)
{
    if (g_signal) return;
    g_signal = sig;
    const int saved = errno;
    const char c = 1;
    [[maybe_unused]] ssize_t n = write(g_pipe[1], &c, 1);
    errno = saved;
}

} // namespace

void CatchEndSignals()
{
    if (g_pipe[0] < 0 && pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::fprintf(stderr, "quillane: no pipe for the end signals: %s\n", std::strerror(errno));
        return;
    }
    struct sigaction sa {};
    sa.sa_handler = OnEndSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    // A signal the parent chose to ignore stays ignored: nohup's SIGHUP, the SIGINT of a
    // program started in the background.
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(sig, &sa, nullptr);
    }
}

int EndSignalFd() { return g_pipe[0]; }

int EndSignalPending() { return g_signal; }

void EndOnSignal()
{
    const int sig = g_signal;
    if (!sig) return;
    // An end asked for is no failure: the program says only where it kept the work.
    RunLastChance();
    std::fflush(nullptr);
    ExitNow(128 + sig);
}
