/*
 * Open replaces any earlier temporary file with a fresh one from mkstemp named after the target;
 * Commit flushes, syncs, closes and renames, keeping the first errno it meets; Abandon, also run
 * by the destructor, drops whatever is left.
 */
#include "scene/ExportFile.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

int ExportFile::Open(const std::string& path)
{
    Abandon();
    err_ = 0;
    path_ = path;
    tmp_ = path + ".tmpXXXXXX";
    const int fd = ::mkstemp(tmp_.data());
    if (fd < 0) {
        err_ = errno;
        tmp_.clear();
        return 0;
    }
    // mkstemp creates the file private; give it the permissions of any new user file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    fp_ = ::fdopen(fd, "wb");
    if (!fp_) {
        err_ = errno;
        ::close(fd);
        ::unlink(tmp_.c_str());
        tmp_.clear();
        return 0;
    }
    return 1;
}

int ExportFile::HasWriteError() const { return fp_ && std::ferror(fp_); }

int ExportFile::Commit()
{
    if (!fp_) return 0;
    int err = 0;
    errno = 0;
    // A stream error with errno left at 0 still fails, as EIO.
    if (std::fflush(fp_) != 0 || std::ferror(fp_)) err = errno ? errno : EIO;
    if (!err && ::fsync(::fileno(fp_)) != 0) err = errno;
    errno = 0;
    const int closed = std::fclose(fp_);
    fp_ = nullptr;
    if (closed != 0 && !err) err = errno ? errno : EIO;
    if (!err && ::rename(tmp_.c_str(), path_.c_str()) != 0) err = errno;
    if (err) {
        err_ = err;
        ::unlink(tmp_.c_str());
        tmp_.clear();
        return 0;
    }
    tmp_.clear();
    return 1;
}

void ExportFile::Abandon()
{
    if (fp_) std::fclose(fp_);
    fp_ = nullptr;
    if (!tmp_.empty()) ::unlink(tmp_.c_str());
    tmp_.clear();
}
