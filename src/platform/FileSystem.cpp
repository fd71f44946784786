/*
 * Wraps statx, stat, readdir, mkdir and unlink, and splits paths as plain strings without touching
 * the disk. The status helpers answer false, empty or an unset FileStat rather than throwing.
 * ListFiles joins names with JoinPath to examine entries and orders them with Str's CompareNoCase.
 */
#include "platform/FileSystem.h"

#include "platform/Str.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

FileStat Stat(const std::string& path)
{
    FileStat st;
    struct statx sx {};
    unsigned mask = STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_CTIME | STATX_BTIME;
    // An empty path returns ok false without a system call.
    if (path.empty() || ::statx(AT_FDCWD, path.c_str(), 0, mask, &sx) != 0) return st;
    st.ok = true;
    st.isDirectory = S_ISDIR(sx.stx_mode);
    st.isFile = S_ISREG(sx.stx_mode);
    st.size = sx.stx_size;
    st.mtime = sx.stx_mtime.tv_sec;
    st.mtimeNsec = sx.stx_mtime.tv_nsec;
    st.ctime = sx.stx_ctime.tv_sec;
    // Not every file system fills the birth time, so the returned mask is checked, and birthTime
    // otherwise stays 0.
    if (sx.stx_mask & STATX_BTIME) st.birthTime = sx.stx_btime.tv_sec;
    return st;
}

namespace {

// A DT_REG entry is taken as it is. Links, and file systems that report DT_UNKNOWN, need a stat of
// the joined path, which follows the link, so a link to a regular file is listed and a broken link
// is skipped.
bool IsRegularEntry(const std::string& folder, const dirent* e)
{
    if (e->d_type == DT_REG) return true;
    if (e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) return false;
    struct stat s {};
    return ::stat(JoinPath(folder, e->d_name).c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

// Ties under the case-blind compare fall back to bytes, giving a total order: "A.txt" sorts before
// "a.txt", since 'A' is 0x41 and 'a' is 0x61.
bool ByName(const std::string& a, const std::string& b)
{
    int c = CompareNoCase(a, b);
    return c != 0 ? c < 0 : a < b;
}

} // namespace

std::vector<std::string> ListFiles(const std::string& folder)
{
    std::vector<std::string> names;
    // An empty folder reads the current directory, and JoinPath("", name) then gives the bare name
    // relative to it. "." and ".." are folders, so they never reach the list.
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return names;
    while (const dirent* e = ::readdir(d))
        if (IsRegularEntry(folder, e)) names.emplace_back(e->d_name);
    ::closedir(d);
    std::sort(names.begin(), names.end(), ByName);
    return names;
}

bool FileExists(const std::string& path)
{
    struct stat s {};
    return !path.empty() && ::stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

bool IsDirectory(const std::string& path)
{
    struct stat s {};
    return !path.empty() && ::stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

bool MakeDirs(const std::string& path, int* err)
{
    if (err) *err = 0;
    if (path.empty()) return false;
    if (IsDirectory(path)) return true;
    // Create each prefix in turn; an existing one is fine, anything else stops us.
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') continue;
        std::string prefix = path.substr(0, pos);
        // EEXIST is accepted even when the prefix is a file, and the check after the loop catches
        // a path that ends on a file, reporting ENOTDIR.
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) {
            if (err) *err = errno;
            return false;
        }
    }
    if (IsDirectory(path)) return true;
    if (err) *err = ENOTDIR;
    return false;
}

bool RemoveFile(const std::string& path)
{
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

std::string FileName(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FileExtension(const std::string& path)
{
    std::string name = FileName(path);
    size_t dot = name.find_last_of('.');
    // A leading dot names a hidden file, not an extension.
    if (dot == std::string::npos || dot == 0) return std::string();
    return name.substr(dot);
}

std::string FileTitle(const std::string& path)
{
    std::string name = FileName(path);
    // Subtracts the extension's length, so ".profile" keeps its whole name as the title.
    return name.substr(0, name.size() - FileExtension(name).size());
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return std::string();
    // "/x" gives "/" and "x" gives "".
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty()) return name;
    if (name.empty()) return folder;
    bool folderSlash = folder.back() == '/', nameSlash = name.front() == '/';
    // Only one slash is dropped: "a/" + "/b" gives "a/b", but "a//" + "b" stays "a//b".
    if (folderSlash && nameSlash) return folder + name.substr(1);
    if (folderSlash || nameSlash) return folder + name;
    return folder + "/" + name;
}

std::string NormalPath(const std::string& path)
{
    // lexically_normal keeps a trailing separator ("a/b/" stays "a/b/"), so the loop strips it,
    // and the size check keeps "/" itself.
    std::string s = std::filesystem::path(path).lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s.empty() ? "/" : s;
}
