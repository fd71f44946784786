#include "platform/FileIO.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

void SetAtomicWriteFailAfter(long long bytes) { AtomicFile::SetFailAfter(bytes); }

std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw FileError::FromErrno(errno, path, "cannot open", false);
    std::vector<uint8_t> out;
    uint8_t buf[65536];
    for (;;) {
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            throw FileError::FromErrno(err, path, "cannot read", false);
        }
        if (r == 0) break;
        out.insert(out.end(), buf, buf + r);
    }
    ::close(fd);
    return out;
}

void WriteFileAtomic(const std::string& path, const void* data, size_t size)
{
    AtomicFile file;
    if (!file.Open(path)) throw FileError::FromErrno(file.Error(), path, "cannot create", true);
    if (!file.Write(data, size) || !file.Commit())
        throw FileError::FromErrno(file.Error(), path, "cannot write", true);
}
