// Time from starting the program to the first paint of its main window, as the user waits
// for it: each sample is a fresh process (this program again, as a child), so dynamic
// loading, first-touch page faults, the font and data files and fontconfig all count. The
// clock runs from just before the child is spawned to the moment its main window first
// presents pixels; the child then ends at once.
//   FirstPaint/headless/kept: the headless backend on a 1920x1080 screen, with settings and
//     user data left by an earlier start (the usual start).
//   FirstPaint/headless/fresh: the same with an empty home each time (the first start).
//   FirstPaint/x11/kept, FirstPaint/x11/fresh: on the X display when one is reachable
//     (DISPLAY set, e.g. under Xvfb); those rows are left out otherwise.
// Each row reports the median of its samples.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/LogoApp.h"
#include "imaging/VeriDialog.h"
#include "platform/MessageBox.h"
#include "platform/ui/MessageDlg.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/X11Backend.h"

#include "BenchHooks.h"

extern char** environ;

namespace {

constexpr const char* kChildFlag = "--startup-child=";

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

// The child: the program's start-up as main() runs it, on the backend named, up to the first
// paint of the main window. Exits 0 once that paint is reported, nonzero otherwise.
int RunChild(const std::string& mode, int reportFd)
{
    std::unique_ptr<Backend> backend;
    if (mode == "x11") {
        std::string error;
        backend = OpenX11Backend(error);
        if (!backend) {
            std::fprintf(stderr, "startup bench: no display: %s\n", error.c_str());
            return 2;
        }
        UseVeriDialog();
        SetMessageBoxPresenter(RunMessageDlg);
    } else {
        auto headless = std::make_unique<HeadlessBackend>();
        ScreenInfo screen;
        screen.widthPx = 1920;
        screen.heightPx = 1080;
        screen.widthMm = 508;
        screen.heightMm = 286;
        screen.dpi = 96;
        headless->SetScreen(screen);
        backend = std::move(headless);
    }
    WindowSystem ws(std::make_unique<FirstPaintProbe>(std::move(backend), reportFd));
    LogoApp app;
    if (app.InitInstance({})) ws.RunMessageLoop();
    std::fprintf(stderr, "startup bench: the main window ended without a paint\n");
    return 1;
}

// The child's environment: this one with its settings and data in home.
std::vector<std::string> ChildEnvironment(const std::string& home)
{
    const std::pair<const char*, std::string> own[] = {{"QUILLANE_SETTINGS_FILE", home + "/settings.ini"},
                                                       {"XDG_DATA_HOME", home + "/data"},
                                                       {"XDG_CONFIG_HOME", home + "/config"}};
    std::vector<std::string> env;
    for (char** e = environ; *e; e++) {
        bool replaced = false;
        for (const auto& [name, value] : own)
            replaced = replaced || (std::strncmp(*e, name, std::strlen(name)) == 0 && (*e)[std::strlen(name)] == '=');
        if (!replaced) env.emplace_back(*e);
    }
    for (const auto& [name, value] : own) env.push_back(std::string(name) + "=" + value);
    return env;
}

struct Start {
    double ms = -1;    // to the first paint; negative when there was none
    double cpuMs = 0;  // the child's CPU time, user and system, to its end just after it
};

// One start in a child with the given home (its reason for not painting goes to standard
// error).
Start TimeOneStart(const std::string& mode, const std::string& home)
{
    Start result;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return result;
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string flag = kChildFlag + mode, fdArg = std::to_string(fds[1]);
    std::vector<char*> argv{self.data(), flag.data(), fdArg.data(), nullptr};
    std::vector<std::string> env = ChildEnvironment(home);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The write end must survive the exec: dup2 onto itself clears its close-on-exec flag.
    posix_spawn_file_actions_adddup2(&actions, fds[1], fds[1]);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    char byte = 0;
    const bool painted = spawned == 0 && ::read(fds[0], &byte, 1) == 1;
    const auto end = std::chrono::steady_clock::now();
    ::close(fds[0]);
    int status = 0;
    rusage use{};
    if (spawned == 0) ::wait4(pid, &status, 0, &use);
    if (!painted || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return result;
    const auto ms = [](const timeval& t) { return 1e3 * double(t.tv_sec) + 1e-3 * double(t.tv_usec); };
    result.cpuMs = ms(use.ru_utime) + ms(use.ru_stime);
    result.ms = std::chrono::duration<double, std::milli>(end - start).count();
    return result;
}

std::string MakeHome()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "quillane-startup-XXXXXX").string();
    return ::mkdtemp(tmpl.data()) ? tmpl : std::string();
}

void FirstPaint(benchmark::State& st, const std::string& mode, bool fresh)
{
    // The kept home holds what a first start leaves behind.
    std::string kept = fresh ? std::string() : MakeHome();
    if (!fresh && (kept.empty() || TimeOneStart(mode, kept).ms < 0)) {
        st.SkipWithError("the program did not start");
        return;
    }
    double cpuMs = 0;
    for (auto _ : st) {
        std::string home = fresh ? MakeHome() : kept;
        const Start s = home.empty() ? Start() : TimeOneStart(mode, home);
        if (fresh && !home.empty()) std::filesystem::remove_all(home);
        if (s.ms < 0) {
            st.SkipWithError("the program did not paint its main window");
            break;
        }
        st.SetIterationTime(s.ms / 1000.0);
        cpuMs += s.cpuMs;
    }
    // The CPU the start costs, beside the wait: on a loaded machine the wait grows, this less.
    st.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
    if (!kept.empty()) std::filesystem::remove_all(kept);
}

void Register(const char* name, const std::string& mode, bool fresh)
{
    benchmark::RegisterBenchmark(name, [mode, fresh](benchmark::State& st) { FirstPaint(st, mode, fresh); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true);
}

int Child(int argc, char** argv)
{
    if (argc != 3 || std::strncmp(argv[1], kChildFlag, std::strlen(kChildFlag)) != 0) return -1;
    return RunChild(argv[1] + std::strlen(kChildFlag), std::atoi(argv[2]));
}

void RegisterAll()
{
    Register("FirstPaint/headless/kept", "headless", false);
    Register("FirstPaint/headless/fresh", "headless", true);
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
        Register("FirstPaint/x11/kept", "x11", false);
        Register("FirstPaint/x11/fresh", "x11", true);
    }
}

[[maybe_unused]] const bool kRegistered = benchhooks::OnChild(Child) && benchhooks::OnStart(RegisterAll);

}  // namespace

