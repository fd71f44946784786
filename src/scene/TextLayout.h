// One line of text laid out glyph by glyph into an outline. A line in a script that needs more
// (right to left, joined letters, marks over letters) is ordered and shaped run by run instead,
// its left-to-right runs of simple scripts still glyph by glyph. Glyphs are loaded unscaled and
// unhinted, so the outline is in font units read as 26.6 (one font unit is 1/64 of a frame
// pixel, y upwards) and the layout does not depend on the zoom; the unit matrix then makes
// the font's height 1 and places the frame's origin as the placement bits ask.
#pragma once

#include "imaging/Mat4.h"
#include "imaging/PqOutline.h"

#include <string>
#include <vector>

struct TextRun;
class TextShaper;

// Placement bits of the frame's origin relative to the laid-out text.
constexpr int PQT_CENTER = 0;
constexpr int PQT_LEFT = 1;       // left edge at the pen's start
constexpr int PQT_RIGHT = 2;      // right edge at the pen's end (wins over left)
constexpr int PQT_TOP = 4;        // top of the font's box
constexpr int PQT_BOTTOM = 8;     // bottom of the font's box (wins over top)
constexpr int PQT_OUTLINEBOX = 16; // otherwise: vertical centre of the outline's own box

// Warp kinds.
constexpr int PQW_NONE = 0;
constexpr int PQW_CIRCLE_INSIDE = 1;
constexpr int PQW_CIRCLE_OUTSIDE = 2;
constexpr int PQW_ARC_LOWER = 3;
constexpr int PQW_ARC_UPPER = 4;
constexpr int PQW_BULGE = 5;
constexpr int PQW_ARCH = 6;

struct TextStyle {
    float spacing = 0;   // extra advance after each character, a fraction of the font height
    float italic = 0;    // slant; positive leans right
    float warp1 = 0.75f; // warp amount
    float warp2 = 0;     // warp bend
    int warp0 = PQW_NONE;
    int align = PQT_OUTLINEBOX;
};

struct TextLayout {
    PqOutline ol;            // the glyphs, in font units
    FT_Vector caret0{}, caret1{};  // the caret's lower and upper end, in font units
    Mat4 unit;               // font units / 64 to the unit frame (y down, font height 1)
    float boxw = 0, boxh = 0;  // half sizes of the outline's box in the unit frame
    float height = 0;        // the face's height in font units
    FT_Pos pen = 0;          // the pen's end: the last advance and its spacing included
    // The caret's x for every place among the characters, 0 to their count, in font units;
    // and whether the line reads right to left. Left, Right, Home and End follow these.
    std::vector<FT_Pos> carets;
    bool rtl = false;
    // Every glyph placed, left to right: its index in the face and its origin in font units.
    struct Glyph {
        FT_UInt index;
        FT_Pos x, y;
        bool operator==(const Glyph&) const = default;
    };
    std::vector<Glyph> glyphs;

    // Lays out chars with the caret before character `caret`. Returns 1 when the outline has
    // points, 0 when nothing was drawn (no characters, only blanks) and -1 for a face that
    // cannot set text (none, or no height); the caret and the frame are valid unless -1.
    int Run(FT_Face face, const std::u32string& chars, int caret, const TextStyle& st);
    // Whether the last Run stopped before the end: the glyphs would have been more than an
    // outline holds.
    bool Cut() const { return full_; }

private:
    struct Pen {
        FT_Pos x = 0;
        FT_Pos spaceAdv = 0;
        double half = 0;
    };
    void PlaceSimple(FT_Face face, const std::u32string& chars, const TextRun& run, Pen& pen);
    void PlaceShaped(FT_Face face, const TextShaper& shaper, const std::u32string& chars, const TextRun& run,
                     Pen& pen);
    void PlaceRuns(FT_Face face, const std::u32string& chars, Pen& pen);
    void AddGlyph(const FT_Outline& g, FT_Pos x, FT_Pos y = 0);
    void Frame(int align, FT_Pos penEnd, bool hasOutline, FT_Pos faceY0, FT_Pos faceY1);
    void BuildOutline();

    std::vector<FT_Vector> pts_;
    std::vector<char> tags_;
    std::vector<int> ends_;
    bool full_ = false;  // the outline's limits were reached
    bool stop_ = false;  // a glyph too large for any outline ended the line
    bool Stopped() const { return full_ || stop_; }
};
