// The one way the program replaces a file. The new content goes to a temporary file beside
// the target ("name.tmpXXXXXX"), is flushed to the disk and renamed over the target only when
// complete, so the old file survives any failure. What the user had stays as it was: a
// symbolic link keeps pointing where it did (its target is the file written), and the new
// file keeps the old one's permissions and, where we may, its owner.
//
// Where the folder refuses a new file but the file itself may be written (a shared folder
// of someone else's holding a file of ours), the content is kept in memory and written over
// the file in place at Commit, room reserved first and synced after; should that fail
// part-way, the old content is written back.
//
// Leftovers of a writer that was killed are removed the next time their target is written;
// the files being written when the program ends on an emergency path are removed by
// RemoveUnfinishedFiles.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile() { Abandon(); }
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file for path. false (Error() set) when it cannot be created.
    bool Open(const std::string& path);
    // Appends bytes; false (Error() set) when they could not all be written.
    bool Write(const void* data, size_t size);
    // The temporary file as a stdio stream, for encoders that write through one; its writes
    // take the same road as Write. Null before Open.
    FILE* Stream();
    // Flushes, syncs and closes the file and renames it over the target, each step checked.
    // false (the temporary file removed, Error() set) on any failure, an earlier write's
    // included.
    bool Commit();
    // Closes and removes the temporary file, if any.
    void Abandon();

    // errno of the first failure, 0 when none.
    int Error() const { return err_; }
    // The file that Commit replaces: the path given, or the file its links lead to.
    const std::string& Target() const { return target_; }

    // Removes every temporary file that a writer of this process has not finished; for the
    // paths that end the program without unwinding.
    static void RemoveUnfinishedFiles();

    // Test hook: when set, writes fail with "no space" once this many bytes of a temporary
    // file have been written, as a full disk would. -1 (the default) disables it.
    static void SetFailAfter(long long bytes);

private:
    static ssize_t StreamWrite(void* self, const char* data, size_t size);
    bool OpenInPlace();
    bool CommitInPlace();
    void Forget();

    int fd_ = -1;
    FILE* stream_ = nullptr;
    std::string target_, temp_;
    bool inPlace_ = false;
    std::vector<unsigned char> content_;  // what an in-place write will put in the file
    long long written_ = 0;
    int err_ = 0;
};
