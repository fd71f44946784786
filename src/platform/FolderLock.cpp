/*
 * Locks by opening the folder itself and calling flock on it without blocking, retrying every 10
 * ms for at most 500 tries, about five seconds.
 */
#include "platform/FolderLock.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr int kWaitSteps = 500;              // 500 x 10 ms
constexpr long kWaitStepNs = 10 * 1000 * 1000;

} // namespace

FolderLock::FolderLock(const std::string& folder)
{
    fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    for (int i = 0; i < kWaitSteps; i++) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return;
        }
        // Any error other than contention or an interruption gives up at once, and Held stays
        // false.
        if (errno != EWOULDBLOCK && errno != EINTR) return;
        const timespec step{0, kWaitStepNs};
        ::nanosleep(&step, nullptr);
    }
}

FolderLock::~FolderLock()
{
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor lets go of the lock
}
