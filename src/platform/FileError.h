// The two exceptions of stored data: a file that cannot be opened, read or written
// (FileError, carrying the path and, for the user, the reason), and an archive stream that
// ends early or holds damaged data (ArchiveError). Readers of the scene model catch the first
// and report it themselves; the second reaches the command that called the load.
#pragma once

#include <stdexcept>
#include <string>

class FileError : public std::runtime_error {
public:
    enum Cause { Generic = 1, NotFound, AccessDenied, DiskFull, BadFormat };

    FileError(Cause cause, std::string path, const std::string& what = "file error", std::string reason = "")
        : std::runtime_error(what + ": " + path), cause_(cause), path_(std::move(path)), reason_(std::move(reason)) {}

    // The failure of a system call with errno err, while reading or writing the file.
    static FileError FromErrno(int err, const std::string& path, const char* what, bool writing);

    Cause cause() const { return cause_; }
    const std::string& path() const { return path_; }
    // Why, in a few words for the user ("No space left on device"); empty when unknown.
    const std::string& reason() const { return reason_; }

private:
    Cause cause_;
    std::string path_;
    std::string reason_;
};

// The reason for errno err in the words a message shows, as FileError::reason gives it.
std::string FileErrorReason(int err, bool writing);

// A message line followed by the reason on a line of its own, when there is one.
std::string WithReason(const std::string& message, const std::string& reason);

class ArchiveError : public std::runtime_error {
public:
    // TooLarge: whole records, but more of them than a reader takes (a document's objects).
    enum Cause { EndOfFile = 1, BadData, BadSchema, TooLarge };

    explicit ArchiveError(Cause cause, const std::string& what = "archive error")
        : std::runtime_error(what), cause_(cause) {}

    Cause cause() const { return cause_; }

private:
    Cause cause_;
};
