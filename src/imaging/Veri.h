// Traced calls. While a call that must not fail runs, its source text, file and line stand on
// a process-wide trace, so that nested traced calls form a chain from the outermost operation
// down to the innermost call. When one fails, VeriFail shows the whole chain in the fatal-error
// report: Retry goes on after the failed call, Cancel ends the process at once.
//
//   VERI(cond)          traces a condition (pointer, non-zero success); false reports errno.
//   VERI_EC(expr)       traces a call returning an error code; non-zero is reported.
//   VERI_T / VERI_EC_T  the same with the text given, where our code reads differently from
//                       the text the report must show.
// All four are expressions that give the call's result to the caller.
#pragma once

#include <cerrno>
#include <functional>
#include <string>

struct VeriTrace {
    static constexpr int kMax = 100;
    static int depth;              // entries pushed (may exceed kMax; only kMax are stored)
    static const char* expr[kMax];
    static const char* file[kMax];
    static int line[kMax];
    static int busy;               // 1 while a report is built or shown
    static std::string sysinfo;    // system information recorded at start-up

    static void Push(const char* e, const char* f, int l);
    static void Pop();
};

// Builds the report and shows it; returns on Retry, does not return on Cancel.
void VeriFail(int code, const char* text);

// The report text for the current trace (what VeriFail shows).
std::string VeriReport(int code, const char* text);

// Shows a report and answers 1 (Retry) or 2 (Cancel). The default writes the report to
// standard error and answers Cancel; the dialog layer and tests install their own.
using VeriPresenter = std::function<int(const std::string& report)>;
void SetVeriPresenter(VeriPresenter p);
// Ends the process after Cancel; tests replace it (it must not return normally: a replacement
// may throw). The default exits at once with a non-zero status.
using VeriExit = std::function<void(int status)>;
void SetVeriExit(VeriExit e);

struct VeriScope {
    VeriScope(const char* e, const char* f, int l) { VeriTrace::Push(e, f, l); }
    ~VeriScope() { VeriTrace::Pop(); }
    VeriScope(const VeriScope&) = delete;
    VeriScope& operator=(const VeriScope&) = delete;
};

template <class F>
auto VeriRun(const char* text, const char* file, int line, F&& f)
{
    VeriScope scope(text, file, line);
    auto r = f();
    if (!r) VeriFail(errno, text);
    return r;
}

template <class F>
auto VeriRunEc(const char* text, const char* file, int line, F&& f)
{
    VeriScope scope(text, file, line);
    auto r = f();
    if (r != 0) VeriFail(static_cast<int>(r), text);
    return r;
}

#define VERI(cond) VeriRun(#cond, __FILE__, __LINE__, [&]() { return (cond); })
#define VERI_T(text, cond) VeriRun(text, __FILE__, __LINE__, [&]() { return (cond); })
#define VERI_EC(expr) VeriRunEc(#expr, __FILE__, __LINE__, [&]() { return (expr); })
#define VERI_EC_T(text, expr) VeriRunEc(text, __FILE__, __LINE__, [&]() { return (expr); })

// Failed large allocations report this without a trace entry of their own.
#define VERI_NOMEM() VeriFail(0, "not enough memory to complete operation")
