#include "platform/ui/UiFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <cmath>

#include "platform/FontMatcher.h"
#include "platform/Str.h"
#include "platform/fonts/InstalledFonts.h"
#include "platform/ui/UiFontFace.h"
#include "platform/ui/UiScale.h"
#include "platform/ui/Utf8.h"

namespace {

FT_Library Library()
{
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    return lib;
}

// The free faces the interface falls back to, metric-compatible one first.
const char* const kFallbacks[] = {"Arial", "Liberation Sans", "DejaVu Sans"};

bool MatchFace(const std::string& family, bool bold, MatchedFont& out)
{
    FontRequest req;
    req.family = family;
    req.weight = bold ? 700 : 400;
    if (MatchInstalledFont(req, out)) return true;
    for (const char* f : kFallbacks) {
        req.family = f;
        if (MatchInstalledFont(req, out)) return true;
    }
    // A desktop without any of those (only Noto or Cantarell, say) still shows its labels, in
    // the sans face fontconfig prefers.
    req.family = "sans-serif";
    req.anyFamily = true;
    return MatchInstalledFont(req, out);
}

std::string Key(const FontSpec& s)
{
    return ToLowerAscii(s.face) + "|" + std::to_string(s.pointSize) + "|" + std::to_string(s.dpi) + "|" +
           (s.bold ? "b" : "") + (s.underline ? "u" : "");
}

int Pixels26(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

// Characters that are drawn as nothing rather than looked for in another face.
bool IsControl(uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

}  // namespace

std::shared_ptr<UiFont::Face> UiFont::SizedFace(std::shared_ptr<Face> face) const
{
    FT_Set_Char_Size(face->face, 0, spec_.pointSize * 64, spec_.dpi, spec_.dpi);
    face->synthBold = spec_.bold && !(face->face->style_flags & FT_STYLE_FLAG_BOLD);
    return face;
}

// The face for a character the interface face lacks: one already taken for another character
// when it has it (a label in one script keeps to one face), else the one fontconfig names.
// The fallback faces are read from their files as FreeType needs them, never whole: the CJK
// collections are tens of megabytes. Null when no installed face has the character.
const UiFont::Face* UiFont::FallbackFor(uint32_t cp) const
{
    for (const auto& f : fallbacks_)
        if (FT_Get_Char_Index(f->face, cp) != 0) return f.get();
    FontFace found;
    if (!FindFaceForChar(static_cast<char32_t>(cp), family_, spec_.bold ? 700 : 400, found)) return nullptr;
    auto face = std::make_shared<Face>();
    if (FT_New_Face(Library(), found.file.c_str(), found.index, &face->face) != 0) return nullptr;
    if (FT_Get_Char_Index(face->face, cp) == 0) return nullptr;
    fallbacks_.push_back(SizedFace(std::move(face)));
    return fallbacks_.back().get();
}

std::string UiFont::MapFaceName(const std::string& face)
{
    static const char* const kOldUiFaces[] = {"MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2",
                                              "Microsoft Sans Serif", "Tahoma", "System", ""};
    for (const char* old : kOldUiFaces)
        if (EqualsNoCase(face, old)) return "Arial";
    return face;
}

std::shared_ptr<const UiFont> UiFont::Get(const FontSpec& want)
{
    FontSpec s = want;
    if (s.dpi <= 0) s.dpi = ScreenDpi();
    if (s.pointSize <= 0) s.pointSize = 8;
    static std::map<std::string, std::shared_ptr<const UiFont>> cache;
    auto& slot = cache[Key(s)];
    if (!slot) {
        std::shared_ptr<UiFont> f(new UiFont);
        f->Load(s);
        slot = f;
    }
    return slot;
}

UiFont::~UiFont() = default;

void UiFont::Load(const FontSpec& want)
{
    spec_ = want;
    const double emPx = want.pointSize * want.dpi / 72.0;
    // Without a face the metrics follow the usual proportions of a sans face.
    ascent_ = static_cast<int>(std::ceil(emPx * 0.905));
    descent_ = static_cast<int>(std::ceil(emPx * 0.212));
    avgWidth_ = std::max(1, static_cast<int>(std::lround(emPx * 0.5)));
    MatchedFont m;
    if (!Library() || !MatchFace(MapFaceName(want.face), want.bold, m)) return;
    auto face = std::make_shared<Face>();
    face->bytes = std::move(m.bytes);
    if (FT_New_Memory_Face(Library(), face->bytes.data(), static_cast<FT_Long>(face->bytes.size()), m.index,
                           &face->face) != 0)
        return;
    face_ = SizedFace(std::move(face));
    family_ = m.family;
    const FT_Size_Metrics& sm = face_->face->size->metrics;
    ascent_ = Pixels26(sm.ascender);
    descent_ = Pixels26(-sm.descender);
    // The average of the 52 Latin letters, rounded up half a pixel: the base of dialog units.
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    avgWidth_ = std::max(1, (TextWidth(letters) / 26 + 1) / 2);
}

const UiGlyph& UiFont::Glyph(uint32_t cp) const
{
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    UiGlyph& g = glyphs_[cp];
    if (!face_) {
        g.advance = avgWidth_;
        return g;
    }
    const Face* from = FaceFor(cp);
    if (FT_Load_Char(from->face, cp, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return g;
    Render(*from, g);
    return g;
}

const UiFont::Face* UiFont::FaceFor(uint32_t cp) const
{
    if (FT_Get_Char_Index(face_->face, cp) == 0 && !IsControl(cp))
        if (const Face* other = FallbackFor(cp)) return other;
    return face_.get();
}

// The glyph just loaded into the face's slot, rendered into g.
void UiFont::Render(const Face& from, UiGlyph& g)
{
    FT_Face f = from.face;
    if (from.synthBold) FT_GlyphSlot_Embolden(f->glyph);
    if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0) return;
    const FT_Bitmap& bm = f->glyph->bitmap;
    g.left = f->glyph->bitmap_left;
    g.top = f->glyph->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.advance = Pixels26(f->glyph->advance.x);
    g.coverage.resize(static_cast<size_t>(g.width) * g.height);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            g.coverage[static_cast<size_t>(y) * g.width + x] = bm.buffer[y * bm.pitch + x];
}

int UiFont::TextWidth(const std::string& text) const
{
    if (NeedsLine(text)) return Line(text).width;
    int w = 0;
    for (size_t i = 0; i < text.size();) w += Glyph(NextCodePoint(text, i)).advance;
    return w;
}
