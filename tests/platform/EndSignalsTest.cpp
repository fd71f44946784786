// The end signals in a child process of their own: the handler only marks the request and
// wakes the loop's descriptor; acting on it keeps the work (the last chance) and ends the
// process with the signal's status. A signal the parent ignores stays ignored.
#include "platform/EndSignals.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the child does, as its exit status: 128 + sig when it ended on the signal, 3 when the
// signal was not marked, 4 when the descriptor did not wake, 5 when acting returned.
int RunChild(int sig, bool ignored, const std::string& mark)
{
    std::signal(sig, ignored ? SIG_IGN : SIG_DFL);
    CatchEndSignals();
    SetLastChanceHook([mark] {
        if (std::FILE* f = std::fopen(mark.c_str(), "w")) std::fclose(f);
    });
    std::raise(sig);
    if (ignored) return EndSignalPending() == 0 ? 0 : 3;
    if (EndSignalPending() != sig) return 3;
    pollfd p{EndSignalFd(), POLLIN, 0};
    if (poll(&p, 1, 10000) != 1) return 4;
    EndOnSignal();
    return 5;
}

}  // namespace

TEST(EndSignals, EachKeepsTheWorkAndEndsWithItsStatusUnlessTheParentIgnoresIt)
{
    TempDir dir;
    struct Case {
        int sig;
        bool ignored;
        int status;
    };
    const Case cases[] = {
        {SIGTERM, false, 128 + SIGTERM},
        {SIGHUP, false, 128 + SIGHUP},
        {SIGINT, false, 128 + SIGINT},
        {SIGHUP, true, 0},  // nohup
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sig) + (c.ignored ? " ignored" : ""));
        const std::string mark = dir.file("kept-" + std::to_string(c.sig) + (c.ignored ? "-ignored" : ""));
        std::fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) _exit(RunChild(c.sig, c.ignored, mark));
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << "the child died of the signal itself";
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        EXPECT_EQ(FileExists(mark), !c.ignored) << "the last chance ran exactly when the program ended";
    }
}
