// What every fuzz target shares: messages are answered at once, a traced failure or a call to
// end the process becomes a crash that libFuzzer records (damaged input must never reach
// them), and readers that take a path get the input as a file of their kind.
#pragma once

#include "imaging/FtLib.h"
#include "imaging/Veri.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

inline void FuzzInit()
{
    static const bool ready = [] {
        SetMessagePresenter([](const std::string&, int) { return int(IdOk); });
        SetVeriPresenter([](const std::string& report) {
            std::fprintf(stderr, "traced failure on damaged input:\n%s\n", report.c_str());
            std::abort();
            return 0;
        });
        SetExitHook([](int status) {
            std::fprintf(stderr, "the process was to end with status %d\n", status);
            std::abort();
        });
        FtLib::InitLibrary();
        return true;
    }();
    (void)ready;
}

// The input written to a file of this process ending in ext; the same file every time.
inline std::string FuzzFile(const uint8_t* data, size_t size, const char* ext)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/quillane-fuzz-" +
                             std::to_string(getpid()) + ext;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return path;
}
