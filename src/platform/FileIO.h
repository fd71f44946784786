// Whole-file reads and atomic whole-file writes. Every failure throws FileError with the path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads the whole file; throws FileError when it cannot be opened or read, and at once, with
// kNotAFile or the folder's reason, when the path names anything but a regular file.
extern const char* const kNotAFile;
std::vector<uint8_t> ReadWholeFile(const std::string& path);

// A regular file's bytes mapped read-only, for as long as the object lives: a large data file
// is read where the system cache holds it instead of being copied into fresh memory first.
// Opening fails as ReadWholeFile does, with the same FileError and reason; an empty file
// maps to no bytes. The file must not shrink while it is mapped (the program replaces its
// files by renaming, which leaves a mapped file as it was).
class MappedFile {
public:
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }

private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

// Why ReadWholeFile would fail to open path ("The file does not exist"); empty when it opens.
std::string UnreadableReason(const std::string& path);

// Writes the file through AtomicFile: the old file survives any failure, and a link or the
// old file's permissions stay as they were. Throws FileError with the reason.
void WriteFileAtomic(const std::string& path, const void* data, size_t size);
inline void WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes)
{
    WriteFileAtomic(path, bytes.data(), bytes.size());
}

// Test hook: when set, every atomic write fails after this many bytes of its temporary file
// have been written, as a full disk would. -1 (the default) disables it.
void SetAtomicWriteFailAfter(long long bytes);
