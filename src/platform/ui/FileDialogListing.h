// What a file dialog lists of a folder: its sub-folders and files with their sizes and times,
// written as a user reads them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FolderEntry {
    std::string name;
    bool folder = false;
    uint64_t size = 0;   // bytes; 0 for folders
    int64_t mtime = 0;   // seconds since 1970, UTC
};

// What a file list is sorted by.
enum class FileSortKey { Name, Size, Time };

// Sub-folders first, then the files, each group by key in rising order (falling when
// descending); equal keys by name ignoring case. Folders have no size: by size they go by name.
void SortFolderEntries(std::vector<FolderEntry>& entries, FileSortKey key, bool descending);

// The entries of folder that are not hidden (no leading '.'), sorted by name. False, with the system's reason in why, when the folder cannot be read.
bool ReadFolder(const std::string& folder, std::vector<FolderEntry>& out, std::string& why);

// "1 byte", "532 bytes", "1.5 kB", "12.0 MB": decimal units, one decimal, a '.' in every locale.
std::string FormatFileSize(uint64_t bytes);
// The local time as "2026-03-04 15:07".
std::string FormatFileTime(int64_t seconds);
