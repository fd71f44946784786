// A text whose line one outline cannot draw whole (from a file, a clipboard or a font of
// larger glyphs) keeps every character, and opening or pasting it says how much is drawn.
#include "LibFixture.h"
#include "TestFonts.h"

#include "platform/CodePage.h"
#include "platform/FileIO.h"
#include "scene/ClipFormat.h"
#include "scene/CutTexts.h"
#include "scene/PqScene.h"
#include "scene/PqSceneHolder.h"
#include "scene/PqText.h"
#include "scene/SceneEdit.h"

#include <string>

namespace {

constexpr const char* kDejaVu = "DejaVu Sans Book";
constexpr const char* kPoppins = "Poppins Regular";

class CutTextsTest : public ClipLibTest {
protected:
    void SetUp() override
    {
        ClipLibTest::SetUp();
        ASSERT_TRUE(FtLib::LoadFont(0, -1, nullptr, PoppinsPath().c_str()));
        ASSERT_TRUE(FtLib::LoadFont(0, -1, nullptr, DejaVuSansPath().c_str()));
    }
    void TearDown() override
    {
        FtLib::FreeFt();
        ClipLibTest::TearDown();
    }
    // A text of the characters as a file from elsewhere holds them: stored, never typed.
    static PqText* AddText(PqGroup& into, const std::string& font, const std::u32string& chars)
    {
        auto* t = static_cast<PqText*>(into.CreateObj(PQO_TEXT));
        t->font = font;
        t->text = FromUnicode(chars, t->CodePage());
        return t;
    }
    static std::u32string TextOf(const PqObj* o) { return static_cast<const PqText*>(o)->Chars(); }

    TempDir dir;
};

// The line's outline, laid out as the text draws it.
PqOutline Drawn(const std::string& font, const std::u32string& chars)
{
    FT_Face face = nullptr;
    FtLib::FindFace(font, &face, nullptr);
    TextLayout lay;
    lay.Run(face, chars, 0, TextStyle());
    return std::move(lay.ol);
}

} // namespace

// The count the notice gives is what the canvas draws: the whole line's outline is its first
// N characters' outline, and one character more would be cut. A line that fits in one font
// can be cut in another.
TEST_F(CutTextsTest, TheNoticeCountsTheCharactersDrawnInTheTextsFont)
{
    const std::u32string many(6000, U'@');
    const size_t inDejaVu = PqText::DrawnChars(kDejaVu, many), inPoppins = PqText::DrawnChars(kPoppins, many);
    ASSERT_GT(inDejaVu, 100u);
    ASSERT_LT(inDejaVu, many.size());
    ASSERT_NE(inDejaVu, inPoppins) << "the two faces' @ differ in points";
    const std::string roomy = inDejaVu > inPoppins ? kDejaVu : kPoppins, tight = inDejaVu > inPoppins ? kPoppins : kDejaVu;
    const std::u32string fits = many.substr(0, std::max(inDejaVu, inPoppins));
    const size_t n = std::min(inDejaVu, inPoppins);
    EXPECT_EQ(PqText::CutNotice(roomy, fits), "");
    EXPECT_EQ(PqText::CutNotice(tight, fits),
              "The text \"" + std::string(20, '@') + "...\" is longer than one text can draw in the font \"" + tight +
                  "\": only its first " + std::to_string(n) + " of its " + std::to_string(fits.size()) +
                  " characters are drawn. All of them are kept; move the rest into another text to draw it");
    const PqOutline whole = Drawn(tight, fits), first = Drawn(tight, fits.substr(0, n));
    EXPECT_EQ(whole.ft.n_points, first.ft.n_points);
    EXPECT_EQ(whole.ft.n_contours, first.ft.n_contours);
    EXPECT_FALSE(PqText::LineFits(tight, fits.substr(0, n + 1)));
    EXPECT_EQ(PqText::DrawnChars(tight, U"Logo"), 4u);
    EXPECT_EQ(PqText::DrawnChars(tight, U""), 0u);
}

// Opened from a project or pasted, a text drawn only in part comes whole and the done result
// says so, naming the first such text and counting the others, at any depth; a document of
// whole texts says nothing.
TEST_F(CutTextsTest, OpeningOrPastingATextDrawnOnlyInPartKeepsItWholeAndSaysSo)
{
    const std::u32string many(6000, U'W');
    const std::string first = PqText::CutNotice(kPoppins, many);
    ASSERT_NE(first, "");
    struct Case {
        const char* name;
        int cut;  // texts of the long line: one on top, the others inside a group
        std::string said;
    };
    const Case cases[] = {
        {"whole texts", 0, ""},
        {"one cut", 1, first},
        {"two cut", 2, first + ".\nOne more text is drawn only in part too"},
        {"three cut", 3, first + ".\n2 more texts are drawn only in part too"},
    };
    for (const Case& c : cases) {
        PqScene doc;
        AddText(doc, kPoppins, U"Logo");
        PqGroup* group = static_cast<PqGroup*>(doc.CreateObj(PQO_GROUP));
        AddText(*group, kDejaVu, U"Inside");
        for (int i = 0; i < c.cut; i++) AddText(i == 0 ? doc : *group, kPoppins, many);
        EXPECT_EQ(CutTextsNotice(doc), c.said) << c.name;

        const std::string path = dir.file("long.ql4");
        ASSERT_TRUE(doc.Write(path)) << c.name;
        const std::vector<uint8_t> bytes = ReadWholeFile(path);
        PqSceneHolder fresh;
        const Outcome opened = doc.ReadInto(path, fresh);
        EXPECT_TRUE(opened.ok) << c.name;
        EXPECT_EQ(opened.Text(), c.said) << c.name;
        ASSERT_EQ(fresh.GetCount(), doc.GetCount()) << c.name;
        if (c.cut > 0) {
            EXPECT_EQ(TextOf(fresh.objs[2]), many) << c.name << ": the characters are all kept";
        }
        EXPECT_EQ(ReadWholeFile(path), bytes) << c.name << ": reading changes no file";

        ASSERT_TRUE(CopyToClipboard(doc)) << c.name;
        PqScene into;
        Outcome pasted;
        {
            SceneEdit edit(into);
            pasted = PasteFromClipboard(into);
        }
        EXPECT_TRUE(pasted.ok) << c.name;
        EXPECT_EQ(pasted.Text(), c.said) << c.name;
        ASSERT_EQ(into.GetCount(), doc.GetCount()) << c.name;
        if (c.cut > 0) {
            EXPECT_EQ(TextOf(into.objs[2]), many) << c.name;
        }
    }
    EXPECT_TRUE(reports.empty());
}
