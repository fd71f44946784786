/*
 * Converts between text in Windows code pages and Unicode through iconv, going via UTF-32LE in
 * both directions. Each unit that fails becomes a question mark instead of ending the conversion.
 * Unknown pages fall back to 1252 through EffectiveCodePage, which CharsetOf then names. CharAt
 * finds character boundaries in the double-byte pages by walking from the first byte.
 */
#include "platform/CodePage.h"

#include "platform/ui/Utf8.h"

#include <cerrno>
#include <iconv.h>
#include <string>

namespace {

const char* CharsetOf(int cp)
{
    switch (cp) {
    case 874: return "CP874";
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 1250: return "CP1250";
    case 1251: return "CP1251";
    case 1253: return "CP1253";
    case 1254: return "CP1254";
    case 1255: return "CP1255";
    case 1256: return "CP1256";
    case 1257: return "CP1257";
    case 1258: return "CP1258";
    // Code page 1252, and any page not listed above, ends here.
    default: return "CP1252";
    }
}

// iconv over a whole buffer, where every unit that does not convert (step bytes long on the
// input side) becomes the replacement bytes and conversion goes on after it.
std::string Convert(const char* to, const char* from, const std::string& in, size_t step,
                    const std::string& replacement)
{
    iconv_t cd = iconv_open(to, from);
    // A charset that iconv lacks gives an empty result rather than an error.
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string();
    std::string out;
    char buf[4096];
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    while (left > 0) {
        char* dst = buf;
        size_t room = sizeof buf;
        // Converts as much as fits, and the bytes produced are kept before the error is looked at.
        size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buf, static_cast<size_t>(dst - buf));
        if (r != static_cast<size_t>(-1)) continue;
        // The output buffer filled up; it has already been appended, so the loop simply goes again
        // with it empty.
        if (errno == E2BIG) continue;
        // EILSEQ: an invalid or unconvertible unit; EINVAL: an incomplete one at the end.
        out += replacement;
        // Example: with step 4, an unconvertible code point skips its four bytes and adds one "?".
        // A truncated unit at the end skips everything that is left.
        size_t skip = errno == EINVAL ? left : (step < left ? step : left);
        src += skip;
        left -= skip;
        // Resets the conversion state so the next unit starts clean.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* dst = buf;
    size_t room = sizeof buf;
    // Flushes any closing shift sequence that a stateful charset needs.
    iconv(cd, nullptr, nullptr, &dst, &room);
    out.append(buf, static_cast<size_t>(dst - buf));
    iconv_close(cd);
    return out;
}

} // namespace

int EffectiveCodePage(int codePage)
{
    switch (codePage) {
    case 874: case 932: case 936: case 949: case 950:
        return codePage;
    default:
        // Pages 1250 to 1258 pass through; every other value, 0 and negatives included, becomes
        // 1252.
        return codePage >= 1250 && codePage <= 1258 ? codePage : 1252;
    }
}

std::u32string ToUnicode(const std::string& bytes, int codePage)
{
    // A question mark as one UTF-32LE unit, so each byte that cannot be decoded becomes one '?'
    // character.
    static const std::string question("?\0\0\0", 4);
    std::string raw = Convert("UTF-32LE", CharsetOf(EffectiveCodePage(codePage)), bytes, 1, question);
    std::u32string out;
    out.reserve(raw.size() / 4);
    // Each four bytes rebuild one code point, lowest byte first; a trailing partial unit is
    // dropped.
    for (size_t i = 0; i + 3 < raw.size(); i += 4) {
        auto b = [&](size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(raw[i + k])); };
        out += b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
    }
    return out;
}

std::string FromUnicode(const std::u32string& text, int codePage)
{
    std::string raw;
    raw.reserve(text.size() * 4);
    for (char32_t c : text)
        for (int k = 0; k < 4; ++k) raw += static_cast<char>((c >> (8 * k)) & 0xff);
    return Convert(CharsetOf(EffectiveCodePage(codePage)), "UTF-32LE", raw, 4, "?");
}

bool PageHolds(const std::u32string& text, int codePage)
{
    // A character the page lacks comes back as '?', so the round trip differs and the result is
    // false.
    return ToUnicode(FromUnicode(text, codePage), codePage) == text;
}

const std::vector<int>& SupportedCodePages()
{
    static const std::vector<int> pages = {1252, 1250, 1251, 1253, 1254, 1257, 1258, 1255, 1256, 874, 932, 936, 949, 950};
    return pages;
}

std::u32string FromUtf8(const std::string& utf8)
{
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) out += static_cast<char32_t>(NextCodePoint(utf8, i));
    return out;
}

std::string ToUtf8(const std::u32string& text)
{
    std::string out;
    for (char32_t c : text) AppendUtf8(out, static_cast<uint32_t>(c));
    return out;
}

namespace {

bool IsLeadByte(unsigned char b, int cp)
{
    switch (cp) {
    case 932: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936:
    case 949:
    case 950: return b >= 0x81 && b <= 0xFE;
    default: return false;
    }
}

} // namespace

// A trail byte can look like a lead byte, so boundaries are only known by walking from the
// start; texts are a line long, so this is cheap.
CharSpan CharAt(const std::string& bytes, size_t pos, int codePage)
{
    const int cp = EffectiveCodePage(codePage);
    for (size_t i = 0; i < bytes.size();) {
        // A lead byte in the last position has no partner and counts as one byte.
        const bool pair = IsLeadByte(static_cast<unsigned char>(bytes[i]), cp) && i + 1 < bytes.size();
        const size_t end = i + (pair ? 2 : 1);
        // Example in 932: for "A\x82\xA0" and pos 2, i=0 gives the span {0,1}; then 0x82 is a lead
        // byte, so end is 3 and the result is {1,3}.
        if (pos < end) return {i, end};
        i = end;
    }
    // A pos at or past the end gives an empty span at the end.
    return {bytes.size(), bytes.size()};
}
