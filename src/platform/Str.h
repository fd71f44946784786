// 8-bit strings are std::string. This file adds what the old string classes gave the code:
// a small string array, ASCII case-insensitive comparison and number formatting that never
// depends on the process locale (numbers written to files always use '.').
#pragma once

#include <cstdarg>
#include <initializer_list>
#include <string>
#include <vector>

class StrArray {
public:
    StrArray() = default;
    StrArray(std::initializer_list<std::string> items) : items_(items) {}
    explicit StrArray(std::vector<std::string> items) : items_(std::move(items)) {}

    int GetSize() const { return static_cast<int>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }

    // Appends and returns the index of the new element.
    int Add(const std::string& s);
    void InsertAt(int index, const std::string& s);
    // Removes count elements from index; indices outside the array are ignored.
    void RemoveAt(int index, int count = 1);
    void RemoveAll() { items_.clear(); }
    void SetAt(int index, const std::string& s) { items_.at(static_cast<size_t>(index)) = s; }
    const std::string& GetAt(int index) const { return items_.at(static_cast<size_t>(index)); }

    std::string& operator[](int index) { return items_.at(static_cast<size_t>(index)); }
    const std::string& operator[](int index) const { return items_.at(static_cast<size_t>(index)); }

    // Index of the first element equal to s (exactly, or ignoring ASCII case), else -1.
    int Find(const std::string& s) const;
    int FindNoCase(const std::string& s) const;
    bool Contains(const std::string& s) const { return Find(s) >= 0; }
    bool ContainsNoCase(const std::string& s) const { return FindNoCase(s) >= 0; }

    std::vector<std::string>& Items() { return items_; }
    const std::vector<std::string>& Items() const { return items_; }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    bool operator==(const StrArray& o) const { return items_ == o.items_; }

private:
    std::vector<std::string> items_;
};

// Compares byte strings with ASCII letters folded to lower case; other bytes (including the
// upper half of 8-bit code pages) compare by value. Returns <0, 0 or >0 like strcmp.
int CompareNoCase(const std::string& a, const std::string& b);
inline bool EqualsNoCase(const std::string& a, const std::string& b) { return CompareNoCase(a, b) == 0; }
std::string ToLowerAscii(std::string s);
std::string ToUpperAscii(std::string s);
// The text without the blanks (spaces, tabs, line ends) around it.
std::string Trimmed(const std::string& s);

// Paths. The extension is what follows the last '.' of the file name (the folders before it
// don't count), in lower case, without the dot; empty when the name has none.
std::string ExtensionOf(const std::string& path);
// Whether path's extension is ext (given without the dot, in any case).
bool HasExtension(const std::string& path, const std::string& ext);

// Locale-independent number formatting.
std::string FormatInt(int value);                     // like "%d"
std::string FormatInt64(long long value);             // like "%lld"
std::string FormatFloat(double value, int decimals);  // like "%.*f", decimals clamped to 0..20
// printf-like formatting in the "C" locale, whatever the process locale is.
std::string FormatC(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* fmt, va_list args);

// Locale-independent parsing of a whole string (surrounding blanks allowed). Returns false
// and leaves out untouched when the text is not a number or does not fit. A double is a
// decimal number as typed: a sign, digits with an optional point, an optional exponent
// ("1e3"); never "inf", "nan" or hexadecimal, and never a value beyond the double range.
bool ParseInt(const std::string& text, int& out);
bool ParseDouble(const std::string& text, double& out);
