// Lines in right-to-left, joining and mark-placing scripts: the layout must place exactly the
// glyphs HarfBuzz shapes from the same face, in the order they are shown, and the caret must
// walk them as they are seen.
#include "scene/PqText.h"
#include "scene/TextLayout.h"

#include "TestFonts.h"
#include "platform/window/VirtualKey.h"

#include <gtest/gtest.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <numeric>
#include <vector>

void PrintTo(const TextLayout::Glyph& g, std::ostream* o) { *o << "{" << g.index << " at " << g.x << "," << g.y << "}"; }

namespace {

using Glyph = TextLayout::Glyph;

// HarfBuzz's own shaping of one piece of the line, in the face's units, from pen x on.
void AppendHarfBuzz(FT_Face face, const std::u32string& s, std::vector<Glyph>& out, FT_Pos& x)
{
    hb_face_t* hf = hb_ft_face_create_referenced(face);
    hb_font_t* font = hb_font_create(hf);
    hb_buffer_t* buf = hb_buffer_create();
    hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(s.data()), int(s.size()), 0, int(s.size()));
    hb_buffer_guess_segment_properties(buf);
    hb_shape(font, buf, nullptr, 0);
    unsigned n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
    for (unsigned i = 0; i < n; i++) {
        out.push_back(Glyph{info[i].codepoint, x + pos[i].x_offset, pos[i].y_offset});
        x += pos[i].x_advance;
    }
    hb_buffer_destroy(buf);
    hb_font_destroy(font);
    hb_face_destroy(hf);
}

// A piece of Latin: one glyph a character by its cmap, no kerning pair in it.
void AppendNominal(FT_Face face, const std::u32string& s, std::vector<Glyph>& out, FT_Pos& x)
{
    for (char32_t c : s) {
        const FT_UInt g = FT_Get_Char_Index(face, c);
        ASSERT_EQ(FT_Load_Glyph(face, g, FT_LOAD_NO_SCALE), 0);
        out.push_back(Glyph{g, x, 0});
        x += face->glyph->advance.x;
    }
}

struct Piece {
    std::u32string text;
    bool shaped;
};

struct Case {
    const char* name;
    std::string font;
    std::u32string line;
    std::vector<Piece> shown;  // the pieces as they are shown, left to right
    std::vector<int> walk;     // the caret's places, left to right as seen
    bool rtl;
};

std::vector<Case> Cases()
{
    return {
        {"Hebrew", NotoPath("NotoSansHebrew-Regular.ttf"), U"שלום עולם", {{U"שלום עולם", true}},
         {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, true},
        {"Arabic", NotoPath("NotoSansArabic-Regular.ttf"), U"سلام", {{U"سلام", true}}, {4, 3, 2, 1, 0}, true},
        // Thai marks share their letter's cluster: the caret stands inside it as the letter's
        // width is shared.
        {"Thai", NotoPath("NotoSansThai-Regular.ttf"), U"ที่นี่", {{U"ที่นี่", true}}, {0, 1, 2, 3, 4, 5, 6}, false},
        {"Latin then Hebrew", DejaVuSansPath(), U"ab שלום", {{U"ab ", false}, {U"שלום", true}},
         {0, 1, 2, 7, 6, 5, 4, 3}, false},
        {"Hebrew then Latin", DejaVuSansPath(), U"שלום ab", {{U"ab", false}, {U"שלום ", true}},
         {5, 6, 7, 4, 3, 2, 1, 0}, true},
    };
}

void PrintTo(const Case& c, std::ostream* o) { *o << c.name; }

class TextShapingTest : public testing::TestWithParam<Case> {};

TEST_P(TextShapingTest, GlyphsAreHarfBuzzsInTheOrderShownAndTheCaretWalksThemAsSeen)
{
    const Case& c = GetParam();
    TestFace tf(c.font);
    ASSERT_NE(tf.face, nullptr) << c.font << " (the Debian package fonts-noto-core)";
    TextLayout lay;
    ASSERT_EQ(lay.Run(tf.face, c.line, 0, TextStyle{}), 1);

    std::vector<Glyph> want;
    FT_Pos x = 0;
    for (const Piece& p : c.shown) (p.shaped ? AppendHarfBuzz : AppendNominal)(tf.face, p.text, want, x);
    EXPECT_EQ(lay.glyphs, want);
    EXPECT_EQ(lay.pen, x);
    EXPECT_EQ(lay.rtl, c.rtl);

    // Left to right as seen, the caret's places rise strictly.
    ASSERT_EQ(lay.carets.size(), c.line.size() + 1);
    std::vector<int> seen(c.line.size() + 1);
    std::iota(seen.begin(), seen.end(), 0);
    std::stable_sort(seen.begin(), seen.end(), [&](int a, int b) { return lay.carets[size_t(a)] < lay.carets[size_t(b)]; });
    EXPECT_EQ(seen, c.walk);
    for (size_t i = 1; i < seen.size(); i++) EXPECT_LT(lay.carets[size_t(seen[i - 1])], lay.carets[size_t(seen[i])]);
}

INSTANTIATE_TEST_SUITE_P(Scripts, TextShapingTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& i) {
                             std::string n = i.param.name;
                             n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
                             return n;
                         });

TEST(TextShaping, ArabicLettersTakeTheirJoinedFormsAndHebrewStartsAtTheRight)
{
    TestFace ar(NotoPath("NotoSansArabic-Regular.ttf")), he(NotoPath("NotoSansHebrew-Regular.ttf"));
    ASSERT_NE(ar.face, nullptr);
    ASSERT_NE(he.face, nullptr);
    TextLayout lay;
    // Seen and sin join: neither keeps the form a letter has alone, and the first letter typed
    // stands at the right.
    ASSERT_EQ(lay.Run(ar.face, U"سس", 0, TextStyle{}), 1);
    ASSERT_EQ(lay.glyphs.size(), 2u);
    const FT_UInt alone = FT_Get_Char_Index(ar.face, U'س');
    EXPECT_NE(lay.glyphs[0].index, alone);
    EXPECT_NE(lay.glyphs[1].index, alone);
    EXPECT_NE(lay.glyphs[0].index, lay.glyphs[1].index);
    EXPECT_GT(lay.glyphs[1].x, lay.glyphs[0].x);

    ASSERT_EQ(lay.Run(he.face, U"שלום", 0, TextStyle{}), 1);
    EXPECT_EQ(lay.glyphs.back().index, FT_Get_Char_Index(he.face, U'ש'));
    EXPECT_EQ(lay.glyphs.front().index, FT_Get_Char_Index(he.face, U'ם'));
    // The caret before the first letter is at the line's right end, after the last at its left.
    EXPECT_EQ(lay.carets.front(), lay.pen);
    EXPECT_EQ(lay.carets.back(), 0);
}

TEST(TextShaping, ThaiMarksStandOverTheirLetterNotBesideIt)
{
    TestFace th(NotoPath("NotoSansThai-Regular.ttf"));
    ASSERT_NE(th.face, nullptr);
    TextLayout base, marked;
    ASSERT_EQ(base.Run(th.face, U"น", 0, TextStyle{}), 1);
    ASSERT_EQ(marked.Run(th.face, U"นี่", 0, TextStyle{}), 1);
    // The marks add no width, and their ink lies within the letter's and above it.
    EXPECT_EQ(marked.pen, base.pen);
    const FT_BBox b = base.ol.CBox(), m = marked.ol.CBox();
    EXPECT_EQ(m.xMin, b.xMin);
    EXPECT_LE(m.xMax, b.xMax);
    EXPECT_GT(m.yMax, b.yMax);
}

TEST(TextShaping, SpacingWidensRightToLeftLinesBetweenTheirLetters)
{
    TestFace he(NotoPath("NotoSansHebrew-Regular.ttf"));
    ASSERT_NE(he.face, nullptr);
    const FT_Pos H = he.face->bbox.yMax - he.face->bbox.yMin;
    TextStyle st;
    st.spacing = 0.5f;
    TextLayout tight, wide;
    ASSERT_EQ(tight.Run(he.face, U"של", 0, TextStyle{}), 1);
    ASSERT_EQ(wide.Run(he.face, U"של", 0, st), 1);
    EXPECT_EQ(wide.pen, tight.pen + 2 * (H / 2));
    // The first letter, at the right, moved over by the one spacing between the two.
    EXPECT_EQ(wide.glyphs[1].x, tight.glyphs[1].x + H / 2);
    // Its caret stands half a spacing right of it, the end's half a spacing left of the last.
    EXPECT_NEAR(double(wide.carets[0]), double(wide.pen) - H * 0.25, 1);
    EXPECT_EQ(wide.carets[2], 0);
}

// Editing a Hebrew line on the canvas: the arrows move the caret the way they point, Home and
// End go to the line's two ends as seen, and Backspace takes the letter before the caret in
// typed order, the one at its right.
class TextShapingKeys : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FtLib::LoadFont(0, -1, nullptr, NotoPath("NotoSansHebrew-Regular.ttf").c_str()));
    }
    void TearDown() override { FtLib::FreeFt(); }
};

TEST_F(TextShapingKeys, KeysMoveTheCaretAsSeenInARightToLeftLine)
{
    PqText t;
    t.font = "Noto Sans Hebrew Regular";
    ASSERT_EQ(FtLib::IsFontLoaded(t.font), 1);
    t.selected = 1;
    ASSERT_EQ(t.SetChars(U"שלום"), U"שלום");
    const Mat4 id;
    auto caretX = [&] {
        t.Invalidate();
        EXPECT_EQ(t.Update(id, id, id), 0);
        return t.caret0.x;
    };
    ASSERT_EQ(t.EditKey(VKEY_HOME, 0), 0);
    EXPECT_EQ(t.caret, 0);
    const float right = caretX();
    EXPECT_GE(right, float(t.GetRect(0).right) - 2);
    float last = right;
    for (int i = 1; i <= 4; i++) {
        ASSERT_EQ(t.EditKey(VKEY_LEFT, 0), 0);
        EXPECT_EQ(t.caret, i);
        const float x = caretX();
        EXPECT_LT(x, last) << i;
        last = x;
    }
    ASSERT_EQ(t.EditKey(VKEY_LEFT, 0), 0);
    EXPECT_EQ(t.caret, 4);  // at the left end already
    ASSERT_EQ(t.EditKey(VKEY_RIGHT, 0), 0);
    EXPECT_EQ(t.caret, 3);
    ASSERT_EQ(t.EditKey(VKEY_END, 0), 0);
    EXPECT_EQ(t.caret, 4);
    ASSERT_EQ(t.EditKey(VKEY_HOME, 0), 0);
    ASSERT_EQ(t.EditKey(VKEY_LEFT, 0), 0);
    ASSERT_EQ(t.EditKey(VKEY_BACK, 0), 0);
    EXPECT_EQ(t.Chars(), U"לום");
    EXPECT_EQ(t.caret, 0);
}

} // namespace
