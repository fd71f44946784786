// An advisory lock on a folder, held for the life of the object, so that two running copies
// of the program read, merge and write a shared file one after the other. The lock is the
// system's own (flock on the folder), so a copy that dies lets go of it at once.
#pragma once

#include <string>

class FolderLock {
public:
    // Waits until the lock is had, for a few seconds at most: a copy that holds it is only
    // writing one file. Held() says whether it was had.
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};
