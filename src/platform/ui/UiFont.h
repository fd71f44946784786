// Fonts of the interface: a face name, a size in points at the screen's dpi, bold and
// underline. The old interface face names ("MS Sans Serif", "MS Shell Dlg", "Arial" ...) all
// map to one free face that is metric-compatible with Arial (Liberation Sans, else DejaVu
// Sans, else the sans face fontconfig prefers), found through the installed-font matcher. A
// character that face lacks is drawn, character by character, in an installed face that has
// it (fontconfig's charset match), as desktop toolkits do: Japanese in an edit field is not a
// row of boxes. Glyphs are rendered anti-aliased by FreeType and cached with the font; fonts
// are shared and live for the whole process.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct TextRun;

struct FontSpec {
    std::string face = "MS Sans Serif";
    int pointSize = 8;
    bool bold = false;
    bool underline = false;
    int dpi = 0;  // 0: the screen's
};

// One rendered glyph: coverage 0..255, placed relative to the pen on the baseline.
struct UiGlyph {
    int left = 0, top = 0;     // offset of the bitmap's top-left corner from the pen (top up)
    int width = 0, height = 0;
    int advance = 0;           // pixels
    std::vector<uint8_t> coverage;
};

// One line placed for drawing as it is shown, left to right: right-to-left runs reversed,
// Arabic letters joined, marks over their letters.
struct UiLine {
    struct Placed {
        const UiGlyph* glyph;
        int x, y;  // the glyph's pen position; y upwards from the baseline
    };
    std::vector<Placed> glyphs;
    // By byte offset, 0 to the text's size: the caret's x before the character that starts
    // there (after the last one at the end), and that character's extent [left, right).
    // Offsets inside a character take its start's.
    std::vector<int> carets, lefts, rights;
    int width = 0;
    bool rtl = false;  // the line reads right to left
};

class UiFont {
public:
    // The shared font for a request; never null (without any installed face it draws
    // nothing but keeps sensible metrics).
    static std::shared_ptr<const UiFont> Get(const FontSpec& want);
    // The face name a request maps to before the installed-font matcher is asked.
    static std::string MapFaceName(const std::string& face);

    ~UiFont();
    UiFont(const UiFont&) = delete;
    UiFont& operator=(const UiFont&) = delete;

    const FontSpec& Spec() const { return spec_; }
    const std::string& Family() const { return family_; }  // the family actually used
    int Ascent() const { return ascent_; }
    int Descent() const { return descent_; }
    int Height() const { return ascent_ + descent_; }
    // The average width of the Latin letters, rounded as dialog units expect.
    int AverageCharWidth() const { return avgWidth_; }
    bool Underline() const { return spec_.underline; }

    int TextWidth(const std::string& text) const;
    const UiGlyph& Glyph(uint32_t codePoint) const;
    // Whether the text needs Line to be drawn right (it is right to left in part, or in a
    // script that joins its letters or places marks); otherwise it is drawn glyph by glyph
    // left to right, as Glyph gives them.
    static bool NeedsLine(const std::string& text);
    UiLine Line(const std::string& text) const;

private:
    struct Face;
    UiFont() = default;
    void Load(const FontSpec& want);
    // face set to this font's size and weight.
    std::shared_ptr<Face> SizedFace(std::shared_ptr<Face> face) const;
    const Face* FallbackFor(uint32_t codePoint) const;
    const Face* FaceFor(uint32_t codePoint) const;
    static void Render(const Face& from, UiGlyph& g);
    const UiGlyph& IndexGlyph(const Face* face, unsigned index) const;
    void PlaceShaped(const std::u32string& chars, const TextRun& run, UiLine& line,
                     std::vector<int>& lefts, std::vector<int>& rights, int& pen) const;

    FontSpec spec_;
    std::string family_;
    std::shared_ptr<Face> face_;
    mutable std::vector<std::shared_ptr<Face>> fallbacks_;  // in the order first needed
    int ascent_ = 0, descent_ = 0, avgWidth_ = 0;
    mutable std::map<uint32_t, UiGlyph> glyphs_;
    mutable std::map<std::pair<const Face*, unsigned>, UiGlyph> indexed_;  // shaped glyphs
};
