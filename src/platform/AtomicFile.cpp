#include "platform/AtomicFile.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kTempTail = ".tmp";
constexpr size_t kTempRandom = 6;  // the XXXXXX of mkstemp
constexpr int kMaxLinks = 40;      // as the kernel allows

long long g_failAfter = -1;

// The temporary files being written, for the exits that skip every destructor. The writers
// run on the interface thread, but a worker may end the program.
std::mutex g_unfinishedLock;
std::vector<std::string>& Unfinished()
{
    static std::vector<std::string> paths;
    return paths;
}

void Register(const std::string& temp)
{
    std::lock_guard<std::mutex> lock(g_unfinishedLock);
    Unfinished().push_back(temp);
}

void Unregister(const std::string& temp)
{
    std::lock_guard<std::mutex> lock(g_unfinishedLock);
    std::erase(Unfinished(), temp);
}

// The file a path leads to through its symbolic links; the path itself when it is no link
// or the chain is broken or endless (then the write fails on the path as given).
std::string ResolveLinks(const std::string& path)
{
    std::string at = path;
    for (int i = 0; i < kMaxLinks; i++) {
        struct stat st;
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(at.c_str(), buf, sizeof buf - 1);
        if (n <= 0) return at;
        const std::string link(buf, static_cast<size_t>(n));
        const std::string folder = FolderOf(at);
        at = link[0] == '/' || folder.empty() ? link : JoinPath(folder, link);
    }
    return path;
}

bool IsTempNameOf(const std::string& name, const std::string& target)
{
    const size_t base = target.size() + std::strlen(kTempTail);
    if (name.size() != base + kTempRandom || name.compare(0, target.size(), target) != 0 ||
        name.compare(target.size(), std::strlen(kTempTail), kTempTail) != 0)
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(base), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// A writer holds a lock on its temporary file until it is done, and the system drops the
// locks of a killed process: a temporary file of ours that nobody holds is a leftover.
void RemoveLeftovers(const std::string& target)
{
    const std::string folder = FolderOf(target).empty() ? "." : FolderOf(target);
    const std::string name = FileName(target);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        if (!IsTempNameOf(e->d_name, name)) continue;
        const int fd = ::openat(::dirfd(dir), e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(::dirfd(dir), e->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// The new file gets what the old one had; a first version gets the usual mode of new files.
void KeepModeAndOwner(int fd, const std::string& target)
{
    struct stat st;
    if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        return;
    }
    // Only the superuser may give a file away; a group of ours is still worth keeping. The
    // owner goes first because a change of owner clears the set-id bits.
    if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) && ::fchown(fd, st.st_uid, st.st_gid) != 0)
        (void)!::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    ::fchmod(fd, st.st_mode & 07777);
}

// The rename is on the disk only once its folder is.
void SyncFolder(const std::string& target)
{
    const std::string folder = FolderOf(target).empty() ? "." : FolderOf(target);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes all of the bytes at the offset; false with errno set when it cannot.
bool WriteAllAt(int fd, const uint8_t* data, size_t size, off_t at)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t w = ::pwrite(fd, data + done, size - done, at + static_cast<off_t>(done));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            if (w == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(w);
    }
    return true;
}

// The whole content of an open file, for putting it back; false with errno set.
bool ReadAll(int fd, std::vector<uint8_t>& out)
{
    struct stat st;
    if (::fstat(fd, &st) != 0) return false;
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t r = ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(done));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return false;
        if (r == 0) break;
        done += static_cast<size_t>(r);
    }
    out.resize(done);
    return true;
}

// Only a folder that refuses us falls back to writing in place, and only for an existing
// regular file that we may write.
bool MayWriteInPlace(int err, const std::string& target)
{
    if (err != EACCES && err != EPERM) return false;
    struct stat st;
    return ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

} // namespace

void AtomicFile::SetFailAfter(long long bytes) { g_failAfter = bytes; }

void AtomicFile::RemoveUnfinishedFiles()
{
    std::lock_guard<std::mutex> lock(g_unfinishedLock);
    for (const std::string& p : Unfinished()) ::unlink(p.c_str());
    Unfinished().clear();
}

bool AtomicFile::Open(const std::string& path)
{
    Abandon();
    err_ = 0;
    written_ = 0;
    target_ = ResolveLinks(path);
    if (target_.empty()) {
        err_ = ENOENT;
        return false;
    }
    RemoveLeftovers(target_);
    std::string temp = target_ + kTempTail + std::string(kTempRandom, 'X');
    fd_ = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd_ < 0) {
        err_ = errno;
        if (MayWriteInPlace(err_, target_)) return OpenInPlace();
        return false;
    }
    temp_ = temp;
    Register(temp_);
    ::flock(fd_, LOCK_EX);
    KeepModeAndOwner(fd_, target_);
    return true;
}

bool AtomicFile::OpenInPlace()
{
    err_ = 0;
    inPlace_ = true;
    content_.clear();
    return true;
}

bool AtomicFile::Write(const void* data, size_t size)
{
    if (fd_ < 0 && !inPlace_) return false;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    size_t done = 0;
    while (done < size && !err_) {
        size_t chunk = size - done;
        if (g_failAfter >= 0) {
            if (written_ >= g_failAfter) {
                err_ = ENOSPC;
                break;
            }
            chunk = std::min<size_t>(chunk, static_cast<size_t>(g_failAfter - written_));
        }
        if (inPlace_) {
            content_.insert(content_.end(), p + done, p + done + chunk);
            done += chunk;
            written_ += static_cast<long long>(chunk);
            continue;
        }
        const ssize_t w = ::write(fd_, p + done, chunk);
        if (w < 0) {
            if (errno != EINTR) err_ = errno;
            continue;
        }
        done += static_cast<size_t>(w);
        written_ += w;
    }
    return !err_;
}

ssize_t AtomicFile::StreamWrite(void* self, const char* data, size_t size)
{
    AtomicFile* f = static_cast<AtomicFile*>(self);
    if (f->Write(data, size)) return static_cast<ssize_t>(size);
    errno = f->err_;
    return -1;
}

FILE* AtomicFile::Stream()
{
    if (!stream_ && (fd_ >= 0 || inPlace_)) {
        cookie_io_functions_t io{};
        io.write = &AtomicFile::StreamWrite;
        stream_ = ::fopencookie(this, "wb", io);
        if (!stream_) err_ = errno;
    }
    return stream_;
}

bool AtomicFile::Commit()
{
    if (inPlace_) return CommitInPlace();
    if (fd_ < 0) {
        if (!err_) err_ = EBADF;
        return false;
    }
    if (stream_) {
        if (std::fclose(stream_) != 0 && !err_) err_ = errno ? errno : EIO;
        stream_ = nullptr;
    }
    if (!err_ && ::fsync(fd_) != 0) err_ = errno;
    if (::close(fd_) != 0 && !err_) err_ = errno;
    fd_ = -1;
    if (!err_ && ::rename(temp_.c_str(), target_.c_str()) != 0) err_ = errno;
    if (err_) {
        Abandon();
        return false;
    }
    SyncFolder(target_);
    Forget();
    return true;
}

// The old content is read first so that a write that fails part-way can put it back; the
// room is reserved before the first byte changes, so a full disk fails while the file is
// still whole.
bool AtomicFile::CommitInPlace()
{
    if (stream_) {
        if (std::fclose(stream_) != 0 && !err_) err_ = errno ? errno : EIO;
        stream_ = nullptr;
    }
    inPlace_ = false;
    std::vector<uint8_t> content = std::move(content_);
    content_.clear();
    if (err_) return false;
    const int fd = ::open(target_.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    std::vector<uint8_t> old;
    if (fd < 0 || !ReadAll(fd, old)) {
        err_ = errno;
        if (fd >= 0) ::close(fd);
        return false;
    }
    int failed = 0;
    if (content.size() > old.size()) {
        const int r = ::posix_fallocate(fd, 0, static_cast<off_t>(content.size()));
        if (r != 0 && r != EOPNOTSUPP && r != EINVAL) failed = r;
    }
    if (!failed && (!WriteAllAt(fd, content.data(), content.size(), 0) ||
                    ::ftruncate(fd, static_cast<off_t>(content.size())) != 0 || ::fsync(fd) != 0))
        failed = errno;
    if (failed && !old.empty()) {
        // Best effort: the disk that refused the new content has room for the old one.
        if (WriteAllAt(fd, old.data(), old.size(), 0)) (void)!::ftruncate(fd, static_cast<off_t>(old.size()));
        ::fsync(fd);
    }
    if (::close(fd) != 0 && !failed) failed = errno;
    err_ = failed;
    return !failed;
}

void AtomicFile::Abandon()
{
    inPlace_ = false;
    content_.clear();
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    Forget();
}

void AtomicFile::Forget()
{
    if (!temp_.empty()) Unregister(temp_);
    temp_.clear();
}
