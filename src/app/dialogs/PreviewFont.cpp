#include "app/dialogs/PreviewFont.h"

#include "imaging/FtLib.h"
#include "platform/FontMatcher.h"
#include "platform/fonts/CodePageChars.h"

#include <algorithm>
#include <vector>

namespace {

FontRequest RequestFor(const PreviewFont& f)
{
    FontRequest r;
    r.family = f.family;
    r.weight = f.style >= 2 ? 700 : 400;
    r.italic = f.style == 1 || f.style == 3;
    return r;
}

// The characters whose glyphs are tried: the ASCII a sample line shows and the page's own
// letters, as many as a look at the face needs (a CJK page has thousands).
std::vector<char32_t> TrialChars(int codePage)
{
    constexpr size_t kPageLetters = 256;
    std::vector<char32_t> out;
    for (char32_t c = 0x21; c < 0x7F; ++c) out.push_back(c);
    const std::vector<char32_t> letters = CodePageLetters(codePage);
    out.insert(out.end(), letters.begin(), letters.begin() + std::min(letters.size(), kPageLetters));
    return out;
}

// Whether every glyph the face maps among the characters loads as an outline.
bool GlyphsLoad(FT_Face face, int codePage)
{
    for (char32_t c : TrialChars(codePage)) {
        const FT_UInt g = FT_Get_Char_Index(face, c);
        if (g != 0 && FT_Load_Glyph(face, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0) return false;
    }
    return true;
}

}  // namespace

PreviewFont::Trial PreviewFont::Load() const
{
    const FontRequest req = RequestFor(*this);
    const Outcome o = FtLib::LoadFont(1, codePage, &req, nullptr);
    if (!o && !o.message.empty()) return {false, false, "cannot be loaded now: " + o.Text()};  // a full table
    if (!o || !FtLib::IsFontLoaded(FtLib::kTmpFontName)) {
        FtLib::FreeTmpFont();
        return {false, true, "cannot be loaded: its file cannot be read"};
    }
    FT_Face face = nullptr;
    FtLib::FindFace(FtLib::kTmpFontName, &face, nullptr);
    if (!face || !GlyphsLoad(face, codePage)) {
        FtLib::FreeTmpFont();
        return {false, true, "cannot be used: its glyphs are damaged"};
    }
    return {true, false, {}};
}
