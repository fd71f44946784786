// The text's property keys, its keyboard editing and the conversion of old project records.
#include "scene/PqText.h"

#include "imaging/FtLib.h"
#include "platform/CodePage.h"
#include "platform/Str.h"
#include "platform/text/TextRuns.h"
#include "platform/window/VirtualKey.h"
#include "scene/IRound.h"
#include "scene/PqOldObj.h"

#include <algorithm>
#include <initializer_list>
#include <numeric>
#include <vector>

namespace {

bool IsEditingKey(int key)
{
    for (int k : {VKEY_BACK, VKEY_DELETE, VKEY_END, VKEY_HOME, VKEY_LEFT, VKEY_RIGHT})
        if (key == k) return true;
    return false;
}

// Whether the face has a glyph for every character.
bool FaceCovers(FT_Face face, const std::u32string& chars)
{
    if (!face) return false;
    for (char32_t c : chars)
        if (FT_Get_Char_Index(face, c) == 0) return false;
    return true;
}

} // namespace

int PqText::EditKey(int key, int is_char)
{
    // The text may have been shortened through "text.text" since the caret was placed.
    ClampCaret();
    const int32_t len = static_cast<int32_t>(text.size());
    if (is_char) {
        // A double-byte character arrives as two bytes, the caret between them for a moment.
        text.insert(size_t(caret), 1, static_cast<char>(key));
        caret++;
    } else {
        if (!IsEditingKey(key)) return 1;
        if (key != VKEY_BACK && key != VKEY_DELETE && MoveAsSeen(key)) {
            Invalidate();
            return 0;
        }
        // Keys step over whole characters, so a double-byte character is never split; a caret
        // set inside one moves to its start first.
        const int page = CodePage();
        auto at = [&](int32_t pos) { return CharAt(text, size_t(pos), page); };
        caret = static_cast<int32_t>(at(caret).start);
        const int32_t prev = caret > 0 ? static_cast<int32_t>(at(caret - 1).start) : 0;
        const int32_t next = static_cast<int32_t>(at(caret).end);
        switch (key) {
        case VKEY_BACK:
            text.erase(size_t(prev), size_t(caret - prev));
            caret = prev;
            break;
        case VKEY_DELETE: text.erase(size_t(caret), size_t(next - caret)); break;
        case VKEY_END: caret = len; break;
        case VKEY_HOME: caret = 0; break;
        case VKEY_LEFT: caret = prev; break;
        case VKEY_RIGHT: caret = next; break;
        }
    }
    Invalidate();
    return 0;
}

bool PqText::MoveAsSeen(int key)
{
    const int page = CodePage();
    const std::u32string chars = ToUnicode(text, page);
    if (!LineNeedsShaping(chars)) return false;
    FT_Face face = nullptr;
    FtLib::FindFace(font, &face, nullptr);
    TextLayout lay;
    TextStyle st;
    st.spacing = spacing;
    if (lay.Run(face, chars, 0, st) < 0) return false;
    // The caret's places from left to right as they are seen.
    std::vector<int> seen(chars.size() + 1);
    std::iota(seen.begin(), seen.end(), 0);
    std::stable_sort(seen.begin(), seen.end(),
                     [&](int a, int b) { return lay.carets[size_t(a)] < lay.carets[size_t(b)]; });
    const int at = static_cast<int>(ToUnicode(text.substr(0, size_t(caret)), page).size());
    const int last = static_cast<int>(seen.size()) - 1;
    int i = static_cast<int>(std::find(seen.begin(), seen.end(), at) - seen.begin());
    switch (key) {
    case VKEY_LEFT: i = std::max(0, i - 1); break;
    case VKEY_RIGHT: i = std::min(last, i + 1); break;
    // The line's start is at its right when it reads right to left.
    case VKEY_HOME: i = lay.rtl ? last : 0; break;
    case VKEY_END: i = lay.rtl ? 0 : last; break;
    default: return false;
    }
    caret = static_cast<int32_t>(FromUnicode(chars.substr(0, size_t(seen[size_t(i)])), page).size());
    return true;
}

int PqText::EditChar(char32_t ch)
{
    ClampCaret();
    const int from = CodePage();
    const std::u32string one(1, ch);
    std::u32string chars = Chars();
    const size_t at = ToUnicode(text.substr(0, size_t(caret)), from).size();
    chars.insert(at, one);
    if (!LineFits(font, chars)) return 1;
    if (PageHolds(one, from)) {
        for (char b : FromUnicode(one, from)) EditKey(static_cast<unsigned char>(b), 1);
        return 0;
    }
    const int to = PageFor(chars, from);
    if (to < 0) return 1;
    Take(chars, to, at + 1);
    return 0;
}

bool PqText::FontHasChar(const std::string& font, char32_t ch)
{
    FT_Face face = nullptr;
    FtLib::FindFace(font, &face, nullptr);
    return FaceCovers(face, std::u32string(1, ch));
}

bool PqText::LineFits(const std::string& font, const std::u32string& chars)
{
    FT_Face face = nullptr;
    FtLib::FindFace(font, &face, nullptr);
    TextLayout lay;
    return lay.Run(face, chars, 0, TextStyle()) < 0 || !lay.Cut();
}

size_t PqText::DrawnChars(const std::string& font, const std::u32string& chars)
{
    if (LineFits(font, chars)) return chars.size();
    // The longest start of it that one outline holds.
    size_t lo = 0, hi = chars.size();
    while (lo + 1 < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        (LineFits(font, chars.substr(0, mid)) ? lo : hi) = mid;
    }
    return lo;
}

std::string PqText::CutNotice(const std::string& font, const std::u32string& chars)
{
    const size_t drawn = DrawnChars(font, chars);
    if (drawn == chars.size()) return "";
    // The start of the line names the text among the others.
    const size_t shown = 20;
    const std::string start = ToUtf8(chars.substr(0, shown)) + (chars.size() > shown ? "..." : "");
    return "The text \"" + start + "\" is longer than one text can draw in the font \"" + font +
           "\": only its first " + std::to_string(drawn) + " of its " + std::to_string(chars.size()) +
           " characters are drawn. All of them are kept; move the rest into another text to draw it";
}

std::u32string PqText::Chars() const { return ToUnicode(text, CodePage()); }

std::u32string PqText::SetChars(const std::u32string& want)
{
    ClampCaret();
    int to = CodePage();
    const size_t at = ToUnicode(text.substr(0, size_t(caret)), to).size();
    std::u32string kept = want;
    if (PageFor(want, to) < 0) {
        // One by one, so that only what cannot go in with the others is left out.
        kept.clear();
        for (char32_t c : want)
            if (PageFor(kept + c, to) >= 0) kept += c;
    }
    kept.resize(DrawnChars(font, kept));
    to = PageFor(kept, to);
    Take(kept, to, at);
    return kept;
}

int PqText::PageFor(const std::u32string& chars, int from) const
{
    if (PageHolds(chars, from)) return from;
    FT_Face face = nullptr;
    FtLib::FindFace(font, &face, nullptr);
    if (!FaceCovers(face, chars)) return -1;
    for (int p : SupportedCodePages())
        if (p != from && PageHolds(chars, p)) return p;
    return -1;
}

void PqText::Take(const std::u32string& chars, int to, size_t caretChars)
{
    if (to != CodePage()) page = to;
    text = FromUnicode(chars, to);
    caret = static_cast<int32_t>(FromUnicode(chars.substr(0, std::min(caretChars, chars.size())), to).size());
    Invalidate();
}

void PqText::CaretToEnd()
{
    caret = static_cast<int32_t>(text.size());
    Invalidate();
}

// Reads (get) or writes (set) one text key; false for a key the text does not have.
bool PqText::TextParam(const std::string& key, intptr_t* get, const intptr_t* set)
{
    auto num = [&](float& field) {
        if (get) *get = IROUND(double(field) * 100.0);
        if (set) field = static_cast<float>(*set) / 100.0f;
        return true;
    };
    auto str = [&](std::string& field) {
        if (get) *get = reinterpret_cast<intptr_t>(&field);
        if (set && *set) field = *reinterpret_cast<const std::string*>(*set);
        return true;
    };
    if (EqualsNoCase(key, "text")) return str(text);
    // The characters as the interface writes them (UTF-8), through the text's code page.
    if (EqualsNoCase(key, "utf8")) {
        if (get) {
            utf8 = ToUtf8(Chars());
            *get = reinterpret_cast<intptr_t>(&utf8);
        }
        if (set && *set) SetChars(FromUtf8(*reinterpret_cast<const std::string*>(*set)));
        return true;
    }
    if (EqualsNoCase(key, "font")) return str(font);
    if (EqualsNoCase(key, "bold")) return num(embolden);
    if (EqualsNoCase(key, "italic")) return num(italic);
    if (EqualsNoCase(key, "spacing")) return num(spacing);
    if (EqualsNoCase(key, "warp1")) return num(warp1);
    if (EqualsNoCase(key, "warp2")) return num(warp2);
    if (EqualsNoCase(key, "warp0")) {
        if (get) *get = warp0;
        if (set) warp0 = static_cast<int32_t>(*set);
        return true;
    }
    return false;
}

bool PqText::GetParam(const char* path, intptr_t* value)
{
    std::string parts[kMaxPathParts];
    const int n = SplitPath(path, parts);
    if (!EqualsNoCase(parts[0], "text")) return PqShape::GetParam(path, value);
    if (!selected) return false;
    intptr_t v = 0;
    if (n > 1 && TextParam(parts[1], &v, nullptr) && value) *value = v;
    return true;
}

void PqText::SetParam(const char* path, intptr_t value)
{
    std::string parts[kMaxPathParts];
    const int n = SplitPath(path, parts);
    if (!EqualsNoCase(parts[0], "text")) {
        PqShape::SetParam(path, value);
        return;
    }
    if (!selected) return;
    if (n > 1) TextParam(parts[1], nullptr, &value);
    ClampSettings();
    ClampCaret();
    Invalidate();
}

void PqText::ImportLegacy(const PqOldObj& r)
{
    PqShape::ImportLegacy(r);
    text = r.text;
    font = r.font;
    const float size = r.height;
    // A size of 0 would divide by zero; such a text has no extent anyway.
    spacing = size != 0 ? r.spacing / size : 0.0f;
    if (font.size() >= 5 && EqualsNoCase(font.substr(0, 5), "(win)")) font.erase(0, std::min<size_t>(6, font.size()));
    matrix = Mat4::Translate(r.posx, r.posy) * Mat4::Scale(size * r.hstretch, size);
    ClampSettings();
    ClampCaret();
    Invalidate();
}
