#include "imaging/PictureFile.h"

#include "platform/FileError.h"
#include "platform/FileIO.h"
#include "platform/ImageFormat.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace {

constexpr const char* kNotPicture = "Only PNG and JPEG pictures can be read";
constexpr const char* kDamaged = "The picture is damaged or of a kind that cannot be read";

// Nothing when path opens for reading, else why not. The readers themselves stay silent, so
// a file that is missing is told apart from one that is damaged here. Sets kind to the format
// the file's first bytes name, when they name one: a picture saved under the other format's
// extension is common (renamed by hand, or by a web page's download) and still a picture.
std::string OpenFailure(const char* path, ImageKind& kind)
{
    // A pipe or a device named as a picture would hold the reader forever: only files are read.
    const std::string unreadable = UnreadableReason(path);
    if (!unreadable.empty()) return unreadable;
    std::FILE* fp = std::fopen(path, "rb");
    if (!fp) return FileErrorReason(errno, false);
    unsigned char head[8] = {};
    const size_t n = std::fread(head, 1, sizeof head, fp);
    std::fclose(fp);
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n == sizeof head && std::memcmp(head, kPng, sizeof kPng) == 0) kind = ImageKind::Png;
    if (n >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) kind = ImageKind::Jpeg;
    return std::string();
}

}  // namespace

Outcome PictureFile::Load(SImage& si, const char* path)
{
    ImageKind kind = ImageKindOf(path);
    if (kind != ImageKind::Jpeg && kind != ImageKind::Png)
        return Outcome::Failed(std::string("File extension is not valid: ") + path, kNotPicture);
    const std::string cannotOpen = OpenFailure(path, kind);
    if (!cannotOpen.empty()) return Outcome::Failed(std::string("File couldn't be opened: ") + path, cannotOpen);
    const int read = kind == ImageKind::Jpeg ? ReadJpeg(si, path) : ReadPng(si, path, nullptr, 0);
    return read ? Outcome::Done() : Outcome::Failed(std::string("File couldn't be loaded: ") + path, kDamaged);
}

long long PictureFile::OpenFileSize(std::FILE* fp)
{
    struct stat st;
    return fstat(fileno(fp), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}
