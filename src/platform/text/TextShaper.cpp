/*
 * Wraps a FreeType face in a HarfBuzz font at the face's own unit scale and shapes one run at a
 * time. A null face or one without SFNT tables gets no font, and its runs go to OneByOne, which
 * maps each character to its glyph with an unscaled advance. Both paths give glyphs left to right
 * as shown, with clusters as typed indices into the whole line.
 */
#include "platform/text/TextShaper.h"

#include FT_ADVANCES_H
#include <hb-ft.h>
#include <hb.h>

TextShaper::TextShaper(FT_Face face) : face_(face)
{
    // HarfBuzz reads the OpenType tables itself; a face without them (Type 1) has none of the
    // rules to apply and is set one glyph a character.
    if (!face || !FT_IS_SFNT(face)) return;
    // The referenced face keeps the FT_Face alive for HarfBuzz, and the hb_face_t is released once
    // the font holds its own reference.
    hb_face_t* hf = hb_ft_face_create_referenced(face);
    font_ = hb_font_create(hf);
    hb_face_destroy(hf);
    // The font's own units: the scale defaults to units per em.
    hb_font_set_scale(font_, int(face->units_per_EM), int(face->units_per_EM));
}

TextShaper::~TextShaper()
{
    if (font_) hb_font_destroy(font_);
}

std::vector<ShapedGlyph> TextShaper::Shape(const std::u32string& chars, const TextRun& run) const
{
    if (!font_) return OneByOne(chars, run);
    hb_buffer_t* buf = hb_buffer_create();
    // The whole line goes into the buffer but only [start, end) is shaped, so the neighbours act
    // as context and the clusters come back as indices into the whole line.
    hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(chars.data()), int(chars.size()), unsigned(run.start),
                        run.end - run.start);
    hb_buffer_set_direction(buf, run.rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buf, hb_script_t(run.script));
    // Guessing after the direction and script are set fills only what is still unset.
    hb_buffer_guess_segment_properties(buf);
    hb_shape(font_, buf, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    // The glyph count can differ from the character count, since ligatures merge characters and
    // some characters take several glyphs.
    std::vector<ShapedGlyph> out(count);
    for (unsigned i = 0; i < count; i++) {
        out[i].index = info[i].codepoint;
        out[i].cluster = int(info[i].cluster);
        out[i].advance = pos[i].x_advance;
        out[i].dx = pos[i].x_offset;
        out[i].dy = pos[i].y_offset;
    }
    hb_buffer_destroy(buf);
    return out;
}

std::vector<ShapedGlyph> TextShaper::OneByOne(const std::u32string& chars, const TextRun& run) const
{
    std::vector<ShapedGlyph> out;
    if (!face_) return out;
    for (int k = 0; k < run.end - run.start; k++) {
        // A right-to-left run is emitted last character first so the output is still in display
        // order: run [4, 7) gives clusters 6, 5, 4.
        const int i = run.rtl ? run.end - 1 - k : run.start + k;
        ShapedGlyph g;
        g.index = FT_Get_Char_Index(face_, chars[size_t(i)]);
        g.cluster = i;
        FT_Fixed adv = 0;
        // A failed advance lookup leaves 0.
        if (FT_Get_Advance(face_, g.index, FT_LOAD_NO_SCALE, &adv) == 0) g.advance = adv;
        out.push_back(g);
    }
    return out;
}
