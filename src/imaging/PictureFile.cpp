#include "imaging/PictureFile.h"

#include "platform/FileError.h"
#include "platform/ImageFormat.h"

#include <cerrno>
#include <cstdio>

#include <sys/stat.h>

namespace {

constexpr const char* kNotPicture = "Only PNG and JPEG pictures can be read";
constexpr const char* kDamaged = "The picture is damaged or of a kind that cannot be read";

// Nothing when path opens for reading, else why not. The readers themselves stay silent, so
// a file that is missing is told apart from one that is damaged here.
std::string OpenFailure(const char* path)
{
    std::FILE* fp = std::fopen(path, "rb");
    if (!fp) return FileErrorReason(errno, false);
    std::fclose(fp);
    return std::string();
}

}  // namespace

Outcome PictureFile::Load(SImage& si, const char* path)
{
    const ImageKind kind = ImageKindOf(path);
    if (kind != ImageKind::Jpeg && kind != ImageKind::Png)
        return Outcome::Failed(std::string("File extension is not valid: ") + path, kNotPicture);
    const std::string cannotOpen = OpenFailure(path);
    if (!cannotOpen.empty()) return Outcome::Failed(std::string("File couldn't be opened: ") + path, cannotOpen);
    const int read = kind == ImageKind::Jpeg ? ReadJpeg(si, path) : ReadPng(si, path, nullptr, 0);
    return read ? Outcome::Done() : Outcome::Failed(std::string("File couldn't be loaded: ") + path, kDamaged);
}

long long PictureFile::OpenFileSize(std::FILE* fp)
{
    struct stat st;
    return fstat(fileno(fp), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}
