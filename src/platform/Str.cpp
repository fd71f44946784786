/*
 * Implements the string helpers: ASCII case folding, trimming, a vector-backed string array that
 * clamps its indices, and number formatting and parsing done in the "C" locale whatever the
 * process locale is. Formatting switches the calling thread to one shared "C" locale only for the
 * duration of the vsnprintf calls and then restores the thread's previous locale. ParseDouble
 * first checks that the text is a plain decimal and then hands that same locale straight to
 * strtod_l. The path helpers take the extension from after the last dot that follows the last
 * slash.
 */
#include "platform/Str.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// One "C" locale for the whole process; switched to per thread only around a call, so the
// process locale (which the user interface may set) stays as it is.
locale_t CLocale()
{
    // Made once, on first use, and never freed. If newlocale fails this is null: formatting then
    // runs in the thread's current locale, and ParseDouble refuses every input.
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

class InCLocale {
public:
    // uselocale returns the thread's previous locale, which the destructor puts back. When there
    // is no C locale nothing is switched, and old_ stays null, so the destructor does nothing.
    InCLocale() : old_(CLocale() ? uselocale(CLocale()) : static_cast<locale_t>(0)) {}
    ~InCLocale() { if (old_) uselocale(old_); }
    InCLocale(const InCLocale&) = delete;
    InCLocale& operator=(const InCLocale&) = delete;

private:
    locale_t old_;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

std::string Trimmed(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

int StrArray::Add(const std::string& s)
{
    items_.push_back(s);
    return GetSize() - 1;
}

void StrArray::InsertAt(int index, const std::string& s)
{
    if (index < 0) index = 0;
    // An index out of range is clamped: a negative one inserts at the front, one past the size
    // appends.
    if (index > GetSize()) index = GetSize();
    items_.insert(items_.begin() + index, s);
}

void StrArray::RemoveAt(int index, int count)
{
    if (index < 0 || count <= 0 || index >= GetSize()) return;
    // The end is clamped to the size. For example, with 5 items, RemoveAt(3, 10) erases indices 3
    // and 4.
    int last = index + count < GetSize() ? index + count : GetSize();
    items_.erase(items_.begin() + index, items_.begin() + last);
}

int StrArray::Find(const std::string& s) const
{
    for (int i = 0; i < GetSize(); ++i)
        if (items_[static_cast<size_t>(i)] == s) return i;
    return -1;
}

int StrArray::FindNoCase(const std::string& s) const
{
    for (int i = 0; i < GetSize(); ++i)
        if (EqualsNoCase(items_[static_cast<size_t>(i)], s)) return i;
    return -1;
}

int CompareNoCase(const std::string& a, const std::string& b)
{
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(FoldAscii(a[i]));
        unsigned char y = static_cast<unsigned char>(FoldAscii(b[i]));
        // Bytes compare as unsigned, so bytes above 127 sort after all ASCII, as with strcmp.
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    // When the shared prefix is equal, the shorter string sorts first: "ab" comes before "abc".
    return a.size() < b.size() ? -1 : 1;
}

std::string ToLowerAscii(std::string s)
{
    for (char& c : s) c = FoldAscii(c);
    return s;
}

std::string ToUpperAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string FormatInt(int value) { return FormatC("%d", value); }

std::string FormatInt64(long long value) { return FormatC("%lld", value); }

std::string FormatFloat(double value, int decimals)
{
    if (decimals < 0) decimals = 0;
    if (decimals > 20) decimals = 20;
    return FormatC("%.*f", decimals, value);
}

std::string FormatC(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string s = FormatV(fmt, args);
    va_end(args);
    return s;
}

std::string FormatV(const char* fmt, va_list args)
{
    InCLocale c;
    char small[256];
    va_list copy;
    // args is read twice, once to measure and once to write, so the measuring pass uses a copy.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) return std::string();
    // n excludes the terminating NUL, so a 255-character result still fits; 256 or more goes to
    // the heap path. The size+1 there lets vsnprintf write the terminator the string already
    // holds.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

bool ParseInt(const std::string& text, int& out)
{
    std::string t = Trimmed(text);
    if (t.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(t.c_str(), &end, 10);
    // errno catches long long overflow; the end check refuses trailing text such as "12x".
    if (errno != 0 || end != t.c_str() + t.size()) return false;
    // Keeps 32-bit int range: "3000000000" parses as a long long but is refused here.
    if (v < -2147483648LL || v > 2147483647LL) return false;
    out = static_cast<int>(v);
    return true;
}

namespace {

// Digits with an optional point between or after them, then an optional exponent: what a
// person types. The C library would also take "inf", "nan" and hexadecimal numbers.
bool IsDecimal(const std::string& t)
{
    size_t i = 0, digits = 0;
    auto run = [&] {
        size_t n = 0;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) ++n;
        return n;
    };
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    digits += run();
    if (i < t.size() && t[i] == '.') {
        ++i;
        digits += run();
    }
    // A point needs a digit on at least one side: "5.", ".5" and "1.e5" pass, while "." and "1e"
    // fail.
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (run() == 0) return false;
    }
    return i == t.size();
}

} // namespace

bool ParseDouble(const std::string& text, double& out)
{
    std::string t = Trimmed(text);
    if (!IsDecimal(t) || !CLocale()) return false;
    errno = 0;
    char* end = nullptr;
    double v = strtod_l(t.c_str(), &end, CLocale());
    // Values that strtod_l reports as out of range are refused rather than clamped.
    if (errno == ERANGE || end != t.c_str() + t.size()) return false;
    out = v;
    return true;
}

std::string ExtensionOf(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder, so "/a.b/c" has no extension, and "file."
    // gives an empty one.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    return ToLowerAscii(path.substr(dot + 1));
}

bool HasExtension(const std::string& path, const std::string& ext) { return EqualsNoCase(ExtensionOf(path), ext); }
