// Where the program's files live. The system names its files like "\data\ires.dat"
// (backslashes, a leading separator); these functions turn such names into real paths.
#pragma once

#include <string>

// The program folder: $QUILLANE_PROGRAM_DIR when set, else the folder of the executable.
std::string ProgramDir();
// "\data\ires.dat" -> <ProgramDir>/data/ires.dat
std::string ProgramPath(const std::string& name);

// The user's home folder: $HOME, else the password entry's, else /tmp.
std::string HomeDir();

// The user's data folder for files the program rewrites: $XDG_DATA_HOME/quillane
// (~/.local/share/quillane by default).
std::string UserDataDir();
std::string UserDataPath(const std::string& name);

// The user's settings folder: $XDG_CONFIG_HOME/quillane (~/.config/quillane by default).
std::string UserConfigDir();
// The settings folder of all programs: $XDG_CONFIG_HOME (~/.config by default).
std::string XdgConfigHome();

// The user's copy of name when it exists, else the program folder's.
std::string ReadablePath(const std::string& name);
// The user's path of name; its folder is created when missing.
std::string WritablePath(const std::string& name);
// Why the folder of path (a path WritablePath gave) is missing: the reason it could not be
// made ("The folder or the file is read-only"), or empty when it exists.
std::string MissingFolderReason(const std::string& path);

// Turns a system name into a relative path: backslashes become '/', leading and repeated
// separators go. "\data\ires.dat" -> "data/ires.dat".
std::string RelativeName(const std::string& name);
