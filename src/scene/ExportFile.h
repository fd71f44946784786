// The output file of an export: written as a temporary file beside the target and renamed
// over it only when everything was written, so a failed export leaves no partial file and an
// existing file survives.
#pragma once

#include <cstdio>
#include <string>

class ExportFile {
public:
    ExportFile() = default;
    ~ExportFile() { Abandon(); }
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    // Creates the temporary file for path. 0 (Error() set) when it cannot be created.
    int Open(const std::string& path);
    FILE* Get() const { return fp_; }
    // Whether a write has failed so far.
    int HasWriteError() const;
    // Flushes, syncs and closes the file, each step checked, and renames it over the target.
    // 0 (the temporary file removed, Error() set) on any failure.
    int Commit();
    // Closes and removes the temporary file, if any.
    void Abandon();
    // errno of the failure.
    int Error() const { return err_; }

private:
    FILE* fp_ = nullptr;
    std::string tmp_, path_;
    int err_ = 0;
};
