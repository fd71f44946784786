#include "platform/Process.h"

#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

std::mutex g_lock;
std::function<uint64_t()> g_tickSource;
std::function<int()> g_randSource;
std::function<void(int)> g_exitHook;
std::function<void()> g_lastChance;
bool g_lastChanceRun = false;
bool g_seeded = false;
uint32_t g_randState = 0;

// A copy of a replaceable function, taken under the lock and called outside it, so that a
// test's function may itself call into this file.
template <class F>
F Current(const F& f)
{
    std::lock_guard<std::mutex> hold(g_lock);
    return f;
}

} // namespace

uint64_t TickCount()
{
    if (auto source = Current(g_tickSource)) return source();
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

void SetTickSource(std::function<uint64_t()> source)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_tickSource = std::move(source);
}

void SeedRand(unsigned seed)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_randState = seed;
    g_seeded = true;
}

int Rand()
{
    if (auto source = Current(g_randSource)) return source() & 0x7fff;
    std::lock_guard<std::mutex> hold(g_lock);
    if (!g_seeded) {
        g_randState = static_cast<uint32_t>(std::time(nullptr));
        g_seeded = true;
    }
    // A linear congruential generator; the upper bits have the longest period.
    g_randState = g_randState * 214013u + 2531011u;
    return static_cast<int>((g_randState >> 16) & 0x7fff);
}

void SetRandSource(std::function<int()> source)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_randSource = std::move(source);
}

void ExitNow(int status)
{
    if (auto hook = Current(g_exitHook)) {
        hook(status);
        return;
    }
    std::_Exit(status);
}

void SetExitHook(std::function<void(int)> hook)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_exitHook = std::move(hook);
}

void SetLastChanceHook(std::function<void()> hook)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_lastChance = std::move(hook);
    g_lastChanceRun = false;
}

void RunLastChance()
{
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        if (g_lastChanceRun) return;
        g_lastChanceRun = true;
        hook = g_lastChance;
    }
    if (hook) hook();
    AtomicFile::RemoveUnfinishedFiles();
}

namespace {

constexpr int kHandOverPolls = 500;                // 500 x 10 ms
constexpr long kHandOverPollNs = 10 * 1000 * 1000;

} // namespace

std::string OpenResult::Why() const
{
    switch (outcome) {
    case Opened: return {};
    case NotStarted: return "xdg-open could not be started (" + std::string(std::strerror(detail)) + ")";
    case Refused: break;
    }
    // The statuses xdg-open documents for a page it could not hand over.
    if (detail == 3) return "xdg-open found no program to show it";
    if (detail == 4) return "xdg-open ran, but the program it started to show it failed";
    if (detail < 0) return "xdg-open was ended by signal " + std::to_string(-detail);
    return "xdg-open ran, but ended with status " + std::to_string(detail);
}

OpenResult OpenUrl(const std::string& urlOrPath)
{
    if (urlOrPath.empty()) return {OpenResult::NotStarted, ENOENT};
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    // The handler gets no input and none of our descriptors, and its own session, so that it
    // outlives us and a signal to our terminal does not reach the browser.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);

    std::string prog = "xdg-open", arg = urlOrPath;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int err = posix_spawnp(&pid, prog.c_str(), &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (err != 0) return {OpenResult::NotStarted, err};
    // xdg-open returns once it has handed the page to a browser, with the status of that
    // hand-over: a failure (no browser, one that refuses to run) is said, not swallowed. In
    // some set-ups it runs the browser itself and returns only when the browser closes: past
    // a few seconds the hand-over counts as done and it is reaped in the background, so the
    // user interface does not wait for the browser and no zombie is left.
    int status = 0;
    for (int i = 0; i < kHandOverPolls; i++) {
        const pid_t got = ::waitpid(pid, &status, WNOHANG);
        if (got == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
            return {OpenResult::Refused, WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status)};
        }
        if (got < 0 && errno != EINTR) return {OpenResult::NotStarted, errno};
        const timespec step{0, kHandOverPollNs};
        ::nanosleep(&step, nullptr);
    }
    std::thread([pid] {
        int st = 0;
        while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {}
    }).detach();
    return {};
}
