#include "platform/FileIO.h"

#include "platform/FileError.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

long long g_failAfter = -1;

FileError::Cause CauseOf(int err)
{
    switch (err) {
    case ENOENT: case ENOTDIR: return FileError::NotFound;
    case EACCES: case EPERM: case EROFS: return FileError::AccessDenied;
    case ENOSPC: case EDQUOT: return FileError::DiskFull;
    default: return FileError::Generic;
    }
}

[[noreturn]] void Fail(int err, const std::string& path, const char* what)
{
    throw FileError(CauseOf(err), path, std::string(what) + " (" + std::strerror(err) + ")");
}

// Writes all bytes, honouring the test hook; returns errno or 0.
int WriteAll(int fd, const uint8_t* p, size_t n)
{
    size_t done = 0;
    while (done < n) {
        size_t chunk = n - done;
        if (g_failAfter >= 0) {
            if (static_cast<long long>(done) >= g_failAfter) return ENOSPC;
            chunk = std::min<size_t>(chunk, static_cast<size_t>(g_failAfter) - done);
        }
        ssize_t w = ::write(fd, p + done, chunk);
        if (w < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<size_t>(w);
    }
    return 0;
}

} // namespace

void SetAtomicWriteFailAfter(long long bytes) { g_failAfter = bytes; }

std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail(errno, path, "cannot open");
    std::vector<uint8_t> out;
    uint8_t buf[65536];
    for (;;) {
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            Fail(err, path, "cannot read");
        }
        if (r == 0) break;
        out.insert(out.end(), buf, buf + r);
    }
    ::close(fd);
    return out;
}

void WriteFileAtomic(const std::string& path, const void* data, size_t size)
{
    std::string tmpl = path + ".tmpXXXXXX";
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) Fail(errno, path, "cannot create");
    // mkstemp creates 0600; give the file the usual permissions of a user file.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    int err = WriteAll(fd, static_cast<const uint8_t*>(data), size);
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (!err && ::rename(tmpl.c_str(), path.c_str()) != 0) err = errno;
    if (err) {
        ::unlink(tmpl.c_str());
        Fail(err, path, "cannot write");
    }
}
