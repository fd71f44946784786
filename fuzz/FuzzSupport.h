// What every fuzz target shares: a traced failure or a call to end the process becomes a crash
// that libFuzzer records (damaged input must never reach them), and readers that take a path
// get the input as a file of their kind. The readers show no messages; they return them.
#pragma once

#include "imaging/FtLib.h"
#include "imaging/PackedFile.h"
#include "imaging/Scrambler.h"
#include "imaging/Veri.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

inline void FuzzInit()
{
    static const bool ready = [] {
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

// The input as a packed block of the kind. Most inputs are taken as the payload and packed
// here, so that mutations reach the reader of the payload instead of dying in the header or
// the compressed stream; an input that already is a block of the kind (its header unscrambles
// to the kind's magic: the seeds of whole files, the damaged files kept with the tests) is
// taken as it stands, so the container stays fuzzed too.
inline std::vector<uint8_t> FuzzPacked(const uint8_t* data, size_t size, PackKind kind)
{
    std::vector<uint8_t> head(data, data + std::min<size_t>(size, 4));
    Scrambler::Unscramble(head.data(), head.size(), kind.step);
    const uint32_t magic = head.size() == 4 ? uint32_t(head[0]) | uint32_t(head[1]) << 8 |
                                                  uint32_t(head[2]) << 16 | uint32_t(head[3]) << 24
                                            : 0;
    if (magic == kind.magic) return std::vector<uint8_t>(data, data + size);
    return PackBuffer(data, size, kind);
}

// The same, written to a file of this process ending in ext.
inline std::string FuzzPackedFile(const uint8_t* data, size_t size, PackKind kind, const char* ext)
{
    const std::vector<uint8_t> block = FuzzPacked(data, size, kind);
    return FuzzFile(block.data(), block.size(), ext);
}

// The faces of the source tree's font library, loaded once, as the program loads its library
// at start-up.
inline void FuzzLoadFonts()
{
    static const bool loaded = [] {
        for (const std::string& name : ListFiles(QUILLANE_FONT_DIR)) {
            const std::string path = std::string(QUILLANE_FONT_DIR) + "/" + name;
            if (path.ends_with(".ttf") || path.ends_with(".otf"))
                static_cast<void>(FtLib::LoadFont(0, -1, nullptr, path.c_str()));  // the source tree's own fonts
        }
        return true;
    }();
    (void)loaded;
}
