#include "scene/PqText.h"

#include "TestFonts.h"
#include "imaging/FontNames.h"
#include "imaging/Veri.h"
#include "platform/Archive.h"
#include "platform/CodePage.h"
#include "platform/MemFile.h"
#include "platform/Process.h"
#include "platform/window/VirtualKey.h"
#include "scene/ObjFactory.h"
#include "scene/PqGroup.h"
#include "scene/PqOldObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr const char* kDejaVu = "DejaVu Sans Book";
constexpr const char* kPoppins = "Poppins Regular";

class PqTextTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetRandSource([] { return 0; });
        ASSERT_TRUE(FtLib::LoadFont(0, -1, nullptr, PoppinsPath().c_str()));
        ASSERT_TRUE(FtLib::LoadFont(0, -1, nullptr, DejaVuSansPath().c_str()));
        ASSERT_EQ(FtLib::IsFontLoaded(kDejaVu), 1);
        ASSERT_EQ(FtLib::IsFontLoaded(kPoppins), 1);
        SetVeriPresenter([this](const std::string& r) {
            reports.push_back(r);
            return 1;
        });
    }
    void TearDown() override
    {
        SetVeriPresenter(nullptr);
        SetRandSource(nullptr);
        FtLib::FreeFt();
    }

    // A selected text in Poppins, updated with the identity view.
    static void Make(PqText& t, const std::string& s, int align = PQT_OUTLINEBOX)
    {
        t.font = kPoppins;
        t.text = s;
        t.align = align;
        t.selected = 1;
    }
    static void Update(PqText& t)
    {
        const Mat4 id;
        t.Invalidate();
        ASSERT_EQ(t.Update(id, id, id), 0);
    }

    std::vector<std::string> reports;
};

TEST_F(PqTextTest, NewTextsTakeADefaultFontByTheRandomSource)
{
    struct Case {
        int r;
        const char* font;
    };
    const Case cases[] = {
        {0, "Roboto Regular"},
        {1927, "Roboto Regular"},  // 1927 x 17 / 32767 = 0
        {1928, "Roboto Bold"},
        {16384, "Montserrat Regular"},  // 8.5 truncated
        {32766, FontNames::kLabelFont},
        {32767, FontNames::kLabelFont},  // the one value that picks the entry past the sixteenth
    };
    for (const Case& c : cases) {
        SetRandSource([&] { return c.r; });
        PqText t;
        EXPECT_EQ(t.font, c.font) << c.r;
        EXPECT_EQ(t.type, PQO_TEXT);
        EXPECT_EQ(t.matrix.m[0][0], 50.0f);
        EXPECT_EQ(t.matrix.m[1][1], 50.0f);
    }
    std::unique_ptr<PqObj> made(NewSceneObj(PQO_TEXT));
    EXPECT_NE(dynamic_cast<PqText*>(made.get()), nullptr);
}

TEST_F(PqTextTest, TheFrameMakesTheFontHeightTheMatrixScale)
{
    PqText t;
    Make(t, "Hello", PQT_LEFT | PQT_BOTTOM);
    t.matrix = Mat4::Translate(100, 200) * Mat4::Scale(50);
    Update(t);
    ASSERT_EQ(t.empty, 0);
    // The font's box is 50 pixels high, its bottom on y 200; the caret at the pen's start.
    EXPECT_NEAR(t.caret0.x, 100, 1e-3);
    EXPECT_NEAR(t.caret0.y, 200, 1e-3);
    EXPECT_NEAR(t.caret1.x, 100, 1e-3);
    EXPECT_NEAR(t.caret1.y, 150, 1e-3);
    // The glyphs start near the pen and stand within the font's box.
    EXPECT_GE(t.obox.left, 100 * 64);
    EXPECT_LT(t.obox.left, 105 * 64);
    EXPECT_GE(t.obox.top, 150 * 64);
    EXPECT_LE(t.obox.bottom, 200 * 64);
    EXPECT_FALSE(t.rect.IsRectEmpty());

    // Right-aligned, the caret at the end stands on the frame's origin.
    t.align = PQT_RIGHT | PQT_BOTTOM;
    t.CaretToEnd();
    Update(t);
    EXPECT_NEAR(t.caret0.x, 100, 1e-3);
    EXPECT_LE(t.obox.right, 101 * 64);
}

TEST_F(PqTextTest, ATextDrawsLikeAShapeInsideItsBounds)
{
    PqText t;
    Make(t, "I", PQT_LEFT | PQT_BOTTOM);
    t.selected = 0;
    t.matrix = Mat4::Translate(10, 60) * Mat4::Scale(50);
    SImage img;
    ASSERT_TRUE(img.Create(80, 80));
    Update(t);
    ASSERT_EQ(t.Render(img, Point{0, 0}), 0);
    const Rect r = t.rect;
    int inside = 0, outside = 0;
    for (int y = 0; y < 80; y++)
        for (int x = 0; x < 80; x++) {
            const bool on = (*img.Pixel(x, y) >> 24) != 0;
            (x >= r.left && x < r.right && y >= r.top && y < r.bottom ? inside : outside) += on;
        }
    // "I" is a plain stem: it covers nearly all of its outline box, and nothing lies outside.
    const double box = double(t.obox.Width()) * t.obox.Height() / 4096.0;
    EXPECT_GT(box, 40.0);
    EXPECT_GE(inside, 0.8 * box);
    EXPECT_EQ(outside, 0);
    // The stem's middle is covered: the glyph stands on y 60 at the left of the frame.
    const int cx = (t.obox.left + t.obox.right) / 128, cy = (t.obox.top + t.obox.bottom) / 128;
    EXPECT_EQ(*img.Pixel(cx, cy) >> 24, 255u);
    EXPECT_LE(t.obox.bottom, 60 * 64 + 32);
}

// A long line crosses more edges in each row than the rasteriser holds at once; it was drawn
// without its top rows, or not at all, while the canvas showed it. Every part of the line has
// ink, and so does every row of its capitals.
TEST_F(PqTextTest, ALineOfTwoHundredCharactersIsDrawnWhole)
{
    std::string line;
    while (line.size() < 200) line += "Quillane Draws Every Letter ";
    line.resize(200);
    PqText t;
    Make(t, line, PQT_LEFT | PQT_BOTTOM);
    t.selected = 0;
    t.matrix = Mat4::Translate(10, 70) * Mat4::Scale(50);
    Update(t);
    ASSERT_EQ(t.empty, 0);
    const int w = t.rect.right + 10, h = 90;
    SImage img;
    ASSERT_TRUE(img.Create(w, h));
    ASSERT_EQ(t.Render(img, Point{0, 0}), 0);
    EXPECT_TRUE(reports.empty());
    auto inked = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                if ((*img.Pixel(x, y) >> 24) != 0) return true;
        return false;
    };
    const Rect r = t.rect;
    ASSERT_GT(r.Width(), 2500);
    for (int x = r.left; x + 100 <= r.right; x += 100)
        EXPECT_TRUE(inked(x, x + 100, r.top, r.bottom)) << "no ink in columns " << x << " to " << x + 100;
    for (int y = t.obox.top / 64 + 1; y < t.obox.bottom / 64; y++)
        EXPECT_TRUE(inked(r.left, r.right, y, y + 1)) << "row " << y << " is blank";
}

TEST_F(PqTextTest, TheCaretSitsBetweenTheGlyphsAtTheirSpacing)
{
    PqText t;
    Make(t, "HH", PQT_LEFT | PQT_BOTTOM);
    t.spacing = 0.5f;
    const int32_t ends[] = {0, 1, 2};
    float x[3];
    for (int32_t c : ends) {
        t.caret = c;
        Update(t);
        x[c] = t.caret0.x;
    }
    // At the start the caret stands on the pen whatever the spacing; between and after the
    // glyphs a quarter of the font height (12.5 pixels) before the next pen position.
    EXPECT_NEAR(x[0], 0, 1e-4);
    EXPECT_NEAR((x[2] - x[1]) - (x[1] - x[0]), 12.5, 0.05);  // within a font unit or two
    EXPECT_GT(x[1], 25.0f);
    EXPECT_EQ(t.caret, 2);
}

TEST_F(PqTextTest, BlanksAreEmptyWithACaretAndAreNotStored)
{
    PqGroup g;
    PqText* t = g.objs.push_back(std::make_unique<PqText>());
    Make(*t, "   ");
    t->CaretToEnd();
    Update(*t);
    EXPECT_EQ(t->empty, 1);
    EXPECT_TRUE(t->ol.IsEmpty());
    EXPECT_TRUE(t->rect.IsRectEmpty());
    EXPECT_NEAR(t->caret0.y - t->caret1.y, 50, 1e-3);
    EXPECT_GT(t->caret0.x, 0);  // after three blanks, right of the centred run's middle

    MemFile mf;
    Archive ar(mf, Archive::Store);
    g.Store(ar);
    EXPECT_TRUE(g.objs.empty());

    PqText none;
    Make(none, "");
    Update(none);
    EXPECT_EQ(none.empty, 1);
    EXPECT_NEAR(none.caret0.y - none.caret1.y, 50, 1e-3);
}

TEST_F(PqTextTest, AFontThatCannotSetTextLeavesTheTextEmpty)
{
    FtLib::FreeFt();  // no font at all: the fallback entry has no face
    PqText t;
    Make(t, "Hi");
    Update(t);
    EXPECT_EQ(t.empty, 1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(PqTextTest, AnUnknownFontFallsBackToTheFirst)
{
    PqText a, b;
    Make(a, "Hi");
    Make(b, "Hi");
    b.font = "No Such Face";
    Update(a);
    Update(b);
    EXPECT_EQ(b.empty, 0);
    EXPECT_EQ(a.obox, b.obox);
}

TEST_F(PqTextTest, KeysEditAtTheCaret)
{
    struct Case {
        const char* before;
        int32_t caret;
        int key, is_char;
        int result;
        const char* after;
        int32_t caretAfter;
    };
    const Case cases[] = {
        {"abc", 1, 'x', 1, 0, "axbc", 2},
        {"abc", 0, 'x', 1, 0, "xabc", 1},
        {"abc", 9, 'x', 1, 0, "abcx", 4},  // past the end: appended
        {"abc", 2, VKEY_BACK, 0, 0, "ac", 1},
        {"abc", 0, VKEY_BACK, 0, 0, "abc", 0},
        {"abc", 1, VKEY_DELETE, 0, 0, "ac", 1},
        {"abc", 3, VKEY_DELETE, 0, 0, "abc", 3},
        {"abc", 9, VKEY_BACK, 0, 0, "ab", 2},
        {"abc", 1, VKEY_END, 0, 0, "abc", 3},
        {"abc", 2, VKEY_HOME, 0, 0, "abc", 0},
        {"abc", 0, VKEY_LEFT, 0, 0, "abc", 0},
        {"abc", 2, VKEY_LEFT, 0, 0, "abc", 1},
        {"abc", 3, VKEY_RIGHT, 0, 0, "abc", 3},
        {"abc", 9, VKEY_LEFT, 0, 0, "abc", 2},
        {"abc", 1, VKEY_RIGHT, 0, 0, "abc", 2},
        {"abc", 1, VKEY_UP, 0, 1, "abc", 1},
        {"abc", 1, VKEY_RETURN, 0, 1, "abc", 1},
    };
    for (const Case& c : cases) {
        PqText t;
        t.text = c.before;
        t.caret = c.caret;
        t.cached = 1;
        EXPECT_EQ(t.EditKey(c.key, c.is_char), c.result) << c.before << " " << c.caret << " " << c.key;
        EXPECT_EQ(t.text, c.after) << c.key;
        EXPECT_EQ(t.caret, c.caretAfter) << c.key;
        // Handled keys invalidate, even when they change nothing.
        EXPECT_EQ(t.cached, c.result == 0 ? 0 : 1) << c.key;
    }
}

TEST_F(PqTextTest, TypedCharactersArriveInTheFontsCodePage)
{
    PqText t;
    t.font = kPoppins;
    t.EditChar(U'\u00e9');  // é is one byte in the "ANSI" page
    t.EditChar(U'\u20ac');  // and so is the euro sign there
    EXPECT_EQ(t.text, "\xe9\x80");
    EXPECT_EQ(t.caret, 2);
}

TEST_F(PqTextTest, ACharacterThePageLacksMovesTheTextToAPageThatHoldsEveryOne)
{
    struct Case {
        const char* font;
        std::u32string before, typed;
        std::u32string after;  // the characters then
        int page;              // the code page then
        int refused;           // typed characters refused
    };
    const Case cases[] = {
        {kDejaVu, U"", U"\u017b\u00f3\u0142\u0107", U"\u017b\u00f3\u0142\u0107", 1250, 0},           // Zolc
        {kDejaVu, U"Logo ", U"\u0416", U"Logo \u0416", 1251, 0},
        {kDejaVu, U"\u017b\u00f3\u0142\u0107 ", U"\u0416", U"\u017b\u00f3\u0142\u0107 ", 1250, 1},  // no page holds both
        {kDejaVu, U"caf", U"\u00e9\u20ac", U"caf\u00e9\u20ac", 1252, 0},
        {kPoppins, U"A", U"\u0416", U"A", 1252, 1},  // the font has no Cyrillic
    };
    for (const Case& c : cases) {
        PqText t;
        t.font = c.font;
        EXPECT_EQ(t.SetChars(c.before), c.before);
        t.CaretToEnd();
        int refused = 0;
        for (char32_t ch : c.typed) refused += t.EditChar(ch);
        EXPECT_EQ(t.Chars(), c.after) << c.font << " " << ToUtf8(c.typed);
        EXPECT_EQ(t.CodePage(), c.page) << ToUtf8(c.typed);
        EXPECT_EQ(t.text, FromUnicode(c.after, c.page)) << ToUtf8(c.typed);
        EXPECT_EQ(refused, c.refused) << ToUtf8(c.typed);
        EXPECT_EQ(t.caret, static_cast<int32_t>(t.text.size())) << ToUtf8(c.typed);
        EXPECT_EQ(t.text.find('?'), std::string::npos) << "nothing became a question mark";
    }
}

// A line of more glyphs than one outline holds is never cut where nothing says so: the field
// and paste take the longest start that fits, typing refuses the character that would not,
// and everything taken is drawn, the last glyph included.
TEST_F(PqTextTest, ALineBeyondWhatAnOutlineHoldsIsRefusedNotCutSilently)
{
    const std::u32string many(6000, U'W');
    ASSERT_FALSE(PqText::LineFits(kPoppins, many));
    PqText t;
    Make(t, "");
    const std::u32string kept = t.SetChars(many);
    ASSERT_GT(kept.size(), 100u);
    ASSERT_LT(kept.size(), many.size());
    EXPECT_EQ(t.Chars(), kept);
    EXPECT_TRUE(PqText::LineFits(kPoppins, kept));
    EXPECT_FALSE(PqText::LineFits(kPoppins, kept + U'W'));
    t.CaretToEnd();
    EXPECT_EQ(t.EditChar(U'W'), 1);
    EXPECT_EQ(t.Chars(), kept);
    // A glyph of fewer points still goes in where a W would not.
    EXPECT_EQ(t.EditChar(U'.') == 0, PqText::LineFits(kPoppins, kept + U'.'));
    // What is taken is drawn whole: the outline ends at the pen's last glyph.
    Update(t);
    TextLayout whole;
    FT_Face face = nullptr;
    FtLib::FindFace(kPoppins, &face, nullptr);
    ASSERT_EQ(whole.Run(face, t.Chars(), 0, TextStyle()), 1);
    EXPECT_FALSE(whole.Cut());
    EXPECT_TRUE(reports.empty());
}

TEST_F(PqTextTest, TheUtf8KeyConvertsThroughTheTextsPageAndLeavesOutOnlyWhatNoPageHolds)
{
    PqText t;
    Make(t, "\xe9\x80");  // é and the euro sign in the "ANSI" page
    t.font = kDejaVu;
    intptr_t v = 0;
    ASSERT_TRUE(t.GetParam("text.utf8", &v));
    EXPECT_EQ(*reinterpret_cast<const std::string*>(v), "\xc3\xa9\xe2\x82\xac");
    const struct {
        const char* utf8;
        const char* taken;  // as the key then gives it
        int page;
    } cases[] = {
        {" \xc3\xa9\xe2\x82\xac", " \xc3\xa9\xe2\x82\xac", 1252},                     // " é€"
        {"Caf\xc3\xa9 Zo\xc3\xab 50 \xe2\x82\xac", "Caf\xc3\xa9 Zo\xc3\xab 50 \xe2\x82\xac", 1252},  // "Café Zoë 50 €"
        {"\xc5\xbb\xc3\xb3\xc5\x82\xc4\x87", "\xc5\xbb\xc3\xb3\xc5\x82\xc4\x87", 1250},           // "Żółć"
        {"\xc5\xbb\xc3\xb3\xc5\x82\xc4\x87 \xd0\x96", "\xc5\xbb\xc3\xb3\xc5\x82\xc4\x87 ", 1250}, // "Żółć Ж": Ж left out
    };
    for (const auto& c : cases) {
        const std::string in = c.utf8;
        t.SetParam("text.utf8", reinterpret_cast<intptr_t>(&in));
        ASSERT_TRUE(t.GetParam("text.utf8", &v));
        EXPECT_EQ(*reinterpret_cast<const std::string*>(v), c.taken) << c.utf8;
        EXPECT_EQ(t.CodePage(), c.page) << c.utf8;
    }
}

TEST_F(PqTextTest, ATextsOwnCodePageIsStoredCopiedAndCompared)
{
    PqText a;
    Make(a, "");
    a.font = kDejaVu;
    a.EditChar(U'\u0416');
    ASSERT_EQ(a.page, 1251);
    auto stored = [](PqText& t, int32_t& version) {
        MemFile mf;
        {
            Archive ar(mf, Archive::Store);
            t.Store(ar);
        }
        mf.SeekToBegin();
        Archive ar(mf, Archive::Load);
        PqShape probe;
        probe.Load(ar);
        version = ar.ReadInt();
        mf.SeekToBegin();
        Archive again(mf, Archive::Load);
        auto back = std::make_unique<PqText>();
        back->selected = t.selected;
        EXPECT_EQ(back->Load(again), 1);
        return back;
    };
    int32_t version = 0;
    const auto b = stored(a, version);
    EXPECT_EQ(version, 2);
    EXPECT_EQ(b->Chars(), U"\u0416");
    EXPECT_EQ(b->IsEqual(&a), 1);
    PqText c;
    a.CopyTo(&c);
    EXPECT_EQ(c.Chars(), U"\u0416");
    c.page = -1;
    EXPECT_EQ(c.IsEqual(&a), 0);
    // A text on its font's page is written as older readers know it.
    stored(c, version);
    EXPECT_EQ(version, 1);
}

TEST_F(PqTextTest, EditingKeysStepOverDoubleByteCharacters)
{
    FtLib::FreeFt();
    ASSERT_TRUE(FtLib::LoadFont(0, 932, nullptr, DejaVuSansPath().c_str()));
    const std::string jp = "a\x82\xa0\x81\x81z";  // a, two double-byte characters, z
    struct Case {
        int caret, key;
        const char* after;
        int caretAfter;
    };
    const Case cases[] = {
        {3, VKEY_BACK, "a\x81\x81z", 1},
        {5, VKEY_BACK, "a\x82\xa0z", 3},
        {1, VKEY_DELETE, "a\x81\x81z", 1},
        {3, VKEY_LEFT, nullptr, 1},
        {1, VKEY_RIGHT, nullptr, 3},
        {3, VKEY_RIGHT, nullptr, 5},
        {2, VKEY_RIGHT, nullptr, 3},  // a caret inside a character moves from its start
        {4, VKEY_BACK, "a\x81\x81z", 1},
    };
    for (const Case& c : cases) {
        PqText t;
        t.font = kDejaVu;
        t.text = jp;
        t.caret = c.caret;
        EXPECT_EQ(t.EditKey(c.key, 0), 0);
        EXPECT_EQ(t.text, c.after ? c.after : jp) << c.caret << " " << c.key;
        EXPECT_EQ(t.caret, c.caretAfter) << c.caret << " " << c.key;
    }
    // Typing a double-byte character puts both bytes at the caret, in order.
    PqText t;
    t.font = kDejaVu;
    t.text = "az";
    t.caret = 1;
    t.EditChar(U'\u3042');  // hiragana a: 82 A0 in page 932
    EXPECT_EQ(t.text, "a\x82\xa0z");
    EXPECT_EQ(t.caret, 3);
}

TEST_F(PqTextTest, TextKeysAnswerOnlyWhileSelected)
{
    PqText t;
    t.text = "abc";
    t.caret = 3;
    intptr_t v = -1;
    EXPECT_FALSE(t.GetParam("text.font", &v));
    t.SetParam("text.italic", 50);
    EXPECT_EQ(t.italic, 0.0f);

    t.selected = 1;
    struct Case {
        const char* path;
        intptr_t set;
        float* field;
        float want;
    };
    const Case cases[] = {
        {"text.italic", 50, &t.italic, 0.5f},
        {"TEXT.Spacing", -20, &t.spacing, -0.2f},
        {"text.warp1", 30, &t.warp1, 0.3f},
        {"text.warp2", -100, &t.warp2, -1.0f},
        {"text.bold", 40, &t.embolden, 0.4f},
        {"styles.general.embolden", -30, &t.embolden, -0.3f},
    };
    for (const Case& c : cases) {
        t.cached = 1;
        t.SetParam(c.path, c.set);
        EXPECT_FLOAT_EQ(*c.field, c.want) << c.path;
        EXPECT_EQ(t.cached, 0) << c.path;
        ASSERT_TRUE(t.GetParam(c.path, &v)) << c.path;
        EXPECT_EQ(v, c.set) << c.path;
    }
    t.SetParam("text.warp0", 5);
    ASSERT_TRUE(t.GetParam("text.warp0", &v));
    EXPECT_EQ(v, 5);
    // Bold and the shape's spread are one field.
    ASSERT_TRUE(t.GetParam("text.bold", &v));
    EXPECT_EQ(v, -30);

    // Strings travel as addresses; setting the text puts a caret past its end back on it.
    const std::string shorter = "a", face = kDejaVu;
    t.SetParam("text.text", reinterpret_cast<intptr_t>(&shorter));
    EXPECT_EQ(t.text, "a");
    EXPECT_EQ(t.caret, 1);
    t.SetParam("text.font", reinterpret_cast<intptr_t>(&face));
    ASSERT_TRUE(t.GetParam("text.font", &v));
    EXPECT_EQ(reinterpret_cast<const std::string*>(v), &t.font);
    EXPECT_EQ(t.font, kDejaVu);
    // An unknown text key answers without writing; other domains go to the shape.
    v = 77;
    EXPECT_TRUE(t.GetParam("text.nothing", &v));
    EXPECT_EQ(v, 77);
    EXPECT_FALSE(t.GetParam("other.text", &v));
    EXPECT_TRUE(t.GetParam("styles.general.opacity", &v));
    EXPECT_EQ(v, 100);
    EXPECT_EQ(t.GetDisplayName(), "Text a");
    EXPECT_EQ(t.FindSelText(&t), &t);
    t.selected = 0;
    EXPECT_EQ(t.FindSelText(&t), nullptr);
}

TEST_F(PqTextTest, RecordRoundTripAndCopy)
{
    PqText a;
    Make(a, "Logo");
    a.font = kDejaVu;
    a.spacing = 0.25f;
    a.italic = -0.5f;
    a.warp0 = PQW_BULGE;
    a.warp1 = 0.4f;
    a.warp2 = 0.1f;
    a.embolden = 0.2f;
    a.matrix = Mat4::Translate(5, 6) * Mat4::Scale(30);

    MemFile mf;
    {
        Archive ar(mf, Archive::Store);
        ASSERT_EQ(a.Store(ar), 1);
    }
    mf.SeekToBegin();
    PqText b;
    b.selected = 1;
    {
        Archive ar(mf, Archive::Load);
        ASSERT_EQ(b.Load(ar), 1);
    }
    EXPECT_EQ(b.IsEqual(&a), 1);
    EXPECT_EQ(b.text, "Logo");
    EXPECT_EQ(b.warp0, PQW_BULGE);

    PqText c;
    a.align = PQT_LEFT;
    a.caret = 2;
    a.CopyTo(&c);
    EXPECT_EQ(c.IsEqual(&a), 1);
    EXPECT_EQ(c.align, PQT_OUTLINEBOX);  // placement bits and caret stay the copy's own
    EXPECT_EQ(c.caret, 0);
    c.font = kPoppins;
    EXPECT_EQ(c.IsEqual(&a), 0);
    c.font = kDejaVu;
    c.warp2 = 0.2f;
    EXPECT_EQ(c.IsEqual(&a), 0);
}

TEST_F(PqTextTest, LoadRefusesNewerRecordsAndTamesDamagedSettings)
{
    PqText a;
    MemFile mf;
    {
        Archive ar(mf, Archive::Store);
        a.PqShape::Store(ar);
        const float nan = std::numeric_limits<float>::quiet_NaN();
        ar << int32_t(1) << std::string("x") << std::string(kPoppins) << nan << 1e30f << -5.0f << 9.0f
           << int32_t(77);
        a.PqShape::Store(ar);
        ar << int32_t(PqText::kTextVersion + 1) << std::string("x") << std::string(kPoppins) << 0.0f << 0.0f << 0.0f
           << 0.0f << int32_t(0) << int32_t(1250);
    }
    mf.SeekToBegin();
    Archive ar(mf, Archive::Load);
    PqText b;
    ASSERT_EQ(b.Load(ar), 1);
    EXPECT_EQ(b.spacing, 0.0f);
    EXPECT_EQ(b.italic, 1.0f);
    EXPECT_EQ(b.warp1, 0.0f);
    EXPECT_EQ(b.warp2, 1.0f);
    EXPECT_EQ(b.warp0, PQW_NONE);
    PqText c;
    EXPECT_EQ(c.Load(ar), 0);
}

TEST_F(PqTextTest, LegacyRecordsBecomeTexts)
{
    struct Case {
        const char* font;
        float height, spacing;
        const char* wantFont;
        float wantSpacing;
    };
    const Case cases[] = {
        {"(win) Arial Bold", 20, 4, "Arial Bold", 0.2f},
        {"(WIN) Times", 10, -1, "Times", -0.1f},
        {"(win)", 20, 0, "", 0},
        {"Roboto Regular", 0, 5, "Roboto Regular", 0},  // no size: no spacing
        {"(wi", 8, 2, "(wi", 0.25f},
    };
    for (const Case& c : cases) {
        PqOldObj r;
        r.objtype = 0;
        r.text = "Old";
        r.font = c.font;
        r.height = c.height;
        r.spacing = c.spacing;
        r.hstretch = 1.5f;
        r.posx = 100;
        r.posy = 50;
        r.color = Vec3(80, 200, 100);
        PqText t;
        t.ImportLegacy(r);
        EXPECT_EQ(t.text, "Old");
        // The shape's part converts the styles only: the text names no object.
        EXPECT_EQ(t.grad.color, r.color);
        EXPECT_TRUE(t.objname.empty());
        EXPECT_EQ(t.font, c.wantFont) << c.font;
        EXPECT_FLOAT_EQ(t.spacing, c.wantSpacing) << c.font;
        const Vec3 o = t.matrix.Apply(Vec3(0, 0)), x = t.matrix.Apply(Vec3(1, 0)), y = t.matrix.Apply(Vec3(0, 1));
        EXPECT_FLOAT_EQ(o.x, 100);
        EXPECT_FLOAT_EQ(o.y, 50);
        EXPECT_FLOAT_EQ(x.x - o.x, c.height * 1.5f) << c.font;
        EXPECT_FLOAT_EQ(y.y - o.y, c.height) << c.font;
    }
}

} // namespace
