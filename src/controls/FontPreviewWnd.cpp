#include "controls/FontPreviewWnd.h"

#include "controls/UiText.h"
#include "imaging/FtLib.h"
#include "imaging/Veri.h"
#include "platform/CodePage.h"
#include "platform/window/PaintDc.h"

#include <utility>

namespace {

// One centred sample line in the temporary font, fitted into r less a margin. A band too low
// for the margin shows nothing rather than the text at its natural size. The text is UTF-8,
// as typed; it goes into the font's code page (or another that holds it) the way the style
// dialog's Text field puts it into a scene text.
void SampleLine(SImage& si, const std::string& utf8, const Rect& r, uint32_t rgb)
{
    const Size box(r.Width() - 20, r.Height() - 10);
    if (box.cx <= 0 || box.cy <= 0) return;
    UiText t(0, "", 0);
    t.SetFont(FtLib::kTmpFontName);
    t.SetChars(FromUtf8(utf8));
    t.SetColor(1.0f, rgb);
    t.FitTo(box);
    VERI_EC(t.Render(si, r, PQT_CENTER));
}

// Whether the temporary font has a glyph for every character of an ASCII sample. A face made
// for one script (Thai, Hebrew) has no Latin letters: its alphabet lines would be rows of
// boxes, so they are left out and its name line speaks for it.
bool HasLatin(const char* sample)
{
    FT_Face face = nullptr;
    FtLib::FindFace(FtLib::kTmpFontName, &face, nullptr);
    if (!face) return false;
    for (const char* c = sample; *c; ++c)
        if (*c != ' ' && FT_Get_Char_Index(face, static_cast<unsigned char>(*c)) == 0) return false;
    return true;
}

}  // namespace

void FontPreviewWnd::Render(SImage& si, int w, int h) const
{
    if (!VERI(si.Create(w, h, 0xFFFFFFFF))) return;
    const std::string name = GetText();
    if (!name.empty() && FtLib::IsFontLoaded(FtLib::kTmpFontName)) {
        const int half = h / 2, quarter3 = 3 * h / 4;
        SampleLine(si, name, Rect(0, 0, w, half), 0x000000);
        for (const auto& [sample, band] : {std::pair{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", Rect(0, half, w, quarter3)},
                                            std::pair{"abcdefghijklmnopqrstuvwxyz-1234567890", Rect(0, quarter3, w, h)}})
            if (HasLatin(sample)) SampleLine(si, sample, band, 0x646464);
        si.RampHLine(half, w, 0x00000000, 0x64000000, 1.0f);
        si.RampHLine(static_cast<int>(0.75 * h), w, 0x00000000, 0x64000000, 1.0f);
    }
    si.ShadeFrame(Rect(0, 0, w, h), 15, 2, 50);
}

void FontPreviewWnd::Draw(PaintDc& dc, const Rect& client)
{
    SImage si;
    Render(si, client.Width(), client.Height());
    if (si.IsValid()) Present(dc, si);
}
