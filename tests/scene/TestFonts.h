// Faces for the text tests: DejaVu Sans (a Debian package of the build; it has a kern table)
// and Poppins Regular from the source tree's font library (kerning only in tables FreeType's
// simple kerning does not read).
#pragma once

#include "imaging/FtLib.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

inline std::string DejaVuSansPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

// A face of Debian's fonts-noto-core, such as "NotoSansHebrew-Regular.ttf".
inline std::string NotoPath(const std::string& file) { return "/usr/share/fonts/truetype/noto/" + file; }

inline std::string SourceFontPath(const std::string& file)
{
    const char* src = std::getenv("QUILLANE_SOURCE_DIR");
    return std::string(src ? src : ".") + "/data/fonts/" + file;
}

inline std::string PoppinsPath() { return SourceFontPath("Poppins-Regular.ttf"); }

// A face opened straight from a file, closed with the object.
class TestFace {
public:
    explicit TestFace(const std::string& path)
    {
        FtLib::InitLibrary();
        if (FT_New_Face(FtLib::library, path.c_str(), 0, &face)) face = nullptr;
    }
    ~TestFace()
    {
        if (face) FT_Done_Face(face);
    }
    TestFace(const TestFace&) = delete;
    TestFace& operator=(const TestFace&) = delete;

    FT_Face face = nullptr;
};
