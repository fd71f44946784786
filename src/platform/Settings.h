// The user's settings, in sections of keys holding integers or strings, kept in an INI-like
// text file: $XDG_CONFIG_HOME/quillane/settings.ini (~/.config/quillane/ by default; the
// environment variable QUILLANE_SETTINGS_FILE names another file). Every write goes to the
// file at once, atomically. A missing or damaged file reads as defaults. Sections and keys
// are compared ignoring ASCII case.
#pragma once

#include <string>
#include <vector>

class Settings {
public:
    // A file longer than this, or a line longer than that, is damage and reads as defaults;
    // a write that would make one is refused.
    static constexpr unsigned long long kMaxFileBytes = 16ull << 20;
    static constexpr unsigned long long kMaxLineBytes = 1ull << 20;

    static int GetInt(const std::string& section, const std::string& key, int def);
    static std::string GetString(const std::string& section, const std::string& key,
                                 const std::string& def);
    // Nonzero on success; 0 when the file could not be written, or would be longer than the
    // reader takes (the old file stays).
    static int WriteInt(const std::string& section, const std::string& key, int value);
    static int WriteString(const std::string& section, const std::string& key,
                           const std::string& value);
    // Several keys in one write of the file (one wait for the disk, not one for each): all of
    // them, or none when the file could not be written. Nonzero on success.
    struct Item {
        std::string section, key, value;
    };
    static int WriteAll(const std::vector<Item>& items);
    // Takes key out of the file (nothing to do when it is not there). Nonzero on success.
    static int Remove(const std::string& section, const std::string& key);

    // The file in use now.
    static std::string FilePath();
};
