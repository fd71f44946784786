#include "controls/FontPreviewWnd.h"

#include "controls/PreviewLine.h"
#include "controls/UiText.h"
#include "imaging/FtLib.h"
#include "imaging/Veri.h"
#include "platform/CodePage.h"
#include "platform/window/PaintDc.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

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

constexpr uint32_t kMarkRgb = 0xC00000;

// The note in the interface's label face, wrapped at blanks into lines that fit the box.
void DrawNote(SImage& si, const std::string& note, const Rect& r)
{
    constexpr size_t kLineChars = 32;
    std::vector<std::string> lines(1);
    for (size_t at = 0; at < note.size();) {
        size_t end = note.find(' ', at);
        if (end == std::string::npos) end = note.size();
        const std::string word = note.substr(at, end - at);
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > kLineChars) lines.emplace_back();
        lines.back() += (lines.back().empty() ? "" : " ") + word;
        at = end + 1;
    }
    const int lineH = std::min(r.Height() / int(lines.size() + 2), 18);
    const int top = r.top + (r.Height() - lineH * int(lines.size())) / 2;
    for (size_t i = 0; i < lines.size(); ++i) {
        UiText t(0, "", 0);
        t.SetChars(FromUtf8(lines[i]));
        t.SetColor(1.0f, kMarkRgb);
        t.FitTo(Size(r.Width() - 20, lineH));
        VERI_EC(t.Render(si, Rect(r.left, top + lineH * int(i), r.right, top + lineH * int(i + 1)), PQT_CENTER));
    }
}

}  // namespace

void FontPreviewWnd::Render(SImage& si, int w, int h) const
{
    if (!VERI(si.Create(w, h, 0xFFFFFFFF))) return;
    const std::string name = GetText();
    if (!name.empty() && FtLib::IsFontLoaded(FtLib::kTmpFontName)) {
        const int half = h / 2, quarter3 = 3 * h / 4;
        // The typed text is UTF-8; what the chosen character set cannot hold is marked.
        PreviewLine::Draw(si, FromUtf8(name), Rect(0, 0, w, half), 0x000000, kMarkRgb);
        for (const auto& [sample, band] : {std::pair{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", Rect(0, half, w, quarter3)},
                                            std::pair{"abcdefghijklmnopqrstuvwxyz-1234567890", Rect(0, quarter3, w, h)}})
            if (HasLatin(sample)) PreviewLine::Draw(si, FromUtf8(sample), band, 0x646464, kMarkRgb);
        si.RampHLine(half, w, 0x00000000, 0x64000000, 1.0f);
        si.RampHLine(static_cast<int>(0.75 * h), w, 0x00000000, 0x64000000, 1.0f);
    } else if (!note_.empty()) {
        DrawNote(si, note_, Rect(0, 0, w, h));
    }
    si.ShadeFrame(Rect(0, 0, w, h), 15, 2, 50);
}

void FontPreviewWnd::Draw(PaintDc& dc, const Rect& client)
{
    SImage si;
    Render(si, client.Width(), client.Height());
    if (si.IsValid()) Present(dc, si);
}
