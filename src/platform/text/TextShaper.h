// Shapes runs of text with HarfBuzz over a FreeType face: Arabic letters take their joined
// forms, marks sit over or under their letters, right-to-left runs come out in the order they
// are shown. Positions are in the face's own units (unscaled), as glyphs loaded with
// FT_LOAD_NO_SCALE are.
#pragma once

#include "platform/text/TextRuns.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

struct hb_font_t;

struct ShapedGlyph {
    unsigned index = 0;   // the glyph in the face
    int cluster = 0;      // the first character of the glyph's cluster, in typed order
    FT_Pos advance = 0;   // pen advance after the glyph
    FT_Pos dx = 0, dy = 0;  // offset of the glyph from the pen (y upwards)
};

class TextShaper {
public:
    explicit TextShaper(FT_Face face);
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // The glyphs of the run's characters, left to right as shown. The characters around the
    // run are its context (an Arabic letter joins its neighbour in the next run).
    std::vector<ShapedGlyph> Shape(const std::u32string& chars, const TextRun& run) const;

private:
    std::vector<ShapedGlyph> OneByOne(const std::u32string& chars, const TextRun& run) const;

    FT_Face face_;
    hb_font_t* font_ = nullptr;
};
