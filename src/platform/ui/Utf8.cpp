/*
 * Decodes UTF-8 leniently: a byte that does not start a complete sequence, of the length its lead
 * byte announces and with continuation bytes of the form 10xxxxxx, is one character equal to the
 * byte's value. The boundary steps are built on the same decoder, so edit positions always agree
 * with how drawing splits the text.
 */
#include "platform/ui/Utf8.h"

#include <algorithm>

namespace {

// Length of a valid sequence starting at i, 0 when the bytes there are not one.
size_t SequenceLength(const std::string& s, size_t i)
{
    const auto b = static_cast<unsigned char>(s[i]);
    // Lead byte 110xxxxx gives 2, 1110xxxx 3, 11110xxx 4; continuation bytes and 0xF8 and above
    // give 0. For 0xE3, 0xE3 >> 4 is 14, so 3.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return 0;
    return n;
}

}  // namespace

uint32_t NextCodePoint(const std::string& s, size_t& i)
{
    size_t n = SequenceLength(s, i);
    const auto b = static_cast<unsigned char>(s[i]);
    // ASCII and invalid bytes both decode to the byte itself: a lone 0xE9 gives U+00E9.
    if (n <= 1) {
        ++i;
        return b;
    }
    // 0x7f >> n keeps the lead byte's payload: 0x1F for two bytes. C3 A9 gives 3 << 6 | 0x29, that
    // is U+00E9.
    uint32_t cp = b & (0x7f >> n);
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    i += n;
    return cp;
}

size_t NextBoundary(const std::string& s, size_t i)
{
    if (i >= s.size()) return s.size();
    NextCodePoint(s, i);
    return i;
}

size_t PrevBoundary(const std::string& s, size_t i)
{
    if (i > s.size()) i = s.size();
    if (i == 0) return 0;
    // The longest sequence (at most four bytes) that ends exactly at i.
    for (size_t back = std::min<size_t>(4, i); back >= 1; --back) {
        size_t start = i - back;
        size_t j = start;
        NextCodePoint(s, j);
        if (j == i) return start;
    }
    // Reached when i falls inside a character; the byte before i is taken.
    return i - 1;
}

void AppendUtf8(std::string& s, uint32_t cp)
{
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xc0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xe0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        s += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        s += static_cast<char>(0xf0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        s += static_cast<char>(0x80 | (cp & 0x3f));
    }
}
