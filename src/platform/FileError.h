// The two exceptions of stored data: a file that cannot be opened, read or written
// (FileError, carrying the path), and an archive stream that ends early or holds damaged
// data (ArchiveError). Readers of the scene model catch the first and report it themselves;
// the second reaches the command that called the load.
#pragma once

#include <stdexcept>
#include <string>

class FileError : public std::runtime_error {
public:
    enum Cause { Generic = 1, NotFound, AccessDenied, DiskFull, BadFormat };

    FileError(Cause cause, std::string path, const std::string& what = "file error")
        : std::runtime_error(what + ": " + path), cause_(cause), path_(std::move(path)) {}

    Cause cause() const { return cause_; }
    const std::string& path() const { return path_; }

private:
    Cause cause_;
    std::string path_;
};

class ArchiveError : public std::runtime_error {
public:
    enum Cause { EndOfFile = 1, BadData, BadSchema };

    explicit ArchiveError(Cause cause, const std::string& what = "archive error")
        : std::runtime_error(what), cause_(cause) {}

    Cause cause() const { return cause_; }

private:
    Cause cause_;
};
