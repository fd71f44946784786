#include "platform/Settings.h"

#include "platform/FileError.h"
#include "platform/FileIO.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Str.h"

#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// Bounds for reading: a settings file is small; anything beyond these is damage, not data.
constexpr uint64_t kMaxFileSize = Settings::kMaxFileBytes;
constexpr size_t kMaxLine = Settings::kMaxLineBytes;

struct Entry {
    std::string key, value;
};

// Names compare without regard to ASCII case; the indexes map the folded name to its place,
// so that reading or changing a file of many keys costs one look-up per key, not a scan.
std::string Folded(const std::string& s)
{
    std::string f(s);
    for (char& c : f)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return f;
}

struct Section {
    std::string name;
    std::vector<Entry> entries;
    std::unordered_map<std::string, size_t> index;
};

struct Sections {
    std::vector<Section> list;
    std::unordered_map<std::string, size_t> index;
};

// The parsed file and what identified the file when it was read.
struct Store {
    std::string path;
    bool loaded = false;
    FileStat stat;
    Sections sections;
};

std::mutex g_lock;
Store g_store;

const char kHex[] = "0123456789ABCDEF";

// Backslash escapes keep every byte of a name or value on one line and away from the
// characters that structure the file. Blanks at either end are escaped too, because the
// reader trims the blanks that a hand-edited "key = value" line carries.
std::string Escape(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char ch = s[i];
        unsigned char c = static_cast<unsigned char>(ch);
        bool edge = i == 0 || i + 1 == s.size();
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7f || c == '=' || c == '[' || c == ']' || c == ';' || c == '#'
                || (c == ' ' && edge)) {
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            } else {
                out += ch;
            }
        }
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Undoes Escape; a broken escape is kept as it stands.
std::string Unescape(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        char n = s[++i];
        if (n == 'n') out += '\n';
        else if (n == 'r') out += '\r';
        else if (n == 't') out += '\t';
        else if (n == 'x' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
            i += 2;
        } else {
            out += n;
        }
    }
    return out;
}

std::string TrimBlanks(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

Section& SectionFor(Sections& sections, const std::string& name)
{
    auto [at, added] = sections.index.try_emplace(Folded(name), sections.list.size());
    if (added) sections.list.push_back({name, {}, {}});
    return sections.list[at->second];
}

const Section* FindSection(const Sections& sections, const std::string& name)
{
    auto at = sections.index.find(Folded(name));
    return at == sections.index.end() ? nullptr : &sections.list[at->second];
}

const Entry* FindEntry(const Section& section, const std::string& key)
{
    auto at = section.index.find(Folded(key));
    return at == section.index.end() ? nullptr : &section.entries[at->second];
}

void SetEntry(Section& section, const std::string& key, const std::string& value)
{
    auto [at, added] = section.index.try_emplace(Folded(key), section.entries.size());
    if (added) section.entries.push_back({key, value});
    else section.entries[at->second].value = value;
}

void RemoveEntry(Section& section, const std::string& key)
{
    auto at = section.index.find(Folded(key));
    if (at == section.index.end()) return;
    section.entries.erase(section.entries.begin() + static_cast<std::ptrdiff_t>(at->second));
    section.index.clear();
    for (size_t i = 0; i < section.entries.size(); ++i) section.index.emplace(Folded(section.entries[i].key), i);
}

void ParseLine(const std::string& text, Sections& sections, Section*& current)
{
    const std::string line = TrimBlanks(text);
    if (line.empty() || line[0] == ';' || line[0] == '#') return;
    if (line[0] == '[') {
        size_t close = line.find(']');
        current = nullptr;
        if (close == std::string::npos) return;  // a truncated header: its keys are dropped
        std::string name = Unescape(TrimBlanks(line.substr(1, close - 1)));
        current = &SectionFor(sections, name);
        return;
    }
    size_t eq = line.find('=');
    if (!current || eq == std::string::npos) return;
    std::string key = Unescape(TrimBlanks(line.substr(0, eq)));
    std::string value = Unescape(TrimBlanks(line.substr(eq + 1)));
    SetEntry(*current, key, value);
}

Sections Parse(const std::vector<uint8_t>& bytes)
{
    Sections sections;
    Section* current = nullptr;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = start;
        while (end < bytes.size() && bytes[end] != '\n') ++end;
        // A line that ends without its newline was cut off by a failed write elsewhere: drop it.
        bool complete = end < bytes.size();
        size_t len = end - start;
        if (complete && len <= kMaxLine) {
            std::string line(reinterpret_cast<const char*>(bytes.data()) + start, len);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            ParseLine(line, sections, current);
        }
        start = end + 1;
    }
    return sections;
}

std::string Serialize(const Sections& sections)
{
    std::string out;
    for (const Section& s : sections.list) {
        out.append(1, '[').append(Escape(s.name)).append("]\n");
        for (const Entry& e : s.entries)
            out.append(Escape(e.key)).append(1, '=').append(Escape(e.value)).append(1, '\n');
        out.append(1, '\n');
    }
    return out;
}

std::string CurrentPath()
{
    const char* forced = std::getenv("QUILLANE_SETTINGS_FILE");
    if (forced && *forced) return forced;
    return JoinPath(UserConfigDir(), "settings.ini");
}

bool SameFile(const FileStat& a, const FileStat& b)
{
    return a.ok == b.ok && a.size == b.size && a.mtime == b.mtime && a.mtimeNsec == b.mtimeNsec
        && a.ctime == b.ctime;
}

// Brings the store up to date with the file; another process (or a test) may have changed it.
void Refresh()
{
    std::string path = CurrentPath();
    FileStat st = Stat(path);
    if (g_store.loaded && g_store.path == path && SameFile(g_store.stat, st)) return;
    g_store.path = path;
    g_store.loaded = true;
    g_store.stat = st;
    g_store.sections = {};
    if (!st.isFile || st.size > kMaxFileSize) return;
    try {
        g_store.sections = Parse(ReadWholeFile(path));
    } catch (const FileError&) {
        // Unreadable: defaults.
    }
}

const Entry* Lookup(const std::string& section, const std::string& key)
{
    Refresh();
    const Section* s = FindSection(g_store.sections, section);
    return s ? FindEntry(*s, key) : nullptr;
}

bool Fits(const Settings::Item& i)
{
    return Escape(i.section).size() + 2 <= kMaxLine && Escape(i.key).size() + Escape(i.value).size() + 1 <= kMaxLine;
}

// Writes the entries in memory to the file (the caller holds the lock).
int Flush()
{
    std::string text = Serialize(g_store.sections);
    const std::string& path = g_store.path;
    std::string folder = FolderOf(path);
    // A file longer than Refresh reads would lose every setting in it at the next start.
    bool ok = text.size() <= kMaxFileSize && (folder.empty() || MakeDirs(folder));
    if (ok) {
        try {
            WriteFileAtomic(path, text.data(), text.size());
        } catch (const FileError&) {
            ok = false;
        }
    }
    // Read the file again next time, whatever happened: what is on disk is the truth.
    g_store.loaded = false;
    return ok ? 1 : 0;
}

int Put(const std::vector<Settings::Item>& items)
{
    std::lock_guard<std::mutex> hold(g_lock);
    for (const Settings::Item& i : items)
        if (!Fits(i)) return 0;
    Refresh();
    for (const Settings::Item& i : items) SetEntry(SectionFor(g_store.sections, i.section), i.key, i.value);
    return Flush();
}

int Erase(const std::string& section, const std::string& key)
{
    std::lock_guard<std::mutex> hold(g_lock);
    Refresh();
    auto at = g_store.sections.index.find(Folded(section));
    if (at == g_store.sections.index.end()) return 1;
    Section& s = g_store.sections.list[at->second];
    if (!FindEntry(s, key)) return 1;
    RemoveEntry(s, key);
    return Flush();
}

} // namespace

int Settings::GetInt(const std::string& section, const std::string& key, int def)
{
    std::lock_guard<std::mutex> hold(g_lock);
    const Entry* e = Lookup(section, key);
    int v = def;
    if (e && ParseInt(e->value, v)) return v;
    return def;
}

std::string Settings::GetString(const std::string& section, const std::string& key,
                                const std::string& def)
{
    std::lock_guard<std::mutex> hold(g_lock);
    const Entry* e = Lookup(section, key);
    return e ? e->value : def;
}

int Settings::WriteInt(const std::string& section, const std::string& key, int value)
{
    return Put({{section, key, FormatInt(value)}});
}

int Settings::WriteString(const std::string& section, const std::string& key,
                          const std::string& value)
{
    return Put({{section, key, value}});
}

int Settings::WriteAll(const std::vector<Item>& items) { return Put(items); }

int Settings::Remove(const std::string& section, const std::string& key) { return Erase(section, key); }

std::string Settings::FilePath()
{
    return CurrentPath();
}
