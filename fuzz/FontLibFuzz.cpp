// The font library: its entries read, then every font opened with FreeType and a few glyphs of
// it loaded, outlined and kerned, as laying out a text does. The input is the payload, or a
// whole library file.
#include "FuzzSupport.h"

#include "imaging/FontLibFile.h"
#include "platform/FileError.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <vector>

namespace {

void TryFace(const std::vector<uint8_t>& bytes)
{
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(FtLib::library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0) return;
    if (FT_IS_SCALABLE(face) && FT_Set_Char_Size(face, 0, 48 * 64, 72, 72) == 0) {
        FT_UInt previous = 0;
        for (const char* c = "Ag%j"; *c; ++c) {
            const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(*c));
            if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) == 0 && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
                FT_BBox box;
                if (FT_Outline_Check(&face->glyph->outline) == 0) FT_Outline_Get_CBox(&face->glyph->outline, &box);
            }
            FT_Vector kern;
            if (previous && FT_HAS_KERNING(face)) FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kern);
            previous = index;
        }
    }
    FT_Done_Face(face);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    std::vector<uint8_t> packed = FuzzPacked(data, size, PackKinds::FontLib), payload;
    if (!UnpackBuffer(packed.data(), packed.size(), PackKinds::FontLib, payload)) return 0;
    std::vector<FontLibEntry> entries;
    try {
        entries = ReadFontLib(payload.data(), payload.size());
    } catch (const ArchiveError&) {
        return 0;
    }
    for (const FontLibEntry& e : entries) TryFace(e.data);
    return 0;
}
