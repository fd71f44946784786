// Folders and file status.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FileStat {
    bool ok = false;          // false when the path could not be examined (e.g. it is missing)
    bool isDirectory = false;
    bool isFile = false;      // a regular file
    uint64_t size = 0;        // bytes
    // Seconds since 1970 (UTC). birthTime is 0 where the file system records no creation time.
    int64_t mtime = 0;
    int64_t ctime = 0;        // time of the last status change
    int64_t birthTime = 0;
    uint32_t mtimeNsec = 0;   // sub-second part of mtime, for change detection
};

// Status of path (symbolic links are followed). Never throws.
FileStat Stat(const std::string& path);

// Names (not paths) of the regular files in folder, folders and other entries excluded,
// sorted by name ignoring ASCII case (ties bytewise), as a user expects to see them.
// An unreadable or missing folder gives an empty list.
std::vector<std::string> ListFiles(const std::string& folder);

bool FileExists(const std::string& path);   // a regular file (or a link to one) is there
bool IsDirectory(const std::string& path);
// Creates path and every missing parent (like mkdir -p). Nonzero when the folder exists after;
// otherwise err, when given, receives the errno of the step that failed (0 when something
// other than a folder stands in the way).
bool MakeDirs(const std::string& path, int* err = nullptr);
// Removes a file (not a folder). Nonzero on success.
bool RemoveFile(const std::string& path);

// Path pieces; '/' is the only separator.
std::string FileName(const std::string& path);      // "a/b/logo.ql4" -> "logo.ql4"
std::string FileTitle(const std::string& path);     // "a/b/logo.ql4" -> "logo"
std::string FileExtension(const std::string& path); // "a/b/logo.ql4" -> ".ql4", "" when none
std::string FolderOf(const std::string& path);      // "a/b/logo.ql4" -> "a/b", "" when none
std::string JoinPath(const std::string& folder, const std::string& name);
// path with "." and ".." resolved and no trailing separator ("/" stays, "" becomes "/").
std::string NormalPath(const std::string& path);
