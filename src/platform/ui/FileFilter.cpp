/*
 * Parses filter strings into named pattern lists and matches file names against them.
 * ParseFileFilters splits the string on '|' into name and pattern pairs, then splits each pattern
 * part on ';'. MatchFileFilter tries each pattern through MatchFilePattern, which accepts the
 * catch-all patterns at once and otherwise runs the case-insensitive wildcard matcher.
 */
#include "platform/ui/FileFilter.h"

#include <cctype>

#include "platform/FileSystem.h"
#include "platform/Str.h"

namespace {

// Keeps empty pieces: "a||b" gives "a", "", "b", and "" gives one empty piece.
std::vector<std::string> Split(const std::string& s, char sep)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

bool Match(const char* n, const char* p)
{
    // Iterative wildcard matching with one backtrack point for the last '*'.
    const char *star = nullptr, *resume = nullptr;
    while (*n) {
        if (*p == '*') {
            star = p++;
            resume = n;
        } else if (*p == '?' || std::tolower(static_cast<unsigned char>(*p)) == std::tolower(static_cast<unsigned char>(*n))) {
            ++p;
            ++n;
        } else if (star) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (*p == '*') ++p;
    return *p == 0;
}

}  // namespace

std::vector<FileFilter> ParseFileFilters(const std::string& filters)
{
    std::vector<FileFilter> out;
    const std::vector<std::string> parts = Split(filters, '|');
    // Pairs are read two at a time, so a trailing name with no pattern part is dropped;
    // "Text|*.txt; *.log|All|*.*||" gives two filters, the first with "*.txt" and "*.log".
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() && parts[i + 1].empty()) break;  // the closing "||"
        FileFilter f;
        f.name = parts[i];
        for (const std::string& p : Split(parts[i + 1], ';'))
            if (!Trimmed(p).empty()) f.patterns.push_back(Trimmed(p));
        out.push_back(f);
    }
    return out;
}

bool MatchFilePattern(const std::string& name, const std::string& pattern)
{
    if (pattern == "*.*" || pattern == "*") return true;
    return Match(name.c_str(), pattern.c_str());
}

bool MatchFileFilter(const std::string& name, const FileFilter& filter)
{
    for (const std::string& p : filter.patterns)
        if (MatchFilePattern(name, p)) return true;
    // A filter with no patterns matches every name.
    return filter.patterns.empty();
}

std::string WithDefaultExtension(const std::string& name, const std::string& ext)
{
    std::string e = ext;
    if (e.rfind("*.", 0) == 0) e = e.substr(2);
    else if (!e.empty() && e[0] == '.') e = e.substr(1);
    if (e.empty() || e.find_first_of("*?") != std::string::npos) return name;
    if (!FileExtension(name).empty()) return name;
    return name + "." + e;
}
