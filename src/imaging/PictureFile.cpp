#include "imaging/PictureFile.h"

#include "platform/MessageBox.h"

#include <cctype>
#include <cstring>

namespace {

bool EndsWithNoCase(const char* s, const char* ending)
{
    size_t n = std::strlen(s), m = std::strlen(ending);
    if (n < m) return false;
    for (size_t i = 0; i < m; i++)
        if (std::tolower(static_cast<unsigned char>(s[n - m + i])) != ending[i]) return false;
    return true;
}

}  // namespace

int PictureFile::Load(SImage& si, const char* path)
{
    if (EndsWithNoCase(path, "jpg") || EndsWithNoCase(path, "jpeg")) return ReadJpeg(si, path);
    if (EndsWithNoCase(path, "png")) return ReadPng(si, path, nullptr, 0);
    ShowMessage(std::string("File extension is not valid: ") + path);
    return 0;
}
