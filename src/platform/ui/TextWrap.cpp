/*
 * WrapText splits the text at LF, dropping a CR just before it, and wraps each paragraph by glyph
 * advances. FitText shortens one line a character at a time until the kept part plus the ellipsis
 * fits.
 */
#include "platform/ui/TextWrap.h"

#include "platform/ui/UiFont.h"
#include "platform/ui/Utf8.h"

namespace {

void WrapParagraph(const UiFont& f, const std::string& para, int width, std::vector<std::string>& out)
{
    size_t start = 0;
    while (start < para.size()) {
        size_t end = start, lastBreak = std::string::npos;
        int w = 0;
        while (end < para.size()) {
            size_t next = end;
            const int adv = f.Glyph(NextCodePoint(para, next)).advance;
            // The first character of a line is always taken even when it is wider than width, so
            // every pass moves start forward and the loop ends.
            if (w + adv > width && end > start) break;
            w += adv;
            // lastBreak points just past a blank, so the blank stays at the end of the line it
            // breaks.
            if (para[end] == ' ') lastBreak = next;
            end = next;
        }
        // Breaks at the last blank only when the line stopped short of the paragraph's end and the
        // blank is not at its start; otherwise the word is cut where it overflowed.
        if (end < para.size() && lastBreak != std::string::npos && lastBreak > start) end = lastBreak;
        out.push_back(para.substr(start, end - start));
        start = end;
    }
    // An empty paragraph still gives one empty line, so blank lines and an empty text keep their
    // height.
    if (para.empty()) out.emplace_back();
}

}  // namespace

std::vector<std::string> WrapText(const UiFont& font, const std::string& text, int width)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        WrapParagraph(font, para, width, lines);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

std::string FitText(const UiFont& font, const std::string& text, int width)
{
    if (font.TextWidth(text) <= width) return text;
    static const std::string kEllipsis = "\u2026";
    size_t keep = text.size();
    while (keep > 0) {
        do --keep;
        while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80);
        const std::string cut = text.substr(0, keep) + kEllipsis;
        if (font.TextWidth(cut) <= width) return cut;
    }
    return kEllipsis;
}
