/*
 * Works out folders for the file dialog from the settings, the user's directories and the working
 * folder. FolderKey maps each FileKind to one key in the "FileDlg" settings section, and
 * LastFolder and RememberFolder read and write that key. StartFolder and FilePlaces build on
 * LastFolder. TypedPath and ParentFolder turn typed or stored paths into normalized absolute ones.
 */
#include "platform/ui/FileDialogFolders.h"

#include <filesystem>
#include <system_error>

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/UserDirs.h"

namespace fs = std::filesystem;

namespace {

const char kSection[] = "FileDlg";

bool Readable(const std::string& folder)
{
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // A folder counts as readable when a directory iterator opens on it without error. An empty
    // path is refused.
    return !folder.empty() && !ec;
}

}  // namespace

std::string ParentFolder(const std::string& path)
{
    const std::string up = FolderOf(NormalPath(path));
    // A path directly under the root has an empty FolderOf, so its parent is "/".
    return up.empty() ? "/" : up;
}

std::string TypedPath(const std::string& folder, const std::string& typed)
{
    if (typed == "~") return NormalPath(HomeDir());
    // "~/logos" becomes the home folder plus "/logos". "~name" forms are not expanded and fall
    // through to the relative case.
    if (typed.rfind("~/", 0) == 0) return NormalPath(HomeDir() + typed.substr(1));
    if (!typed.empty() && typed[0] == '/') return NormalPath(typed);
    // Example: folder "/home/a/pics" with "../old" gives "/home/a/old".
    return NormalPath(JoinPath(folder, typed));
}

std::string FolderKey(FileKind kind)
{
    switch (kind) {
    case FileKind::Project: return "proj_dir";
    case FileKind::Image: return "img_dir";
    case FileKind::Font: return "font_dir";
    case FileKind::None: break;
    }
    return "";
}

std::string LastFolder(FileKind kind)
{
    const std::string key = FolderKey(kind);
    return key.empty() ? std::string() : Settings::GetString(kSection, key, "");
}

int RememberFolder(FileKind kind, const std::string& folder)
{
    const std::string key = FolderKey(kind);
    // FileKind::None has no key, so nothing is written and 0 is returned.
    return key.empty() ? 0 : Settings::WriteString(kSection, key, folder);
}

std::string StartFolder(FileKind kind, const std::string& asked, const std::string& projectDir)
{
    std::error_code ec;
    // On error, current_path(ec) yields an empty path, which the empty check below skips. Only
    // absolute, readable candidates count, in this order.
    const std::string candidates[] = {asked, LastFolder(kind), projectDir, fs::current_path(ec).string(), HomeDir()};
    for (const std::string& c : candidates)
        if (!c.empty() && c[0] == '/' && Readable(c)) return NormalPath(c);
    return "/";
}

std::vector<FilePlace> FilePlaces(const std::string& projectDir)
{
    const FilePlace desktop[] = {
        {"Home", NormalPath(HomeDir())},
        {"Desktop", NormalPath(UserDir("DESKTOP", "Desktop"))},
        {"Documents", NormalPath(UserDir("DOCUMENTS", "Documents"))},
        {"Pictures", NormalPath(UserDir("PICTURES", "Pictures"))},
    };
    std::vector<FilePlace> out;
    for (const FilePlace& p : desktop) {
        bool known = false;
        // Skips a folder whose path is already listed, such as a Desktop set to the home folder.
        for (const FilePlace& o : out) known = known || o.path == p.path;
        // A desktop folder set to the home folder itself is the desktop's way of saying none.
        if (!known && IsDirectory(p.path)) out.push_back(p);
    }
    // The project's folder is offered even where it is one of the above: it is where the
    // user looks for it.
    if (!projectDir.empty() && IsDirectory(projectDir)) out.push_back({"Project Folder", NormalPath(projectDir)});
    // The folders last used for each kind of file, where they are not listed already, named
    // after themselves; then the whole file system.
    std::vector<FilePlace> more;
    for (FileKind kind : {FileKind::Project, FileKind::Image, FileKind::Font}) {
        const std::string last = LastFolder(kind);
        const std::string folder = last.empty() ? "" : NormalPath(last);
        // The root is left out here because it is added once as "File System" just below.
        if (!folder.empty() && folder != "/" && IsDirectory(folder)) more.push_back({FileName(folder), folder});
    }
    more.push_back({"File System", "/"});
    for (const FilePlace& p : more) {
        bool known = false;
        for (const FilePlace& o : out) known = known || o.path == p.path;
        if (!known) out.push_back(p);
    }
    return out;
}
