#include "platform/fonts/CodePageChars.h"
#include "platform/fonts/InstalledFonts.h"

#include "support/SfntEdit.h"
#include "support/FontFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Fontconfig sees only a folder of the program's own fonts and of fixtures made from them, so
// the lists do not depend on what the machine has installed.
class InstalledFontsTest : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string& fonts = fonts_.Path();
        for (const char* f : {"OpenSans-Regular.ttf", "Pacifico-Regular.ttf", "Roboto-Regular.ttf",
                              "Roboto-Bold.ttf", "BebasNeue-Regular.otf"})
            WriteTestFile(fonts + "/" + f, ProgramFont(f));
        // The same family from a second file is listed once.
        WriteTestFile(fonts + "/PacificoCopy.ttf", ProgramFont("Pacifico-Regular.ttf"));
        // Names that fontconfig's pattern syntax would split into a family and properties.
        WriteTestFile(fonts + "/Wide.ttf", RenameFont(ProgramFont("Roboto-Regular.ttf"), kWide, "Regular"));
        WriteTestFile(fonts + "/WideBold.ttf", RenameFont(ProgramFont("Roboto-Bold.ttf"), kWide, "Bold"));
        WriteTestFile(fonts + "/Logo12.ttf", RenameFont(ProgramFont("Lato-Regular.ttf"), "Logo-12", "Regular"));
        WriteTestFile(fonts + "/Logo.ttf", RenameFont(ProgramFont("Lato-Bold.ttf"), "Logo", "Regular"));
        WriteTestFile(fonts + "/Symbol.ttf",
                      MakeSymbolFont(RenameFont(ProgramFont("Lato-Regular.ttf"), "Lato Symbol", "Regular")));
        ASSERT_TRUE(fonts_.Use());
    }

    static constexpr const char* kWide = "Logo: Sans-Serif, Wide";
    FontFolder fonts_;
};

bool Has(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

std::string FileName(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

} // namespace

TEST_F(InstalledFontsTest, ListsFamiliesThatCoverTheCodePageOnceEach)
{
    const struct {
        int codePage;
        std::vector<std::string> listed, notListed;
    } cases[] = {
        // Pacifico lacks 9 of the 218 characters of 1252 (ƒ, †, Š ...): few enough to be listed.
        {-1, {"Open Sans", "Pacifico", "Roboto", "Bebas Neue", kWide, "Logo-12", "Logo"}, {"Lato Symbol"}},
        {1252, {"Open Sans", "Pacifico", "Roboto", kWide}, {"Lato Symbol", "Bebas Neue Regular"}},
        {1250, {"Open Sans", "Bebas Neue", "Logo"}, {"Pacifico"}},  // Pacifico lacks 60 of 218
        {1253, {"Open Sans", "Roboto", kWide, "Logo"}, {"Pacifico", "Bebas Neue", "Lato Symbol"}},
        {1251, {"Open Sans", "Roboto", "Logo-12"}, {"Pacifico", "Bebas Neue"}},  // Bebas: 29 of 222
        {932, {}, {"Open Sans", "Roboto", "Pacifico"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        const std::vector<std::string> list = ListFontFamilies(c.codePage);
        for (const std::string& name : c.listed) EXPECT_TRUE(Has(list, name)) << name;
        for (const std::string& name : c.notListed) EXPECT_FALSE(Has(list, name)) << name;
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
        EXPECT_EQ(std::adjacent_find(list.begin(), list.end()), list.end()) << "a family is listed twice";
    }
    EXPECT_EQ(ListFontFamilies(1252).size(), 7u);  // eleven files, seven families, no symbol font
    EXPECT_EQ(ListFontFamilies(1252, 3).size(), 3u);
}

// Faces made for one script carry none of the Latin letters; they are still that script's fonts.
TEST(InstalledFontsScripts, ScriptFacesAreListedUnderTheirOwnPagesOnly)
{
    FontFolder fonts;
    ASSERT_TRUE(fonts.AddInstalledFont("Noto Sans Thai", "Thai.ttf")) << "the Debian package fonts-noto-core";
    ASSERT_TRUE(fonts.AddInstalledFont("Noto Sans Hebrew", "Hebrew.ttf")) << "the Debian package fonts-noto-core";
    fonts.AddProgramFont("OpenSans-Regular.ttf");
    fonts.AddProgramFont("Pacifico-Regular.ttf");
    ASSERT_TRUE(fonts.Use());
    const struct {
        int codePage;
        std::vector<std::string> listed, notListed;
    } cases[] = {
        {874, {"Noto Sans Thai"}, {"Noto Sans Hebrew", "Open Sans", "Pacifico"}},
        {1255, {"Noto Sans Hebrew"}, {"Noto Sans Thai", "Pacifico"}},
        {1252, {"Open Sans", "Pacifico"}, {"Noto Sans Thai", "Noto Sans Hebrew"}},
        {1251, {"Open Sans"}, {"Noto Sans Thai", "Noto Sans Hebrew", "Pacifico"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        const std::vector<std::string> list = ListFontFamilies(c.codePage);
        for (const std::string& name : c.listed) EXPECT_TRUE(Has(list, name)) << name;
        for (const std::string& name : c.notListed) EXPECT_FALSE(Has(list, name)) << name;
    }
}

// Debian's Arabic faces have the Arabic letters but not the Persian and Urdu ones of the
// Arabic page; the dingbat and symbol faces put pictures on the Latin letters' codes.
TEST(InstalledFontsScripts, ArabicFacesAreArabicAndPictureFacesNoPagesFonts)
{
    FontFolder fonts;
    for (const char* f : {"KacstBook", "KacstArt", "KacstOffice", "KacstFarsi"})
        ASSERT_TRUE(fonts.AddInstalledFont(f, std::string(f) + ".ttf")) << f << ": the Debian package fonts-kacst";
    for (const char* f : {"D050000L", "Standard Symbols PS", "Nimbus Sans"})
        ASSERT_TRUE(fonts.AddInstalledFont(f, std::string(f) + ".otf")) << f << ": the Debian package fonts-urw-base35";
    ASSERT_TRUE(fonts.Use());
    const struct {
        int codePage;
        std::vector<std::string> listed, notListed;
    } cases[] = {
        {1256, {"KacstBook", "KacstArt", "KacstOffice", "KacstFarsi"}, {"Nimbus Sans", "D050000L"}},
        {-1, {"Nimbus Sans"}, {"D050000L", "Standard Symbols PS", "KacstBook"}},
        {1252, {"Nimbus Sans"}, {"D050000L", "Standard Symbols PS"}},
        {1253, {"Nimbus Sans"}, {"Standard Symbols PS"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        const std::vector<std::string> list = ListFontFamilies(c.codePage);
        for (const std::string& name : c.listed) EXPECT_TRUE(Has(list, name)) << name;
        for (const std::string& name : c.notListed) EXPECT_FALSE(Has(list, name)) << name;
    }
    // Found by name all the same, for a text that asks for one of them.
    FontFace face;
    EXPECT_TRUE(FindFontFace("D050000L", 400, false, face));
}

TEST_F(InstalledFontsTest, FindsTheFaceOfTheLiteralFamilyNearestTheStyle)
{
    const struct {
        const char* family;
        int weight;
        bool italic;
        const char* file;  // null: no face
    } cases[] = {
        {"Roboto", 400, false, "Roboto-Regular.ttf"},
        {"Roboto", 700, false, "Roboto-Bold.ttf"},
        {"Roboto", 700, true, "Roboto-Bold.ttf"},  // no italic face: the nearest weight
        {"Roboto", 900, false, "Roboto-Bold.ttf"},
        {"roboto", 400, false, nullptr},           // the name is exact
        {kWide, 400, false, "Wide.ttf"},
        {kWide, 700, false, "WideBold.ttf"},
        {"Logo-12", 700, false, "Logo12.ttf"},
        {"Logo", 400, false, "Logo.ttf"},
        {"Logo:", 400, false, nullptr},
        {"Lato Symbol", 400, false, nullptr},
        {"Pacifico", 400, false, "Pacifico-Regular.ttf"},  // two equal faces: the first file by name
        {"", 400, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family + std::string(" ") + std::to_string(c.weight));
        FontFace face;
        ASSERT_EQ(FindFontFace(c.family, c.weight, c.italic, face), c.file != nullptr);
        if (!c.file) continue;
        EXPECT_EQ(FileName(face.file), c.file);
        EXPECT_EQ(face.index, 0);
    }
}

TEST(CodePageChars, HoldsThePrintableCharactersOfThePage)
{
    const struct {
        int codePage;
        std::vector<char32_t> in, out;
    } cases[] = {
        {1252, {U' ', U'?', U'A', U'\u20AC', U'\u00E9', U'\u00FF'}, {U'\n', U'\u0081', U'\u03B1'}},
        {1253, {U'\u03B1', U'\u03A9', U'\u20AC'}, {U'\u00E9'}},
        {1251, {U'\u0416', U'\u0451'}, {U'\u03B1'}},
        {932, {U'\u3042', U'\u65E5', U'\uFF71'}, {U'\uE000', U'\uFFFD'}},  // user-defined area left out
        {936, {U'\u4E2D', U'\u20AC'}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        const std::vector<char32_t> chars = CodePageChars(c.codePage);
        for (char32_t ch : c.in) EXPECT_TRUE(std::binary_search(chars.begin(), chars.end(), ch)) << uint32_t(ch);
        for (char32_t ch : c.out) EXPECT_FALSE(std::binary_search(chars.begin(), chars.end(), ch)) << uint32_t(ch);
    }
    EXPECT_EQ(CodePageChars(1252).size(), 224u - 6u);  // 0x20..0xFF less DEL and five holes
    EXPECT_GT(CodePageChars(936).size(), 20000u);
}

TEST(CodePageChars, ThePagesOwnLettersLeaveOutWhatOtherPagesShare)
{
    const struct {
        int codePage;
        std::vector<char32_t> in, out;
    } cases[] = {
        {874, {U'\u0E01', U'\u0E4F'}, {U'A', U'\u00E9', U'\u20AC', U'\u2026'}},  // Thai: no Latin, no €, no …
        {1255, {U'\u05D0', U'\u05B0'}, {U'A', U'\u00D7', U'\u20AA'}},             // Hebrew: letters and points
        {1256, {U'\u0627', U'\u064B'}, {U'\u00E9', U'\u0152'}},                  // the French letters are Western
        {1256, {}, {U'\u067E', U'\u0686', U'\u06AF', U'\u06D2'}},                // Persian and Urdu letters: not Arabic's own
        {1250, {U'\u0141', U'\u0151'}, {U'\u00E9', U'z'}},
        {1252, {U'\u00E9', U'\u0160', U'\u00FF'}, {U'A', U'\u20AC', U'\u2020'}},
        {932, {U'\u3042', U'\u65E5', U'\uFF71'}, {U'A', U'\uE000'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        const std::vector<char32_t> chars = CodePageLetters(c.codePage);
        EXPECT_TRUE(std::is_sorted(chars.begin(), chars.end()));
        for (char32_t ch : c.in) EXPECT_TRUE(std::binary_search(chars.begin(), chars.end(), ch)) << uint32_t(ch);
        for (char32_t ch : c.out) EXPECT_FALSE(std::binary_search(chars.begin(), chars.end(), ch)) << uint32_t(ch);
    }
}
