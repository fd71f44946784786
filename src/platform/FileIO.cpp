#include "platform/FileIO.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

void SetAtomicWriteFailAfter(long long bytes) { AtomicFile::SetFailAfter(bytes); }

namespace {

// Opening a pipe for reading waits for a writer, and reading a device may never end: only
// regular files are read, and the open itself must not block on what turns out to be a pipe.
int OpenRegularFile(const std::string& path, struct stat& st)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw FileError::FromErrno(errno, path, "cannot open", false);
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        throw FileError::FromErrno(err, path, "cannot open", false);
    }
    if (S_ISREG(st.st_mode)) return fd;
    ::close(fd);
    if (S_ISDIR(st.st_mode)) throw FileError::FromErrno(EISDIR, path, "cannot open", false);
    throw FileError(FileError::BadFormat, path, "not a regular file", kNotAFile);
}

} // namespace

const char* const kNotAFile = "It is not a file but a pipe, a device or a socket";

std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    struct stat st;
    int fd = OpenRegularFile(path, st);
    // Read straight into the result, sized to the file (the data files are megabytes): no
    // bounce buffer, and no copy each time the result grows. A file that grows meanwhile is
    // still read to its end.
    std::vector<uint8_t> out;
    size_t room = st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 65536;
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

MappedFile::MappedFile(const std::string& path)
{
    struct stat st;
    const int fd = OpenRegularFile(path, st);
    if (st.st_size > 0) {
        void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p == MAP_FAILED) {
            const int err = errno;
            ::close(fd);
            throw FileError::FromErrno(err, path, "cannot read", false);
        }
        data_ = static_cast<const uint8_t*>(p);
        size_ = static_cast<size_t>(st.st_size);
    }
    // The mapping keeps the file; the descriptor is not needed for it.
    ::close(fd);
}

MappedFile::~MappedFile()
{
    if (data_) ::munmap(const_cast<uint8_t*>(data_), size_);
}

std::string UnreadableReason(const std::string& path)
{
    try {
        struct stat st;
        ::close(OpenRegularFile(path, st));
        return "";
    } catch (const FileError& e) {
        return e.reason();
    }
}

void WriteFileAtomic(const std::string& path, const void* data, size_t size)
{
    AtomicFile file;
    if (!file.Open(path)) throw FileError::FromErrno(file.Error(), path, "cannot create", true);
    if (!file.Write(data, size) || !file.Commit())
        throw FileError::FromErrno(file.Error(), path, "cannot write", true);
}
