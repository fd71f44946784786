// Time from starting the program to its first frame, as the user waits for it: each sample is
// a fresh process, so dynamic loading, first-touch page faults, the font and data files and
// fontconfig all count.
//   FirstPaint/headless/kept: this program again as a child, on the headless backend on a
//     1920x1080 screen, to the moment the main window first presents pixels in the process,
//     with settings and user data left by an earlier start (the usual start).
//   FirstPaint/headless/fresh: the same with an empty home each time (the first start).
// On an X display (DISPLAY set, e.g. under Xvfb; the rows are left out otherwise) the real
// program is started and the clock stops when the X server has the frame, as this process
// sees through the XDamage extension, not when the program has sent it:
//   ServerFrame/main/kept, ServerFrame/main/fresh: to the first whole frame of the program's
//     first top-level window (the main window);
//   ServerFrame/templates/kept, ServerFrame/templates/fresh: to the first whole frame of the
//     template library the program starts on;
//   ServerFrame/bare: the peer, a window of a bare Xlib program of the screen's size with one
//     image put into it, timed the same way.
// Each row reports the median of its samples and cpu_ms, the CPU time (user and system, every
// thread) of the child, which ends when its frame is seen. The rows' samples are taken
// interleaved in random order (the bench programs' default), so that kept and fresh starts
// meet the same load.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/main/LogoApp.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowSystem.h"

#include "BareX11.h"
#include "BenchHooks.h"
#include "FrameWatch.h"

extern char** environ;

namespace {

constexpr const char* kChildFlag = "--startup-child";
constexpr const char* kBareFlag = "--startup-bare-x11";
constexpr const char* kLibraryTitle = "Quillane: Logo Templates";
// A start that shows nothing for this long has failed.
constexpr auto kFrameDeadline = std::chrono::seconds(30);

// Passes everything to the real backend and tells the parent when the main window first
// puts pixels on the screen.
class FirstPaintProbe : public Backend {
public:
    FirstPaintProbe(std::unique_ptr<Backend> inner, int reportFd) : in_(std::move(inner)), fd_(reportFd) {}

    const char* Name() const override { return in_->Name(); }
    void CreateNative(const NativeWindow& w) override { in_->CreateNative(w); }
    void DestroyNative(WndHandle w) override { in_->DestroyNative(w); }
    void ShowNative(WndHandle w, bool show) override { in_->ShowNative(w, show); }
    void MoveNative(WndHandle w, const Rect& r) override { in_->MoveNative(w, r); }
    void SetNativeTitle(WndHandle w, const std::string& t) override { in_->SetNativeTitle(w, t); }
    void SetNativeIcon(WndHandle w, const PixelBuffer& icon) override { in_->SetNativeIcon(w, icon); }
    void SetNativeMinSize(WndHandle w, Size min) override { in_->SetNativeMinSize(w, min); }
    bool MaximizeNative(WndHandle w) override { return in_->MaximizeNative(w); }
    void SetNativeModal(WndHandle w, bool modal) override { in_->SetNativeModal(w, modal); }
    FrameMemory NativeFrame(WndHandle w, Size size) override { return in_->NativeFrame(w, size); }
    void Present(WndHandle w, const Rect& dirty) override
    {
        in_->Present(w, dirty);
        LogoApp* app = LogoApp::Get();
        if (!app || w != app->mwnd.Handle()) return;
        // The parent stops its clock on this byte; nothing after the first paint is timed.
        const char done = '1';
        if (::write(fd_, &done, 1) != 1) std::_Exit(3);
        std::_Exit(0);
    }
    void SetNativeCursor(WndHandle w, Cursor c) override { in_->SetNativeCursor(w, c); }
    void GrabPointer(WndHandle w, bool grab) override { in_->GrabPointer(w, grab); }
    void FocusNative(WndHandle w) override { in_->FocusNative(w); }
    uint64_t NowMs() override { return in_->NowMs(); }
    Point CursorPos() override { return in_->CursorPos(); }
    unsigned LiveModifiers() override { return in_->LiveModifiers(); }
    ScreenInfo Screen() override { return in_->Screen(); }
    void PollEvents() override { in_->PollEvents(); }
    bool WaitEvents(uint64_t deadlineMs) override { return in_->WaitEvents(deadlineMs); }
    bool HasInputMethod() const override { return in_->HasInputMethod(); }

private:
    std::unique_ptr<Backend> in_;
    int fd_;
};

// The child: the program's start-up as main() runs it, on the headless backend, up to the
// first paint of the main window. Exits 0 once that paint is reported, nonzero otherwise.
int RunChild(int reportFd)
{
    auto backend = std::make_unique<HeadlessBackend>();
    ScreenInfo screen;
    screen.widthPx = 1920;
    screen.heightPx = 1080;
    screen.widthMm = 508;
    screen.heightMm = 286;
    screen.dpi = 96;
    backend->SetScreen(screen);
    WindowSystem ws(std::make_unique<FirstPaintProbe>(std::move(backend), reportFd));
    LogoApp app;
    if (app.InitInstance({})) ws.RunMessageLoop();
    std::fprintf(stderr, "startup bench: the main window ended without a paint\n");
    return 1;
}

// The child's environment: this one with its home, and every folder the program or its
// libraries keep settings, data and caches in, in home.
std::vector<std::string> ChildEnvironment(const std::string& home)
{
    const std::pair<const char*, std::string> own[] = {{"HOME", home},
                                                       {"XDG_DATA_HOME", home + "/.local/share"},
                                                       {"XDG_CONFIG_HOME", home + "/.config"},
                                                       {"XDG_CACHE_HOME", home + "/.cache"},
                                                       {"XDG_STATE_HOME", home + "/.local/state"}};
    // The settings file follows XDG_CONFIG_HOME unless this forces it elsewhere.
    const char* dropped = "QUILLANE_SETTINGS_FILE";
    const auto named = [](const char* e, const char* name) {
        return std::strncmp(e, name, std::strlen(name)) == 0 && e[std::strlen(name)] == '=';
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; e++) {
        bool replaced = named(*e, dropped);
        for (const auto& [name, value] : own) replaced = replaced || named(*e, name);
        if (!replaced) env.emplace_back(*e);
    }
    for (const auto& [name, value] : own) env.push_back(std::string(name) + "=" + value);
    return env;
}

struct Start {
    double ms = -1;    // to the first frame; negative when there was none
    double cpuMs = 0;  // the child's CPU time, user and system, to its end just after it
};

// A child started with argv in an environment with the given home; keepFd stays open in it.
struct Child {
    pid_t pid = -1;
    std::chrono::steady_clock::time_point start;
};

Child Spawn(std::vector<std::string> args, const std::string& home, int keepFd = -1)
{
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = ChildEnvironment(home);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The write end must survive the exec: dup2 onto itself clears its close-on-exec flag.
    if (keepFd >= 0) posix_spawn_file_actions_adddup2(&actions, keepFd, keepFd);
    Child child;
    child.start = std::chrono::steady_clock::now();
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// Waits for the child's end; its CPU time, or negative when it did not end as asked (killed
// by a signal other than the one it was sent, or exited with another status than 0).
double Reap(const Child& child, int sentSignal)
{
    int status = 0;
    rusage use{};
    if (child.pid < 0 || ::wait4(child.pid, &status, 0, &use) != child.pid) return -1;
    const bool asked = sentSignal ? WIFSIGNALED(status) && WTERMSIG(status) == sentSignal
                                  : WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!asked) return -1;
    const auto ms = [](const timeval& t) { return 1e3 * double(t.tv_sec) + 1e-3 * double(t.tv_usec); };
    return ms(use.ru_utime) + ms(use.ru_stime);
}

std::string SelfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

// One start of this program as a child on the headless backend, to the paint it reports (its
// reason for not painting goes to standard error).
Start TimeOneStart(const std::string& home)
{
    Start result;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return result;
    const Child child = Spawn({SelfPath(), kChildFlag, std::to_string(fds[1])}, home, fds[1]);
    ::close(fds[1]);
    char byte = 0;
    const bool painted = child.pid >= 0 && ::read(fds[0], &byte, 1) == 1;
    const auto end = std::chrono::steady_clock::now();
    ::close(fds[0]);
    const double cpuMs = Reap(child, 0);
    if (!painted || cpuMs < 0) return result;
    result.cpuMs = cpuMs;
    result.ms = std::chrono::duration<double, std::milli>(end - child.start).count();
    return result;
}

// One start of the child args to the frame of the window titled title (the first top-level
// window when empty) on the server, which watch sees. The child is killed once it is seen:
// nothing after the frame is timed, and a killed program leaves no recovered work behind.
Start TimeServerFrame(FrameWatch& watch, const std::vector<std::string>& args, const std::string& title,
                      const std::string& home)
{
    Start result;
    watch.Reset();
    const Child child = Spawn(args, home);
    if (child.pid < 0) return result;
    const auto alive = [&child] {
        siginfo_t info{};
        return ::waitid(P_PID, id_t(child.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
    };
    std::chrono::steady_clock::time_point when;
    const bool framed = watch.AwaitFrame(title, child.start + kFrameDeadline, alive, when);
    ::kill(child.pid, SIGKILL);
    const double cpuMs = Reap(child, SIGKILL);
    if (!framed || cpuMs < 0) {
        std::fprintf(stderr, "startup bench: %s showed no frame%s%s\n", args[0].c_str(), title.empty() ? "" : " of ",
                     title.c_str());
        return result;
    }
    result.cpuMs = cpuMs;
    result.ms = std::chrono::duration<double, std::milli>(when - child.start).count();
    return result;
}

std::string MakeHome()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "quillane-startup-XXXXXX").string();
    return ::mkdtemp(tmpl.data()) ? tmpl : std::string();
}

using Sampler = std::function<Start(const std::string& home)>;

// The samples of one row, each a start in a home of its own (fresh) or in one home that a
// first start has filled (kept).
void Sample(benchmark::State& st, const Sampler& once, bool fresh)
{
    // The kept home holds what a first start leaves behind.
    std::string kept = fresh ? std::string() : MakeHome();
    if (!fresh && (kept.empty() || once(kept).ms < 0)) {
        st.SkipWithError("the program did not start");
        if (!kept.empty()) std::filesystem::remove_all(kept);
        return;
    }
    double cpuMs = 0;
    for (auto _ : st) {
        std::string home = fresh ? MakeHome() : kept;
        const Start s = home.empty() ? Start() : once(home);
        if (fresh && !home.empty()) std::filesystem::remove_all(home);
        if (s.ms < 0) {
            st.SkipWithError("the program did not show its frame");
            break;
        }
        st.SetIterationTime(s.ms / 1000.0);
        cpuMs += s.cpuMs;
    }
    // The CPU the start costs, beside the wait: on a loaded machine the wait grows, this less.
    st.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
    if (!kept.empty()) std::filesystem::remove_all(kept);
}

void Register(const std::string& name, Sampler once, bool fresh)
{
    benchmark::RegisterBenchmark(name.c_str(), [once, fresh](benchmark::State& st) { Sample(st, once, fresh); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true);
}

// The bare peer: a window of the given size with one image put into it, then nothing until
// it is killed.
int RunBareChild(int w, int h)
{
    std::string error;
    const std::unique_ptr<BareX11> bare = BareX11::Open(w, h, error);
    if (!bare) {
        std::fprintf(stderr, "startup bench: %s\n", error.c_str());
        return 2;
    }
    const std::vector<uint32_t> pixels(size_t(w) * size_t(h), 0xFFD4D0C8u);
    bare->Put(pixels.data(), w, h, 0, 0);
    for (;;) ::pause();
}

int Child(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], kBareFlag) == 0) return RunBareChild(std::atoi(argv[2]), std::atoi(argv[3]));
    if (argc != 3 || std::strcmp(argv[1], kChildFlag) != 0) return -1;
    return RunChild(std::atoi(argv[2]));
}

// The one watcher of the display the server rows share; null without a display or XDamage.
FrameWatch* Watch()
{
    static std::string error;
    static const std::unique_ptr<FrameWatch> watch = FrameWatch::Open(error);
    if (!watch) std::fprintf(stderr, "startup bench: no frames on the server are timed: %s\n", error.c_str());
    return watch.get();
}

void RegisterServerRows()
{
    FrameWatch* watch = Watch();
    if (!watch) return;
    // The program is built beside the benchmarks, its data folder with it.
    const std::string self = SelfPath();
    const std::string program = (std::filesystem::path(self).parent_path() / "quillane").string();
    if (!std::filesystem::exists(program)) {
        std::fprintf(stderr, "startup bench: no program at %s\n", program.c_str());
        return;
    }
    for (const bool fresh : {false, true}) {
        const std::string home = fresh ? "fresh" : "kept";
        Register("ServerFrame/main/" + home,
                 [watch, program](const std::string& h) { return TimeServerFrame(*watch, {program}, "", h); }, fresh);
        Register("ServerFrame/templates/" + home,
                 [watch, program](const std::string& h) {
                     return TimeServerFrame(*watch, {program}, kLibraryTitle, h);
                 },
                 fresh);
    }
    const std::vector<std::string> bare{self, kBareFlag, std::to_string(watch->ScreenWidth()),
                                        std::to_string(watch->ScreenHeight())};
    Register("ServerFrame/bare", [watch, bare](const std::string& h) { return TimeServerFrame(*watch, bare, "", h); },
             true);
}

void RegisterAll()
{
    for (const bool fresh : {false, true}) {
        Register(std::string("FirstPaint/headless/") + (fresh ? "fresh" : "kept"),
                 [](const std::string& h) { return TimeOneStart(h); }, fresh);
    }
    const char* display = std::getenv("DISPLAY");
    if (display && *display) RegisterServerRows();
}

[[maybe_unused]] const bool kRegistered = benchhooks::OnChild(Child) && benchhooks::OnStart(RegisterAll);

}  // namespace
