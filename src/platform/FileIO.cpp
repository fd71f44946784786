#include "platform/FileIO.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void SetAtomicWriteFailAfter(long long bytes) { AtomicFile::SetFailAfter(bytes); }

std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw FileError::FromErrno(errno, path, "cannot open", false);
    // Read straight into the result, sized to the file where it has a size (the data files
    // are megabytes): no bounce buffer, and no copy each time the result grows. A file that
    // grows meanwhile, or a pipe, is still read to its end.
    std::vector<uint8_t> out;
    struct stat st;
    size_t room = 65536;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) room = static_cast<size_t>(st.st_size) + 1;
    size_t used = 0;
    for (;;) {
        if (out.size() - used == 0) out.resize(std::max(room, out.size() * 2));
        ssize_t r = ::read(fd, out.data() + used, out.size() - used);
        if (r < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            throw FileError::FromErrno(err, path, "cannot read", false);
        }
        if (r == 0) break;
        used += static_cast<size_t>(r);
    }
    ::close(fd);
    out.resize(used);
    return out;
}

void WriteFileAtomic(const std::string& path, const void* data, size_t size)
{
    AtomicFile file;
    if (!file.Open(path)) throw FileError::FromErrno(file.Error(), path, "cannot create", true);
    if (!file.Write(data, size) || !file.Commit())
        throw FileError::FromErrno(file.Error(), path, "cannot write", true);
}
