// The filters of the file dialogs, written "Name|pattern;pattern|Name|pattern||", and the
// file-name rules the dialogs apply: wildcard patterns ('*' and '?', letter case ignored) and
// the default extension appended to a name typed without one.
#pragma once

#include <string>
#include <vector>

struct FileFilter {
    std::string name;
    std::vector<std::string> patterns;  // blanks around each pattern removed
};

std::vector<FileFilter> ParseFileFilters(const std::string& filters);
// Whether a file name matches one pattern / any pattern of a filter ("*.*" matches all).
bool MatchFilePattern(const std::string& name, const std::string& pattern);
bool MatchFileFilter(const std::string& name, const FileFilter& filter);
// name with ".ext" appended when it has no extension; ext may be given as "png", ".png" or
// "*.png", and "*.*" or "" appends nothing.
std::string WithDefaultExtension(const std::string& name, const std::string& ext);
