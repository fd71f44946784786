// A FreeType face of an interface font, shared by the font's glyph cache and its line layout.
#pragma once

#include "platform/ui/UiFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <vector>

struct UiFont::Face {
    // The whole file, which FreeType reads the face from for its whole life; empty for a face
    // that FreeType reads from its file as it needs it.
    std::vector<uint8_t> bytes;
    FT_Face face = nullptr;
    bool synthBold = false;
    ~Face()
    {
        if (face) FT_Done_Face(face);
    }
};
