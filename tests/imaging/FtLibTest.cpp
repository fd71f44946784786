/*
 * Tests FtLib, a process-wide table of FreeType faces filled from user fonts, a font folder, a
 * packed font library and a preview slot. SetUp points the program and settings locations at a
 * temporary folder and replaces the message box, the exit call and the system font matcher with
 * hooks. Messages are collected, an exit throws FatalExit, and only the family Installed Sans
 * resolves, to one bundled face's bytes. TearDown frees the table and clears the hooks, because
 * FtLib's state is static and would otherwise carry into the next test.
 */
#include "imaging/FtLib.h"

#include "imaging/FontLibFile.h"
#include "imaging/FontNames.h"
#include "imaging/PackedFile.h"
#include "platform/FileIO.h"
#include "platform/FontMatcher.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/Settings.h"
#include "support/EnvVar.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

// Thrown by the exit hook in place of ending the process, so a fatal path fails the test with an
// uncaught exception.
struct FatalExit {
    int status;
};

std::string SourceFont(const std::string& file)
{
    // QUILLANE_SOURCE_DIR locates the bundled fonts; without it, paths are relative to the working
    // folder.
    const char* src = std::getenv("QUILLANE_SOURCE_DIR");
    return std::string(src ? src : ".") + "/data/fonts/" + file;
}

// Two small faces of different names, and one OpenType file.
const char kRegular[] = "Poppins-Regular.ttf";   // "Poppins Regular"
const char kBlack[] = "Poppins-Black.ttf";       // "Poppins Black Regular"
const char kOpenType[] = "BebasNeue-Regular.otf"; // "Bebas Neue Regular"

// A bitmap-only face that FreeType opens happily.
const char kBitmapFont[] =
    "STARTFONT 2.1\nFONT -x-test-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE 8 75 75\n"
    "FONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 2\nFONT_ASCENT 8\nFONT_DESCENT 0\nENDPROPERTIES\n"
    "CHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\n"
    "FF\nFF\nFF\nFF\nFF\nFF\nFF\nFF\nENDCHAR\nENDFONT\n";

class FtLibTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The variables are held for the fixture's life and set before any FtLib call reads the
        // program folder or the settings file.
        programDir_ = std::make_unique<EnvVar>("QUILLANE_PROGRAM_DIR", dir_.path());
        settings_ = std::make_unique<EnvVar>("QUILLANE_SETTINGS_FILE", dir_.file("settings.ini"));
        // data holds the packed library, and fonts is the folder the start-up scans.
        std::filesystem::create_directories(dir_.file("data"));
        std::filesystem::create_directories(dir_.file("fonts"));
        SetMessagePresenter([this](const std::string& text, int) {
            messages_.push_back(text);
            // Answers OK as a dismissed box would. The tests expect messages_ to stay empty,
            // because failures come back as Outcome values.
            return IdOk;
        });
        SetExitHook([](int status) { throw FatalExit{status}; });
        SetFontMatcher([this](const FontRequest& r, MatchedFont& out) {
            requests_.push_back(r);
            // Every request is recorded, and only this family is found.
            if (r.family != "Installed Sans") return false;
            out.bytes = ReadWholeFile(SourceFont(kBlack));
            out.family = r.family;
            return true;
        });
    }

    void TearDown() override
    {
        // The table is freed first, while any shape-library hooks a test installed are still in
        // place.
        FtLib::FreeFt();
        FtLib::SetShapeLibHooks(nullptr, nullptr);
        SetFontMatcher(nullptr);
        SetExitHook(nullptr);
        SetMessagePresenter(nullptr);
    }

    std::string Copy(const char* font, const std::string& name)
    {
        // copy_file fails when the target exists, so each name can be used once per test.
        std::filesystem::copy_file(SourceFont(font), dir_.file(name));
        return dir_.file(name);
    }

    void WriteLib(const std::vector<FontLibEntry>& entries)
    {
        const std::vector<uint8_t> payload = WriteFontLib(entries);
        // The payload is packed as the FontLib kind; a pack of another kind is rejected.
        PackToFile(payload.data(), payload.size(), LibPath(), PackKinds::FontLib);
    }

    std::string LibPath() const { return dir_.file("data/stdfs.dat"); }

    // Reads the library; what it notices on the way goes to notices_. The exit hook throws,
    // so a reader that ended the process itself fails the test.
    Outcome ReadLib()
    {
        std::string progress;
        return FtLib::ReadLib(0, LibPath(), progress, {}, &notices_);
    }

    std::vector<std::string> NoticeTexts() const
    {
        std::vector<std::string> out;
        for (const Outcome& o : notices_) out.push_back(o.Text());
        return out;
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> out;
        // Reads the table directly up to n_fonts, so it never opens the library, which
        // GetFontCount and look-ups can do.
        for (int i = 0; i < FtLib::n_fonts; ++i) out.push_back(FtLib::fonts[i].name);
        return out;
    }

    TempDir dir_;
    std::unique_ptr<EnvVar> programDir_, settings_;
    std::vector<std::string> messages_;
    std::vector<Outcome> notices_;
    std::vector<FontRequest> requests_;
};

FontLibEntry Entry(const std::string& src, const char* font)
{
    return {src, ReadWholeFile(SourceFont(font))};
}

// The exact text every failure of the library must return.
const std::string kBadLib = std::string("Data file (stdfs.dat) is not valid or corrupted, please reinstall "
                                        "software from the official website ") + QUILLANE_WEB_SITE;

} // namespace

TEST_F(FtLibTest, FolderScanTakesFontFilesByNameInNameOrder)
{
    const std::string fonts = dir_.file("fonts");
    // Extensions match regardless of case, so SomeFont.TTF is taken while readme.txt is skipped.
    Copy(kRegular, "fonts/SomeFont.TTF");
    Copy(kOpenType, "fonts/font.otf");
    Copy(kRegular, "fonts/readme.txt");
    WriteTestFile(fonts + "/notes.rtf", "{\\rtf1 notes}");  // named like a font: tried, reported
    std::filesystem::create_directories(fonts + "/x.ttf");
    WriteTestFile(fonts + "/broken.ttf", "not a font");
    WriteTestFile(fonts + "/bitmap.ttf", kBitmapFont);

    std::string progress;
    // Returns 0 although three files failed, because each failure becomes a notice.
    EXPECT_EQ(FtLib::LoadUFonts(fonts, progress, {}, &notices_), 0);
    EXPECT_EQ(progress, "Loading Installed Fonts...");
    // Entries are ordered by file name ignoring case: font comes before SomeFont, though S sorts
    // before f by byte. src is the file title without its extension.
    ASSERT_EQ(FtLib::n_fonts, 2);
    EXPECT_EQ(FtLib::fonts[0].src, "font");
    EXPECT_EQ(FtLib::fonts[0].name, "Bebas Neue Regular");
    EXPECT_EQ(FtLib::fonts[1].src, "SomeFont");
    EXPECT_EQ(FtLib::fonts[1].name, "Poppins Regular");
    EXPECT_TRUE(FtLib::fonts[1].fdt.empty());  // opened from its path
    const std::string bad = "Not enough memory or the file is not valid true type font (TTF): ";
    // The bitmap-only face, the junk and the rtf each give one notice, in the same name order. The
    // folder named x.ttf gives none.
    EXPECT_EQ(NoticeTexts(), (std::vector<std::string>{bad + fonts + "/bitmap.ttf", bad + fonts + "/broken.ttf",
                                                       bad + fonts + "/notes.rtf"}));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(FtLibTest, FileTitleNeedsADotAfterTheFolder)
{
    const std::string plain = Copy(kRegular, "plainfile");
    const std::string hidden = Copy(kRegular, ".ttf");
    std::filesystem::create_directories(dir_.file("v1.0"));
    const std::string dotted = Copy(kRegular, "v1.0/font");
    // A name without an extension, a name that is only .ttf, and a dot only in the folder each
    // come back stopped, with no font and no message.
    for (const std::string& p : {plain, hidden, dotted}) EXPECT_TRUE(FtLib::LoadFont(0, -1, nullptr, p.c_str()).IsStopped()) << p;
    EXPECT_EQ(FtLib::n_fonts, 0);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(FtLibTest, LookUpIsExactAndFallsBackToEntryZero)
{
    for (auto [font, name] : {std::pair{kOpenType, "first.otf"}, {kRegular, "a.ttf"}, {kRegular, "b.ttf"}})
        ASSERT_TRUE(FtLib::LoadFont(0, -1, nullptr, Copy(font, name).c_str()));
    // A charset set by hand shows that FindFace passes out the matched entry's charset; the
    // fallback gives -1.
    FtLib::fonts[1].charset = 1250;

    FT_Face face = nullptr;
    int charset = 0;
    FtLib::FindFace("Poppins Regular", &face, &charset);
    EXPECT_EQ(face, FtLib::fonts[1].face);  // the first of two equal names
    EXPECT_EQ(charset, 1250);
    EXPECT_EQ(FtLib::FindSrcName("Poppins Regular"), "a");
    EXPECT_EQ(FtLib::IsFontLoaded("Poppins Regular"), 1);

    // Case, a trailing space, a prefix, the empty name and the preview slot's name all miss:
    // matching is exact, and TMP_FONT is not found while the preview slot is empty.
    for (const char* other : {"poppins regular", "Poppins Regular ", "Poppins", "", "TMP_FONT"}) {
        SCOPED_TRACE(other);
        FtLib::FindFace(other, &face, &charset);
        EXPECT_EQ(face, FtLib::fonts[0].face);
        EXPECT_EQ(charset, -1);
        EXPECT_EQ(FtLib::IsFontLoaded(other), 0);
        EXPECT_EQ(FtLib::FindSrcName(other), "");
    }
    EXPECT_EQ(FtLib::GetFontCount(), 3);
    EXPECT_EQ(FtLib::GetFontName(2), "Poppins Regular");
    // Index n_fonts and negative indexes give an empty name.
    EXPECT_EQ(FtLib::GetFontName(3), "");
    EXPECT_EQ(FtLib::GetFontName(-1), "");
}

TEST_F(FtLibTest, NoMoreThan500Fonts)
{
    const std::string path = Copy(kRegular, "f.ttf");
    // All kMaxFonts loads succeed and show no message.
    for (int i = 0; i < FtLib::kMaxFonts; ++i) ASSERT_TRUE(FtLib::LoadFont(0, -1, nullptr, path.c_str()));
    ASSERT_TRUE(messages_.empty());

    const char* full = "No more than 500 fonts are allowed to load";
    EXPECT_EQ(FtLib::LoadFont(0, -1, nullptr, path.c_str()).Text(), full);
    // Once the table is full, loads from a file, into the preview slot or through the matcher all
    // return the limit text without a box.
    EXPECT_EQ(FtLib::LoadFont(1, -1, nullptr, path.c_str()).Text(), full);  // the install preview too
    FontRequest installed{"Installed Sans", 400, false};
    EXPECT_EQ(FtLib::LoadFont(0, -1, &installed, nullptr).Text(), full);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(FtLib::n_fonts, FtLib::kMaxFonts);
    // Neither the slot past the last nor the preview slot gets a face.
    EXPECT_EQ(FtLib::fonts[FtLib::kMaxFonts].face, nullptr);
    EXPECT_EQ(FtLib::fonts[FtLib::TMP_FONT].face, nullptr);
}

TEST_F(FtLibTest, LibraryStopsAtTheLimitWithOneMessage)
{
    const std::string path = Copy(kRegular, "f.ttf");
    for (int i = 0; i < FtLib::kMaxFonts - 1; ++i) ASSERT_TRUE(FtLib::LoadFont(0, -1, nullptr, path.c_str()));
    // Starting one below the limit, only a fits. b and c are refused with a single notice, and
    // ReadLib still succeeds.
    WriteLib({Entry("a", kBlack), Entry("b", kBlack), Entry("c", kBlack)});
    EXPECT_TRUE(ReadLib());
    EXPECT_EQ(FtLib::n_fonts, FtLib::kMaxFonts);
    EXPECT_EQ(FtLib::fonts[FtLib::kMaxFonts - 1].src, "a");
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"No more than 500 fonts are allowed to load"});
    EXPECT_TRUE(messages_.empty());
}

TEST_F(FtLibTest, FontLibraryEntriesLoadInOrder)
{
    const struct {
        const char* what;
        std::vector<FontLibEntry> entries;
        std::vector<std::string> names;
    } cases[] = {
        {"no entries", {}, {}},
        {"one entry", {Entry("Poppins-Regular", kRegular)}, {"Poppins Regular"}},
        {"two entries", {Entry("Black", kBlack), Entry("Bebas", kOpenType)}, {"Poppins Black Regular", "Bebas Neue Regular"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case writes its own library, and FreeFt at the end of the loop empties the table
        // for the next.
        WriteLib(c.entries);
        std::string progress;
        EXPECT_TRUE(ReadLib());
        EXPECT_EQ(Names(), c.names);
        for (size_t i = 0; i < c.entries.size(); ++i) {
            EXPECT_EQ(FtLib::fonts[i].src, c.entries[i].src);
            // The face reads these bytes where the library holds them.
            EXPECT_TRUE(std::ranges::equal(FtLib::fonts[i].bytes, c.entries[i].data));
            // Library entries keep no copy in fdt and carry no charset.
            EXPECT_TRUE(FtLib::fonts[i].fdt.empty());
            EXPECT_EQ(FtLib::fonts[i].charset, -1);
        }
        FtLib::FreeFt();
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(FtLibTest, DamagedFontLibraryEndsTheProgram)
{
    const std::vector<uint8_t> good = WriteFontLib({Entry("a", kRegular), Entry("b", kBlack)});
    std::vector<uint8_t> truncated = good;
    truncated.resize(good.size() - 100);
    std::vector<uint8_t> hugeCount = good;
    hugeCount[3] = 0x7F;  // claims about two billion fonts
    std::vector<uint8_t> notAFont = WriteFontLib({Entry("a", kRegular), {"junk", std::vector<uint8_t>(500, 7)}});
    // sizeof counts the terminating NUL, hence the minus one.
    std::vector<uint8_t> bitmap = WriteFontLib({{"bitmap", std::vector<uint8_t>(kBitmapFont, kBitmapFont + sizeof kBitmapFont - 1)}});

    const struct {
        const char* what;
        std::vector<uint8_t> payload;
        bool pack;
    } cases[] = {
        {"missing file", {}, false},
        {"empty file", {}, true},
        {"truncated payload", truncated, true},
        {"count past the end", hugeCount, true},
        {"an entry that is no font", notAFont, true},
        {"a bitmap-only face", bitmap, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(LibPath());
        // The empty file is written unpacked; the missing-file case keeps the removal above.
        if (c.pack && c.payload.empty()) WriteTestFile(LibPath(), "");
        else if (c.pack) PackToFile(c.payload.data(), c.payload.size(), LibPath(), PackKinds::FontLib);
        // Every kind of damage, a missing file included, returns the same library text.
        EXPECT_EQ(ReadLib().Text(), kBadLib);
        // Ending the program is the application's to do, after it showed the message.
        EXPECT_TRUE(messages_.empty());
        FtLib::FreeFt();
    }

    // A flipped byte in the packed file, and a file of another kind.
    std::vector<uint8_t> packed = PackBuffer(good.data(), good.size(), PackKinds::FontLib);
    // One bit flipped in the middle of the packed file must be caught.
    packed[packed.size() / 2] ^= 1;
    WriteFileAtomic(LibPath(), packed);
    EXPECT_EQ(ReadLib().Text(), kBadLib);
    // A well-formed pack of the StyleLib kind is refused as well, and no font stays loaded.
    PackToFile(good.data(), good.size(), LibPath(), PackKinds::StyleLib);
    EXPECT_EQ(ReadLib().Text(), kBadLib);
    EXPECT_EQ(FtLib::n_fonts, 0);
}

TEST_F(FtLibTest, ProfileFontsMapStyleToWeightAndItalic)
{
    const struct {
        const char* font;
        int style, cs2;
    } profile[] = {
        {"Installed Sans", 0, -1}, {"Installed Sans", 1, 1251}, {"", 2, -1},
        {"Installed Sans", 2, -1}, {"Missing Family", 3, -1},   {"Installed Sans", 3, 0},
    };
    // Six profile entries in sections wFont0 to wFont5, each with a family, a style and cs2.
    Settings::WriteInt("wFonts", "num", 6);
    for (int i = 0; i < 6; ++i) {
        const std::string section = "wFont" + std::to_string(i);
        Settings::WriteString(section, "font", profile[i].font);
        Settings::WriteInt(section, "style", profile[i].style);
        Settings::WriteInt(section, "cs2", profile[i].cs2);
    }
    std::string progress;
    // LoadUFonts reads these entries and asks the matcher for each one that has a family.
    FtLib::LoadUFonts(dir_.file("fonts"), progress);

    // The entry without a name is never asked for; the missing family is skipped silently.
    const struct {
        // Style maps to weight and italic: 0 is 400 upright, 1 is 400 italic, 2 is 700 upright and
        // 3 is 700 italic.
        const char* family;
        int weight;
        bool italic;
    } expected[] = {{"Installed Sans", 400, false}, {"Installed Sans", 400, true}, {"Installed Sans", 700, false},
                    {"Missing Family", 700, true},  {"Installed Sans", 700, true}};
    ASSERT_EQ(requests_.size(), std::size(expected));
    for (size_t i = 0; i < requests_.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(requests_[i].family, expected[i].family);
        EXPECT_EQ(requests_[i].weight, expected[i].weight);
        EXPECT_EQ(requests_[i].italic, expected[i].italic);
    }
    ASSERT_EQ(FtLib::n_fonts, 4);
    // Each loaded entry's cs2 becomes its charset. The missing family takes no slot, so four fonts
    // remain.
    const int charsets[] = {-1, 1251, -1, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(FtLib::fonts[i].charset, charsets[i]);
        EXPECT_EQ(FtLib::fonts[i].src, "Installed Sans");
        EXPECT_EQ(FtLib::fonts[i].name, "Poppins Black Regular");
        // Matched fonts own their bytes in fdt, and the face reads from that copy.
        EXPECT_FALSE(FtLib::fonts[i].fdt.empty());
        EXPECT_EQ(FtLib::fonts[i].bytes.data(), FtLib::fonts[i].fdt.data());
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(FtLibTest, TemporarySlotPreviewsAndInstalls)
{
    const std::string a = Copy(kRegular, "a.ttf"), b = Copy(kBlack, "b.ttf");
    ASSERT_TRUE(FtLib::LoadFont(0, -1, nullptr, a.c_str()));
    // Nothing has been previewed yet, so the preview name is not loaded.
    EXPECT_EQ(FtLib::IsFontLoaded("TMP_FONT"), 0);

    FontRequest installed{"Installed Sans", 400, false};
    // Mode 1 loads into the preview slot, here through the matcher with a given charset.
    ASSERT_TRUE(FtLib::LoadFont(1, 874, &installed, nullptr));  // first preview: nothing to free
    ASSERT_TRUE(FtLib::LoadFont(1, -1, nullptr, b.c_str()));      // replaces the first preview
    // Previews do not count in n_fonts.
    EXPECT_EQ(FtLib::n_fonts, 1);
    EXPECT_EQ(FtLib::IsFontLoaded("TMP_FONT"), 1);
    EXPECT_EQ(FtLib::GetFontName(FtLib::TMP_FONT), "Poppins Black Regular");
    EXPECT_TRUE(FtLib::fonts[FtLib::TMP_FONT].fdt.empty());

    FT_Face preview = nullptr;
    FtLib::FindFace("TMP_FONT", &preview, nullptr);
    EXPECT_EQ(preview, FtLib::fonts[FtLib::TMP_FONT].face);

    // Installing moves the preview face into the next table slot and empties the preview slot. The
    // face is the same pointer, not reopened.
    EXPECT_TRUE(FtLib::InstallTmpFont());
    EXPECT_EQ(FtLib::n_fonts, 2);
    EXPECT_EQ(FtLib::fonts[1].face, preview);
    EXPECT_EQ(FtLib::fonts[1].src, "b");
    EXPECT_EQ(FtLib::fonts[FtLib::TMP_FONT].face, nullptr);
    EXPECT_EQ(FtLib::GetFontName(FtLib::TMP_FONT), "");
    EXPECT_EQ(FtLib::IsFontLoaded("Poppins Black Regular"), 1);

    // A failed preview after a good one leaves the slot empty, not holding a freed face.
    ASSERT_TRUE(FtLib::LoadFont(1, -1, &installed, nullptr));
    WriteTestFile(dir_.file("bad.ttf"), "nothing");
    EXPECT_EQ(FtLib::LoadFont(1, -1, nullptr, dir_.file("bad.ttf").c_str()).Text(),
              "Not enough memory or the file is not valid true type font (TTF): " + dir_.file("bad.ttf"));
    EXPECT_EQ(FtLib::IsFontLoaded("TMP_FONT"), 0);
    EXPECT_EQ(FtLib::GetFontName(FtLib::TMP_FONT), "");
    // An empty fdt shows that the matcher preview's bytes were released with its face.
    EXPECT_TRUE(FtLib::fonts[FtLib::TMP_FONT].fdt.empty());
    FtLib::FindFace("TMP_FONT", &preview, nullptr);
    // With the slot empty, TMP_FONT falls back to entry 0 like any unknown name.
    EXPECT_EQ(preview, FtLib::fonts[0].face);

    // FreeFt returns 0, empties the table and drops the FreeType library handle.
    EXPECT_EQ(FtLib::FreeFt(), 0);
    EXPECT_EQ(FtLib::n_fonts, 0);
    EXPECT_EQ(FtLib::library, nullptr);
    EXPECT_EQ(FtLib::fonts[1].face, nullptr);
}

TEST_F(FtLibTest, StartUpLoadsInstalledThenFolderThenLibrary)
{
    Settings::WriteInt("wFonts", "num", 1);
    Settings::WriteString("wFont0", "font", "Installed Sans");
    Copy(kOpenType, "fonts/Bebas.otf");
    WriteLib({Entry("Poppins-Regular", kRegular)});
    std::string shapePath;
    bool shapesFreed = false;
    // The hooks record the path the shape loader gets and whether freeing ran; the loader answers
    // 0.
    FtLib::SetShapeLibHooks([&](const std::string& p) { shapePath = p; return 0; },
                            [&] { shapesFreed = true; });
    std::vector<std::string> shown;
    std::string progress;
    // The callback records progress at each step. Two steps happen: one before the user's fonts
    // and one before the library.
    ASSERT_TRUE(FtLib::InitFt(progress, [&] { shown.push_back(progress); return 1; }));

    // The profile's installed font comes first, then the folder, then the library.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Poppins Black Regular", "Bebas Neue Regular", "Poppins Regular"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"Loading Installed Fonts...", "Loading FontLib 2..."}));
    // The shape library is looked for as out7.dat in the data folder.
    EXPECT_EQ(shapePath, dir_.file("data/out7.dat"));
    FtLib::FreeFt();
    EXPECT_TRUE(shapesFreed);
}

TEST_F(FtLibTest, StartUpWithoutAnyFontIsFatal)
{
    WriteLib({});
    std::string progress;
    // An empty library with no user fonts leaves the table empty, and InitFt answers with the
    // library text as for damage.
    EXPECT_EQ(FtLib::InitFt(progress).Text(), kBadLib);
    EXPECT_TRUE(messages_.empty());
}

// Split in two, the start-up leaves the table to the user's fonts until the library is
// needed: a look-up by name opens the library's faces after them up to the first of that
// name, every other look-up opens them all, in the order a single start-up gives.
TEST_F(FtLibTest, SplitStartUpOpensTheLibraryAtTheFirstLookUp)
{
    Settings::WriteInt("wFonts", "num", 1);
    Settings::WriteString("wFont0", "font", "Installed Sans");
    Copy(kOpenType, "fonts/Bebas.otf");
    WriteLib({Entry("Poppins-Regular", kRegular), Entry("Poppins-Black", kBlack)});
    const std::string file = Copy(kRegular, "Extra.ttf");
    // whole is what a single InitFt gives; each look-up below must leave a prefix of it or all of
    // it.
    const std::vector<std::string> whole = {"Poppins Black Regular", "Bebas Neue Regular", "Poppins Regular",
                                            "Poppins Black Regular"};
    struct LookUp {
        const char* what;
        std::function<void()> run;
        std::vector<std::string> names;  // the table after it
        // Empty means the table after FinishInitFt equals names.
        std::vector<std::string> finished = {};  // after the finish, when it differs
    };
    const std::vector<std::string> upToRegular = {whole[0], whole[1], whole[2]};
    // Counting, naming by index, FindSrcName and an unknown name open the whole library.
    // IsFontLoaded and FindFace of a library name stop at the first entry of that name. A name a
    // user font already has, or the preview slot, opens none of it. A new file load opens
    // everything first and is then appended.
    const LookUp lookUps[] = {
        {"count", [] { EXPECT_EQ(FtLib::GetFontCount(), 4); }, whole},
        {"name", [] { EXPECT_EQ(FtLib::GetFontName(2), "Poppins Regular"); }, whole},
        {"face", [] { EXPECT_EQ(FtLib::FindSrcName("Poppins Regular"), "Poppins-Regular"); }, whole},
        {"loaded", [] { EXPECT_EQ(FtLib::IsFontLoaded("Poppins Regular"), 1); }, upToRegular, whole},
        {"face of a name",
         [] {
             FT_Face face = nullptr;
             FtLib::FindFace("Poppins Regular", &face, nullptr);
             EXPECT_EQ(face, FtLib::fonts[2].face);
         },
         upToRegular, whole},
        // The user's font of the name comes first: the library stays as it is.
        {"a user's name", [] { EXPECT_EQ(FtLib::IsFontLoaded("Poppins Black Regular"), 1); },
         {whole[0], whole[1]}, whole},
        {"unknown name", [] { EXPECT_EQ(FtLib::IsFontLoaded("Nobody"), 0); }, whole},
        {"preview slot", [] { EXPECT_EQ(FtLib::IsFontLoaded("TMP_FONT"), 0); }, {whole[0], whole[1]}, whole},
        {"install", [&] { EXPECT_TRUE(FtLib::LoadFont(0, -1, nullptr, file.c_str())); },
         {whole[0], whole[1], whole[2], whole[3], "Poppins Regular"}},
    };
    for (const LookUp& l : lookUps) {
        SCOPED_TRACE(l.what);
        std::vector<std::string> shown;
        std::string progress;
        ASSERT_TRUE(FtLib::StartInitFt(progress, [&] { shown.push_back(progress); return 1; }, &notices_));
        // After the start, only the user's fonts are in the table.
        EXPECT_EQ(Names(), (std::vector<std::string>{"Poppins Black Regular", "Bebas Neue Regular"}));
        l.run();
        EXPECT_EQ(Names(), l.names);
        // The finish opens whatever the look-up left unopened and shows no progress step of its
        // own.
        EXPECT_TRUE(FtLib::FinishInitFt(progress, {}, &notices_));
        const std::vector<std::string>& finished = l.finished.empty() ? l.names : l.finished;
        EXPECT_EQ(Names(), finished);
        EXPECT_EQ(shown, std::vector<std::string>{"Loading Installed Fonts..."});
        FtLib::FreeFt();
    }
    EXPECT_TRUE(notices_.empty());
    EXPECT_TRUE(messages_.empty());
}

// A damaged library that a look-up during the first paint opens shows nothing and ends
// nothing there: with no user font to fall back on, the look-ups answer an empty table, and
// the start-up's finish fails with the message. One never needed is dropped when the table
// is freed, and a start-up after that reads it again.
TEST_F(FtLibTest, SplitStartUpKeepsADamagedLibraryForItsFinish)
{
    WriteTestFile(LibPath(), "not a font library");
    std::string progress;
    // The start does not touch the damaged library; only its finish finds the damage.
    ASSERT_TRUE(FtLib::StartInitFt(progress));
    EXPECT_EQ(FtLib::FinishInitFt(progress).Text(), kBadLib);
    FtLib::FreeFt();

    ASSERT_TRUE(FtLib::StartInitFt(progress));
    FT_Face face = reinterpret_cast<FT_Face>(&progress);  // anything but null, never read
    int charset = 0;
    FtLib::FindFace("Poppins Regular", &face, &charset);
    EXPECT_EQ(face, nullptr);
    EXPECT_EQ(charset, -1);
    EXPECT_EQ(FtLib::IsFontLoaded("Poppins Regular"), 0);
    EXPECT_EQ(FtLib::FindSrcName("Poppins Regular"), "");
    EXPECT_EQ(FtLib::GetFontCount(), 0);  // no trace report: the finish tells of it
    EXPECT_EQ(FtLib::GetFontName(0), "");
    EXPECT_EQ(FtLib::FinishInitFt(progress, {}, &notices_).Text(), kBadLib);
    // The failure is kept, so asking again without a notice list returns the same text.
    EXPECT_EQ(FtLib::FinishInitFt(progress).Text(), kBadLib);  // asked again, the same answer
    EXPECT_TRUE(notices_.empty());
    EXPECT_TRUE(messages_.empty());
    FtLib::FreeFt();

    WriteLib({Entry("Poppins-Regular", kRegular)});
    // A start freed before its finish leaves n_fonts at 0, and a later InitFt reads the library
    // anew.
    ASSERT_TRUE(FtLib::StartInitFt(progress));
    FtLib::FreeFt();
    EXPECT_EQ(FtLib::n_fonts, 0);
    ASSERT_TRUE(FtLib::InitFt(progress));
    EXPECT_EQ(Names(), std::vector<std::string>{"Poppins Regular"});
}

// A library damaged past its first faces gives those to the look-ups of the first paint,
// which unpack no further; the finish finds the damage and fails.
TEST_F(FtLibTest, SplitStartUpFindsDamageAfterTheFacesItOpened)
{
    const std::vector<uint8_t> payload =
        WriteFontLib({Entry("a", kRegular), Entry("b", kBlack), Entry("c", kOpenType), Entry("d", kOpenType)});
    const std::vector<uint8_t> packed = PackBuffer(payload.data(), payload.size(), PackKinds::FontLib);
    std::vector<uint8_t> cutPayload(payload.begin(), payload.end() - 100);
    std::vector<uint8_t> flippedEnd = packed;
    flippedEnd[packed.size() - 2] ^= 1;  // the stream's checksum
    std::vector<uint8_t> cutFile(packed.begin(), packed.end() - 50);
    const struct {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"the last font cut short", PackBuffer(cutPayload.data(), cutPayload.size(), PackKinds::FontLib)},
        {"a wrong checksum", flippedEnd},
        {"the file cut short", cutFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileAtomic(LibPath(), c.file);
        std::string progress;
        ASSERT_TRUE(FtLib::StartInitFt(progress, {}, &notices_));
        // The look-up unpacks only as far as the first Regular face, which lies before the damage
        // in all three cases.
        EXPECT_EQ(FtLib::IsFontLoaded("Poppins Regular"), 1);
        EXPECT_EQ(Names(), std::vector<std::string>{"Poppins Regular"});
        EXPECT_EQ(FtLib::FinishInitFt(progress, {}, &notices_).Text(), kBadLib);
        EXPECT_TRUE(messages_.empty());
        FtLib::FreeFt();
    }
    EXPECT_TRUE(notices_.empty());
}

// The table filling up while a look-up opens the library is said once, by the finish.
TEST_F(FtLibTest, SplitStartUpKeepsAFullTableForItsFinish)
{
    const std::string font = Copy(kRegular, "f.ttf");
    // Hard links give kMaxFonts - 1 folder fonts without copying the file, which leaves one slot
    // for the library.
    for (int i = 0; i < FtLib::kMaxFonts - 1; ++i)
        std::filesystem::create_hard_link(font, dir_.file("fonts/f" + std::to_string(1000 + i) + ".ttf"));
    WriteLib({Entry("a", kBlack), Entry("b", kBlack)});
    std::string progress;
    ASSERT_TRUE(FtLib::StartInitFt(progress, {}, &notices_));
    EXPECT_TRUE(notices_.empty());
    // GetFontCount opens the library: a fills the last slot and b is refused, yet no notice is
    // given until the finish.
    EXPECT_EQ(FtLib::GetFontCount(), FtLib::kMaxFonts);
    EXPECT_EQ(FtLib::fonts[FtLib::kMaxFonts - 1].src, "a");
    EXPECT_TRUE(notices_.empty());
    EXPECT_TRUE(FtLib::FinishInitFt(progress, {}, &notices_));
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"No more than 500 fonts are allowed to load"});
    // A second finish adds no second notice.
    EXPECT_TRUE(FtLib::FinishInitFt(progress, {}, &notices_));
    EXPECT_EQ(notices_.size(), 1u);
    EXPECT_TRUE(messages_.empty());
}

TEST(BuiltInFontLibrary, EveryNameTheProgramUsesResolves)
{
    const char* prog = std::getenv("QUILLANE_PROGRAM_DIR");
    // Needs the program folder with the real library.
    ASSERT_NE(prog, nullptr);
    std::string progress;
    ASSERT_TRUE(FtLib::ReadLib(0, std::string(prog) + "/data/stdfs.dat", progress));
    std::vector<std::string> names(std::begin(FontNames::kDefaultTextFonts), std::end(FontNames::kDefaultTextFonts));
    names.push_back(FontNames::kCaptionFont);
    // Every default text font and the caption font must be present under its exact name.
    for (const std::string& name : names) EXPECT_EQ(FtLib::IsFontLoaded(name), 1) << name;
    // Unknown names fall back to the first face, a plain sans.
    EXPECT_EQ(FtLib::GetFontName(0), "Roboto Regular");
    FtLib::FreeFt();
}
