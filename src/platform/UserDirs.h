// The user's named folders of the desktop (Desktop, Documents, Pictures...), as the desktop
// records them in $XDG_CONFIG_HOME/user-dirs.dirs: lines such as
//     XDG_DOCUMENTS_DIR="$HOME/Dokumente"
// A folder the file does not name is the usual one under the home folder.
#pragma once

#include <string>

// The folder recorded for name ("DESKTOP", "DOCUMENTS", "PICTURES", ...) in text, the contents
// of a user-dirs.dirs; "" when the text names none. Only the two forms the desktop writes are
// taken, "$HOME/path" and "/path", in double quotes with backslash escapes; nothing else is
// expanded, so the file is read as data, never as a shell would.
std::string ParseUserDir(const std::string& text, const std::string& name, const std::string& home);

// The folder for name from the user's user-dirs.dirs, else home/fallback ("Documents").
// The answer may not exist; a folder recorded as the home folder itself means "none" to the
// desktop and is answered as the home folder.
std::string UserDir(const std::string& name, const std::string& fallback);
