#include "platform/ui/FileDialogListing.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/FileSystem.h"
#include "platform/Str.h"

namespace fs = std::filesystem;

bool ReadFolder(const std::string& folder, std::vector<FolderEntry>& out, std::string& why)
{
    out.clear();
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        FolderEntry e;
        e.name = it->path().filename().string();
        if (e.name.empty() || e.name[0] == '.') continue;  // hidden entries stay hidden
        // Links are followed, as the user means what they point to; sockets and the like are
        // no files to open or replace.
        const FileStat st = Stat(it->path().string());
        if (!st.ok || !(st.isDirectory || st.isFile)) continue;
        e.folder = st.isDirectory;
        e.size = st.isFile ? st.size : 0;
        e.mtime = st.mtime;
        out.push_back(std::move(e));
    }
    if (ec) {
        why = ec.message();
        out.clear();
        return false;
    }
    SortFolderEntries(out, FileSortKey::Name, false);
    return true;
}

namespace {

// -1, 0 or 1 as a goes before, with or after b in rising order of key.
int CompareEntries(const FolderEntry& a, const FolderEntry& b, FileSortKey key)
{
    if (key == FileSortKey::Size && a.size != b.size) return a.size < b.size ? -1 : 1;
    if (key == FileSortKey::Time && a.mtime != b.mtime) return a.mtime < b.mtime ? -1 : 1;
    const int c = CompareNoCase(a.name, b.name);
    if (c != 0) return c < 0 ? -1 : 1;
    return a.name == b.name ? 0 : a.name < b.name ? -1 : 1;
}

}  // namespace

void SortFolderEntries(std::vector<FolderEntry>& entries, FileSortKey key, bool descending)
{
    std::stable_sort(entries.begin(), entries.end(), [&](const FolderEntry& a, const FolderEntry& b) {
        if (a.folder != b.folder) return a.folder;
        const int c = CompareEntries(a, b, key);
        return descending ? c > 0 : c < 0;
    });
}

std::string FormatFileSize(uint64_t bytes)
{
    if (bytes < 1000) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    static const char* const kUnits[] = {"kB", "MB", "GB", "TB", "PB", "EB"};
    uint64_t unit = 1000;
    size_t u = 0;
    // Tenths of the unit, rounded half up; a value that rounds to 1000 moves on to the next unit.
    uint64_t tenths = 0;
    for (;;) {
        const uint64_t tenth = unit / 10;
        tenths = bytes / tenth + (bytes % tenth >= tenth / 2 ? 1 : 0);
        if (tenths < 10000 || u + 1 == std::size(kUnits)) break;
        unit *= 1000;
        ++u;
    }
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " + kUnits[u];
}

std::string FormatFileTime(int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return "";
    char buf[32];
    const size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &local);
    return std::string(buf, n);
}
