#include "platform/UserDirs.h"

#include <fstream>
#include <sstream>

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Str.h"

namespace {

// A user-dirs.dirs is a few hundred bytes; a larger file is not one.
constexpr std::streamsize kMaxFile = 64 * 1024;

// The value between double quotes with its backslash escapes undone; false when the value is
// not one quoted word.
bool Unquote(const std::string& v, std::string& out)
{
    if (v.size() < 2 || v.front() != '"') return false;
    out.clear();
    for (size_t i = 1; i < v.size(); ++i) {
        char c = v[i];
        if (c == '"') return i + 1 == v.size();
        if (c == '\\' && ++i < v.size()) c = v[i];
        if (static_cast<unsigned char>(c) < 0x20) return false;
        out += c;
    }
    return false;
}

}  // namespace

std::string ParseUserDir(const std::string& text, const std::string& name, const std::string& home)
{
    const std::string key = "XDG_" + name + "_DIR";
    std::string found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        line = Trimmed(line);
        const size_t eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos || Trimmed(line.substr(0, eq)) != key) continue;
        std::string value;
        if (!Unquote(Trimmed(line.substr(eq + 1)), value)) continue;
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
            found = NormalPath(home + value.substr(5));
        else if (!value.empty() && value[0] == '/')
            found = NormalPath(value);
        // The last line that names the folder wins, as it would for the shell that may source it.
    }
    return found;
}

std::string UserDir(const std::string& name, const std::string& fallback)
{
    const std::string home = HomeDir();
    std::ifstream in(JoinPath(XdgConfigHome(), "user-dirs.dirs"), std::ios::binary);
    std::string text(static_cast<size_t>(kMaxFile), '\0');
    in.read(text.data(), kMaxFile);
    text.resize(static_cast<size_t>(in ? 0 : in.gcount()));  // a file that fills the bound is no such file
    const std::string dir = ParseUserDir(text, name, home);
    return !dir.empty() ? dir : JoinPath(home, fallback);
}
