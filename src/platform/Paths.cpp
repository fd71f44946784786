/*
 * Turns backslash-led system names into paths under the program folder or the XDG data folder.
 * ReadablePath prefers the user's copy when it exists; WritablePath answers the user path and
 * makes its folder first. The executable's folder is read from /proc/self/exe once and kept for
 * the life of the process.
 */
#include "platform/Paths.h"

#include "platform/FileError.h"
#include "platform/FileSystem.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

std::string EnvOr(const char* name, const std::string& fallback)
{
    const char* v = std::getenv(name);
    // An empty variable counts as unset, so an empty QUILLANE_PROGRAM_DIR still falls back to the
    // executable's folder.
    return v && *v ? std::string(v) : fallback;
}

std::string ExecutableDir()
{
    static const std::string dir = [] {
        char buf[4096];
        // readlink adds no terminator, so the string is built from the returned length n instead.
        ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n <= 0) return std::string(".");
        std::string folder = FolderOf(std::string(buf, static_cast<size_t>(n)));
        return folder.empty() ? std::string(".") : folder;
    }();
    return dir;
}

// An XDG base folder: the variable when it holds an absolute path (as the standard asks),
// else the given folder under the home folder.
std::string XdgDir(const char* var, const char* underHome)
{
    const char* v = std::getenv(var);
    if (v && v[0] == '/') return v;
    return JoinPath(HomeDir(), underHome);
}

} // namespace

std::string HomeDir()
{
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    const passwd* pw = ::getpwuid(::getuid());
    return pw && pw->pw_dir ? std::string(pw->pw_dir) : std::string("/tmp");
}

std::string RelativeName(const std::string& name)
{
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (c == '\\') c = '/';
        // Skipping a separator while out is empty or ends in one drops leading and repeated ones:
        // "\data\\ires.dat" gives "data/ires.dat".
        if (c == '/' && (out.empty() || out.back() == '/')) continue;
        out += c;
    }
    return out;
}

std::string ProgramDir() { return EnvOr("QUILLANE_PROGRAM_DIR", ExecutableDir()); }

std::string ProgramPath(const std::string& name) { return JoinPath(ProgramDir(), RelativeName(name)); }

std::string UserDataDir() { return JoinPath(XdgDir("XDG_DATA_HOME", ".local/share"), "quillane"); }

std::string XdgConfigHome() { return XdgDir("XDG_CONFIG_HOME", ".config"); }

std::string UserConfigDir() { return JoinPath(XdgConfigHome(), "quillane"); }

std::string UserDataPath(const std::string& name) { return JoinPath(UserDataDir(), RelativeName(name)); }

std::string ReadablePath(const std::string& name)
{
    std::string user = UserDataPath(name);
    return FileExists(user) ? user : ProgramPath(name);
}

std::string WritablePath(const std::string& name)
{
    std::string user = UserDataPath(name);
    std::string folder = FolderOf(user);
    // The folder is made before the path is returned so a writer can open it; MissingFolderReason
    // tells why it is still absent.
    if (!folder.empty()) MakeDirs(folder);
    return user;
}

std::string MissingFolderReason(const std::string& path)
{
    const std::string folder = FolderOf(path);
    int err = 0;
    // An empty folder part, or a folder that exists or can be made, gives the empty reason;
    // otherwise the errno MakeDirs set is put into words.
    if (folder.empty() || MakeDirs(folder, &err)) return "";
    return FileErrorReason(err, true);
}
