// Where a file dialog starts and where else it offers to go: the folder last used for each
// kind of file (kept in the settings, section "FileDlg"), the user's places, and the paths
// users type ("~/logos", "../old", "/tmp").
#pragma once

#include <string>
#include <vector>

// The kinds of file whose folders are remembered apart: a user keeps projects in one place,
// pictures and exports in another.
enum class FileKind { None, Project, Image, Font };

struct FilePlace {
    std::string name;  // "Home", "Documents", "Project Folder"
    std::string path;
};

// The settings key that keeps the folder of a kind ("proj_dir"); "" for FileKind::None.
std::string FolderKey(FileKind kind);
// The folder last used for kind; "" when none is kept.
std::string LastFolder(FileKind kind);
// Nonzero when kept (FileKind::None keeps nothing).
int RememberFolder(FileKind kind, const std::string& folder);

// The folder a dialog opens in: the one asked for, else the last one of the kind, else the
// project's, else the working folder, else the home folder -- the first that can be read.
std::string StartFolder(FileKind kind, const std::string& asked, const std::string& projectDir);

// The home folder and the desktop's Desktop, Documents and Pictures folders, those that exist,
// each once; then the project's folder when there is one, the folders last used for each kind
// of file (named after themselves) and the file system's root, each not listed before.
std::vector<FilePlace> FilePlaces(const std::string& projectDir);

// A path as typed, made whole: "~" and "~/..." lie in the home folder, relative paths in
// folder; "." and ".." are resolved and trailing separators dropped.
std::string TypedPath(const std::string& folder, const std::string& typed);
// The folder above path ("/" above "/").
std::string ParentFolder(const std::string& path);
