#include "imaging/PictureFile.h"

#include "platform/MessageBox.h"

#include <cctype>
#include <cstring>

#include <sys/stat.h>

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

long long PictureFile::OpenFileSize(std::FILE* fp)
{
    struct stat st;
    return fstat(fileno(fp), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}
