#include "imaging/Veri.h"

#include "platform/Process.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

int VeriTrace::depth = 0;
const char* VeriTrace::expr[VeriTrace::kMax];
const char* VeriTrace::file[VeriTrace::kMax];
int VeriTrace::line[VeriTrace::kMax];
int VeriTrace::busy = 0;
std::string VeriTrace::sysinfo;

namespace {

int DefaultPresenter(const std::string& report)
{
    std::fprintf(stderr, "Fatal Error\n%s\n", report.c_str());
    return 2;
}

VeriPresenter& Presenter()
{
    static VeriPresenter p = DefaultPresenter;
    return p;
}

void DefaultExit(int status) { ExitNow(status); }

VeriExit& Exiter()
{
    static VeriExit e = DefaultExit;
    return e;
}

// The build records full paths; the report shows them from the source tree down.
const char* SourceName(const char* path)
{
    if (!path) return "";
    const char* best = nullptr;
    for (const char* p = std::strstr(path, "/src/"); p; p = std::strstr(p + 1, "/src/")) best = p;
    return best ? best + 1 : path;
}

} // namespace

void VeriTrace::Push(const char* e, const char* f, int l)
{
    // Entries beyond the hundredth are counted but not stored, so pushes and pops stay balanced.
    if (depth >= 0 && depth < kMax) {
        expr[depth] = e;
        file[depth] = f;
        line[depth] = l;
    }
    depth++;
}

void VeriTrace::Pop()
{
    if (depth > 0) depth--;
}

void SetVeriPresenter(VeriPresenter p) { Presenter() = p ? std::move(p) : VeriPresenter(DefaultPresenter); }

void SetVeriExit(VeriExit e)
{
    Exiter() = e ? std::move(e) : VeriExit(DefaultExit);
}

std::string VeriReport(int code, const char* text)
{
    const int n = VeriTrace::depth < VeriTrace::kMax ? VeriTrace::depth : VeriTrace::kMax;
    std::string r = "Error sequence: ";
    for (int i = 0; i < n; i++) {
        if (i) r += " -> ";
        r += VeriTrace::expr[i];
    }
    r += "\r\n\r\n";
    r += "Error in line: ";
    r += text ? text : "";
    r += "\r\n\r\n";
    r += "Error code: " + std::to_string(code);
    r += "\r\n";
    for (int i = 0; i < n; i++) {
        r += "\r\nFile: ";
        r += SourceName(VeriTrace::file[i]);
        r += "; line: " + std::to_string(VeriTrace::line[i]);
    }
    r += "\r\n\r\n";
    r += "File version: K42RM" + VeriTrace::sysinfo + "-D";
    r += "\r\n\r\n";
    r += "Please email this error message to:\r\n";
    r += QUILLANE_SUPPORT_ADDRESS;
    return r;
}

void VeriFail(int code, const char* text)
{
    if (text && std::strstr(text, "BitBlt")) return;
    if (VeriTrace::busy) return;
    VeriTrace::busy = 1;
    const std::string report = VeriReport(code, text);
    const int answer = Presenter()(report);
    if (answer != 1) {
        // Cancel ends the program: a fatal failure must not look like success to the caller
        // of the process. The work is kept first, while a failure inside that is ignored;
        // busy is cleared then so a test's replacement exit can go on.
        RunLastChance();
        VeriTrace::busy = 0;
        Exiter()(1);
        std::_Exit(1);
    }
    VeriTrace::busy = 0;
}
