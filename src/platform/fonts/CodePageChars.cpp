#include "platform/fonts/CodePageChars.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <string>

namespace {

bool IsDoubleBytePage(int codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

bool Wanted(char32_t c)
{
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    const bool privateUse = c >= 0xE000 && c <= 0xF8FF;
    return !control && !privateUse && c != 0xFFFD;
}

// Every unit is decoded on its own line, so that an invalid unit (which the conversion turns
// into '?' and steps over byte by byte) spoils only its own line. A line that gives exactly
// one character other than a stand-in '?' is a character of the page.
void DecodeUnits(const std::string& units, size_t unitSize, int codePage, std::vector<char32_t>& out)
{
    const std::u32string text = ToUnicode(units, codePage);
    size_t lineStart = 0, unit = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != U'\n') continue;
        const bool realQuestion = units[unit * (unitSize + 1)] == '?';
        if (i - lineStart == 1 && (text[lineStart] != U'?' || realQuestion) && Wanted(text[lineStart]))
            out.push_back(text[lineStart]);
        lineStart = i + 1;
        ++unit;
        if (unit * (unitSize + 1) >= units.size()) break;
    }
}

void SortUnique(std::vector<char32_t>& chars)
{
    std::sort(chars.begin(), chars.end());
    chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
}

// The characters of the page's single bytes from `first` up and of its byte pairs.
std::vector<char32_t> PageChars(int page, int first)
{
    std::vector<char32_t> out;
    std::string singles;
    for (int b = first; b <= 0xFF; ++b) {
        if (b == '\n') continue;
        singles += static_cast<char>(b);
        singles += '\n';
    }
    DecodeUnits(singles, 1, page, out);
    if (IsDoubleBytePage(page)) {
        std::string pairs;
        for (int lead = 0x81; lead <= 0xFE; ++lead)
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                pairs += static_cast<char>(lead);
                pairs += static_cast<char>(trail);
                pairs += '\n';
            }
        DecodeUnits(pairs, 2, page, out);
    }
    SortUnique(out);
    return out;
}

constexpr int kWesternPage = 1252;

// Dashes, quotes, direction marks and currency signs: pages share them, and a face made for
// one script often leaves them to the faces it is set beside.
bool SharedSign(char32_t c) { return c >= 0x2000 && c <= 0x20CF; }

// The letters that Persian, Urdu and the other languages written in Arabic letters add to the
// alphabet (پ چ ژ گ ٹ ے ...): the Arabic page carries twelve of them, and fonts made for
// Arabic alone have none.
bool OtherLanguagesArabicLetter(char32_t c) { return c >= 0x0671 && c <= 0x06FF; }

} // namespace

std::vector<char32_t> CodePageChars(int codePage) { return PageChars(EffectiveCodePage(codePage), 0x20); }

std::vector<char32_t> CodePageLetters(int codePage)
{
    const int page = EffectiveCodePage(codePage);
    const std::vector<char32_t> upper = PageChars(page, 0x80);
    const std::vector<char32_t> western = page == kWesternPage ? std::vector<char32_t>() : PageChars(kWesternPage, 0x80);
    std::vector<char32_t> out;
    for (char32_t c : upper)
        if (!SharedSign(c) && !OtherLanguagesArabicLetter(c) && !std::binary_search(western.begin(), western.end(), c))
            out.push_back(c);
    return out;
}
