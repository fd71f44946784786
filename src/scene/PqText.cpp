#include "scene/PqText.h"

#include "imaging/FontNames.h"
#include "platform/Archive.h"
#include "platform/CodePage.h"
#include "platform/Process.h"

#include <algorithm>
#include <cmath>

namespace {

// The code page of texts whose font names none: the system's "ANSI" page.
constexpr int kAnsiCodePage = 1252;

float Clamped(float v, float lo, float hi, float fallback)
{
    if (!std::isfinite(v)) return fallback;
    return std::clamp(v, lo, hi);
}

} // namespace

int PqText::CodePage() const
{
    if (page >= 0) return page;
    int charset = -1;
    FtLib::FindFace(font, nullptr, &charset);
    return charset == -1 ? kAnsiCodePage : charset;
}

PqText::PqText()
{
    type = PQO_TEXT;
    matrix = Mat4::Scale(50);
    font = DefaultFont();
}

std::string PqText::DefaultFont()
{
    // Rand() runs to 32767 inclusive, which picks the one entry past the sixteenth.
    const int i = Rand() * FontNames::kDefaultTextFontCount / 32767;
    return FontNames::kDefaultTextFonts[std::clamp(i, 0, FontNames::kDefaultTextFontCount)];
}

void PqText::CopyTo(PqObj* dst) const
{
    PqShape::CopyTo(dst);
    PqText* t = static_cast<PqText*>(dst);
    t->text = text;
    t->font = font;
    t->spacing = spacing;
    t->italic = italic;
    t->warp0 = warp0;
    t->warp1 = warp1;
    t->warp2 = warp2;
    t->page = page;
}

int PqText::IsEqual(const PqObj* o, EqualBy by) const
{
    if (!PqShape::IsEqual(o, by)) return 0;
    const PqText* t = dynamic_cast<const PqText*>(o);
    return t && t->text == text && t->font == font && t->spacing == spacing && t->italic == italic &&
           t->warp0 == warp0 && t->warp1 == warp1 && t->warp2 == warp2 && t->page == page;
}

PqObj* PqText::FindSelText(PqObj* o) { return o == this && selected ? this : nullptr; }

void PqText::ClampCaret() { caret = std::clamp(caret, 0, static_cast<int32_t>(text.size())); }

void PqText::ClampSettings()
{
    // The ranges the text form offers (old projects may space wider); anything beyond comes
    // from damaged input and would run the pen out of range.
    spacing = Clamped(spacing, -1.0f, 10.0f, 0.0f);
    italic = Clamped(italic, -1.0f, 1.0f, 0.0f);
    warp1 = Clamped(warp1, 0.0f, 1.0f, 0.75f);
    warp2 = Clamped(warp2, -1.0f, 1.0f, 0.0f);
    embolden = Clamped(embolden, -kMaxEmbolden, kMaxEmbolden, 0.0f);
    if (warp0 < PQW_NONE || warp0 > PQW_ARCH) warp0 = PQW_NONE;
}

void PqText::Place(const Mat4& m0, const Mat4& ms, const Mat4& mo)
{
    ol.Free();
    empty = 0;
    FT_Face face = nullptr;
    FtLib::FindFace(font, &face, nullptr);
    const int page = CodePage();
    ClampCaret();
    const std::u32string chars = ToUnicode(text, page);
    // The caret counts bytes; a page of double-byte characters counts fewer characters.
    int at = caret;
    if (chars.size() != text.size()) at = static_cast<int>(ToUnicode(text.substr(0, size_t(caret)), page).size());

    TextLayout lay;
    TextStyle st;
    st.spacing = spacing;
    st.italic = italic;
    st.warp0 = warp0;
    st.warp1 = warp1;
    st.warp2 = warp2;
    st.align = align;
    const int laid = lay.Run(face, chars, at, st);
    const Mat4 D = ViewOf(m0, mo) * matrix * lay.unit;
    caret0 = D.Apply(Vec3(float(lay.caret0.x) / 64.0f, float(lay.caret0.y) / 64.0f));
    caret1 = D.Apply(Vec3(float(lay.caret1.x) / 64.0f, float(lay.caret1.y) / 64.0f));
    if (laid != 1) {
        // Nothing to draw: no characters, only blanks, or a font that cannot set text.
        empty = 1;
        rect.SetRectEmpty();
        rbounds.SetRectEmpty();
        obox.SetRectEmpty();
        return;
    }
    ol = std::move(lay.ol);
    boxw = lay.boxw;
    boxh = lay.boxh;
    Point w;
    Measure(WithoutWhole(ViewOf(m0, mo), &w) * matrix * lay.unit, ViewOf(m0, mo), selected ? ms : m0, w);
}

int PqText::Store(Archive& ar)
{
    const int ok = PqShape::Store(ar);
    // Older readers still open every text that keeps its font's code page.
    const int32_t version = page >= 0 ? kTextVersion : 1;
    ar << version << text << font << spacing << italic << warp1 << warp2 << warp0;
    if (version >= 2) ar << page;
    return ok;
}

int PqText::Load(Archive& ar)
{
    if (!PqShape::Load(ar)) return 0;
    const uint32_t version = static_cast<uint32_t>(ar.ReadInt());
    if (version > static_cast<uint32_t>(kTextVersion)) return 0;
    ar >> text >> font >> spacing >> italic >> warp1 >> warp2 >> warp0;
    page = -1;
    if (version >= 2) ar >> page;
    if (page >= 0) page = EffectiveCodePage(page);
    ClampSettings();
    ClampCaret();
    Invalidate();
    return 1;
}
