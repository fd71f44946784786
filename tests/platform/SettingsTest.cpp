#include "platform/FileIO.h"
#include "platform/Settings.h"
#include "support/EnvVar.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Points the settings at a file of this test's own.
class SettingsTest : public testing::Test {
protected:
    void TearDown() override { SetAtomicWriteFailAfter(-1); }
    void Use(const std::string& path) { file.Set(path); }

    TempDir dir;
    EnvVar file {"QUILLANE_SETTINGS_FILE", dir.file("settings.ini")};
};

} // namespace

TEST_F(SettingsTest, MissingFileReadsDefaults)
{
    EXPECT_EQ(Settings::FilePath(), dir.file("settings.ini"));
    EXPECT_EQ(Settings::GetInt("Jpeg", "def_qual", 95), 95);
    EXPECT_EQ(Settings::GetString("wFont0", "font", "none"), "none");
}

TEST_F(SettingsTest, ValuesRoundTripThroughTheFile)
{
    const std::string values[] = {
        "", "Arial", "a=b", "line one\nline two", "cr\r\nlf", "\ttabbed ", "  spaced  ",
        "[not a section]", "; not a comment", "# neither", "back\\slash \\n \\x41", " ", "\\",
        std::string("nul\0byte", 8), "\x01\x7f\xff high bytes \xe9",
    };
    int i = 0;
    for (const std::string& v : values)
        ASSERT_NE(Settings::WriteString("Strings", "k" + std::to_string(i++), v), 0);
    ASSERT_NE(Settings::WriteString("odd]section=", "key=with;[chars]\n", "v"), 0);
    ASSERT_NE(Settings::WriteString(" [spaced] ", "#hash", "w"), 0);
    ASSERT_NE(Settings::WriteString("", " ", "empty names"), 0);
    ASSERT_NE(Settings::WriteInt("Ints", "neg", -2147483647 - 1), 0);
    ASSERT_NE(Settings::WriteInt("Ints", "pos", 2147483647), 0);

    // Read through a second file and back, so the values come from disk, not from memory.
    Use(dir.file("other.ini"));
    EXPECT_EQ(Settings::GetString("Strings", "k1", "-"), "-");
    Use(dir.file("settings.ini"));
    i = 0;
    for (const std::string& v : values)
        EXPECT_EQ(Settings::GetString("Strings", "k" + std::to_string(i++), "?"), v) << i - 1;
    EXPECT_EQ(Settings::GetString("odd]section=", "key=with;[chars]\n", "?"), "v");
    EXPECT_EQ(Settings::GetString(" [spaced] ", "#hash", "?"), "w");
    EXPECT_EQ(Settings::GetString("", " ", "?"), "empty names");
    EXPECT_EQ(Settings::GetString("", "", "?"), "?");
    EXPECT_EQ(Settings::GetInt("Ints", "neg", 0), -2147483647 - 1);
    EXPECT_EQ(Settings::GetInt("Ints", "pos", 0), 2147483647);
}

TEST_F(SettingsTest, EveryWriteReachesTheFileAtOnce)
{
    ASSERT_NE(Settings::WriteInt("StyleDlg", "Cx", 100), 0);
    ASSERT_NE(Settings::WriteInt("StyleDlg", "Cy", 200), 0);
    ASSERT_NE(Settings::WriteInt("StyleDlg", "Cx", 150), 0);  // replaces, does not repeat
    EXPECT_EQ(ReadTestFile(dir.file("settings.ini")), "[StyleDlg]\nCx=150\nCy=200\n\n");
}

TEST_F(SettingsTest, NamesIgnoreCaseAndNonNumbersReadAsTheDefault)
{
    ASSERT_NE(Settings::WriteInt("Tmp", "cat", 3), 0);
    EXPECT_EQ(Settings::GetInt("TMP", "CAT", 0), 3);
    ASSERT_NE(Settings::WriteString("tmp", "Cols", "x4"), 0);
    EXPECT_EQ(Settings::GetInt("Tmp", "cols", 4), 4);
    ASSERT_NE(Settings::WriteString("tmp", "big", "99999999999"), 0);
    EXPECT_EQ(Settings::GetInt("Tmp", "big", 7), 7);
    ASSERT_NE(Settings::WriteString("tmp", "spaced", " 12 "), 0);
    EXPECT_EQ(Settings::GetInt("Tmp", "spaced", 7), 12);
}

TEST_F(SettingsTest, ChangesMadeByAnotherWriterAreSeen)
{
    ASSERT_NE(Settings::WriteInt("Objs", "cat", 1), 0);
    EXPECT_EQ(Settings::GetInt("Objs", "cat", 0), 1);
    WriteTestFile(dir.file("settings.ini"), "[Objs]\ncat=22\n");
    EXPECT_EQ(Settings::GetInt("Objs", "cat", 0), 22);
    ASSERT_NE(Settings::WriteInt("Objs", "other", 5), 0);
    EXPECT_EQ(Settings::GetInt("Objs", "cat", 0), 22);
}

TEST_F(SettingsTest, DamagedFilesReadAsDefaultsAndKeepWhatIsIntact)
{
    std::string junk;
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 7919 + 13) & 0xff);
    struct Case { const char* what; std::string text; int expected; };
    const Case cases[] = {
        {"binary junk", junk, -1},
        {"junk then a good section", junk + "\n[s]\nk=4\n", 4},
        {"truncated last line", "[s]\nk=12", -1},
        {"truncated header", "[s\nk=3\n", -1},
        {"key before any section", "k=3\n[s]\n", -1},
        {"line without =", "[s]\nk 3\n", -1},
        {"huge line before the key", "[s]\n" + std::string(3 << 20, 'a') + "\nk=5\n", 5},
        {"empty", "", -1},
        {"windows line ends", "[s]\r\nk=6\r\n", 6},
        {"edited by hand", "; my settings\n  [ s ]  \n\tk = 7 \n", 7},
    };
    for (const Case& c : cases) {
        WriteTestFile(dir.file("settings.ini"), c.text);
        EXPECT_EQ(Settings::GetInt("s", "k", -1), c.expected) << c.what;
        EXPECT_EQ(Settings::GetString("s", "none", "d"), "d") << c.what;
    }
    // Writing into a damaged file works and keeps the readable entries.
    WriteTestFile(dir.file("settings.ini"), junk + "\n[s]\nk=4\n" + junk);
    ASSERT_NE(Settings::WriteInt("s", "j", 9), 0);
    EXPECT_EQ(Settings::GetInt("s", "k", -1), 4);
    EXPECT_EQ(Settings::GetInt("s", "j", -1), 9);
}

TEST_F(SettingsTest, SomethingOtherThanAFileReadsDefaults)
{
    ASSERT_EQ(::mkdir(dir.file("settings.ini").c_str(), 0777), 0);
    EXPECT_EQ(Settings::GetInt("s", "k", -1), -1);
    EXPECT_EQ(Settings::WriteInt("s", "k", 1), 0);
    // A pipe would never end: it must not be read at all.
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    Use(dir.file("pipe"));
    EXPECT_EQ(Settings::GetString("s", "k", "d"), "d");
}

TEST_F(SettingsTest, AFailedWriteKeepsTheOldFileAndValue)
{
    ASSERT_NE(Settings::WriteInt("Jpeg", "def_qual", 80), 0);
    const std::string before = ReadTestFile(dir.file("settings.ini"));
    SetAtomicWriteFailAfter(3);
    EXPECT_EQ(Settings::WriteInt("Jpeg", "def_qual", 60), 0);
    SetAtomicWriteFailAfter(-1);
    EXPECT_EQ(ReadTestFile(dir.file("settings.ini")), before);
    EXPECT_EQ(Settings::GetInt("Jpeg", "def_qual", 0), 80);
    // A value too long for the reader's line bound is refused rather than written unreadable.
    EXPECT_EQ(Settings::WriteString("Jpeg", "def_qual", std::string(2 << 20, '9')), 0);
    EXPECT_EQ(Settings::GetInt("Jpeg", "def_qual", 0), 80);
}

// The writer fills the file up to the reader's bound and no further: a file it would make
// longer is not written, and every value written before reads back.
TEST_F(SettingsTest, AFileAsLongAsTheReaderTakesAndNoLonger)
{
    const std::string value(size_t(Settings::kMaxLineBytes) - 16, 'v');
    int kept = 0;
    std::string before;
    for (;; ++kept) {
        const std::string key = "k" + std::to_string(kept);
        before = ReadTestFile(dir.file("settings.ini"));
        if (!Settings::WriteString("Full", key, value)) break;
        ASSERT_LE(ReadTestFile(dir.file("settings.ini")).size(), Settings::kMaxFileBytes);
    }
    ASSERT_GT(kept, 0);
    EXPECT_EQ(ReadTestFile(dir.file("settings.ini")), before);
    EXPECT_GT(before.size() + value.size(), Settings::kMaxFileBytes);
    for (int i = 0; i < kept; ++i) EXPECT_EQ(Settings::GetString("Full", "k" + std::to_string(i), ""), value) << i;
}

TEST_F(SettingsTest, ARemovedKeyLeavesNoLineAndTheOthersStay)
{
    ASSERT_NE(Settings::WriteAll({{"Recovery", "recovered-1.ql4", "/a/logo.ql4"}, {"Recovery", "k", "v"}}), 0);
    EXPECT_NE(Settings::Remove("recovery", "RECOVERED-1.ql4"), 0);
    EXPECT_EQ(Settings::GetString("Recovery", "recovered-1.ql4", "none"), "none");
    EXPECT_EQ(Settings::GetString("Recovery", "k", ""), "v");
    EXPECT_EQ(ReadTestFile(dir.file("settings.ini")).find("recovered-1"), std::string::npos);
    // Nothing to remove is no failure.
    EXPECT_NE(Settings::Remove("Recovery", "recovered-1.ql4"), 0);
    EXPECT_NE(Settings::Remove("Nowhere", "k"), 0);
}

TEST_F(SettingsTest, DefaultFileLivesUnderTheConfigFolder)
{
    file.Set(nullptr);
    const char* config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(config, nullptr);
    const std::string expected = std::string(config) + "/quillane/settings.ini";
    EXPECT_EQ(Settings::FilePath(), expected);
    ASSERT_NE(Settings::WriteString("sinf", "str", "w1920h1080"), 0);
    EXPECT_NE(ReadTestFile(expected).find("str=w1920h1080"), std::string::npos);
}

// A file of many keys and many sections (a damaged or hostile one) reads like a small one:
// names still compare without regard to case, and a repeated key or section keeps its last
// value. Reading it once costs one look-up per line; a scan per line made such files take
// minutes to open.
TEST_F(SettingsTest, LargeFilesReadEveryKeyByName)
{
    std::string text = "[Big]\n";
    for (int i = 0; i < 100000; ++i) text += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    for (int i = 0; i < 20000; ++i) text += "[S" + std::to_string(i) + "]\nv=" + std::to_string(i) + "\n";
    text += "[big]\nK7=seven\n";
    {
        FILE* f = std::fopen(dir.file("settings.ini").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    EXPECT_EQ(Settings::GetInt("Big", "k0", -1), 0);
    EXPECT_EQ(Settings::GetInt("BIG", "k99999", -1), 99999);
    EXPECT_EQ(Settings::GetString("Big", "k7", "?"), "seven");
    EXPECT_EQ(Settings::GetInt("s19999", "V", -1), 19999);
    EXPECT_EQ(Settings::GetInt("Big", "k100000", -1), -1);
    // Writing keeps every entry, in its place, and adds the new one.
    ASSERT_NE(Settings::WriteInt("big", "k5", 55), 0);
    EXPECT_EQ(Settings::GetInt("Big", "k5", -1), 55);
    EXPECT_EQ(Settings::GetInt("Big", "k6", -1), 6);
    EXPECT_EQ(Settings::GetInt("S123", "v", -1), 123);
}

// Keys written together land in the file together, or not at all.
TEST_F(SettingsTest, KeysWrittenTogetherLandTogetherOrNotAtAll)
{
    ASSERT_NE(Settings::WriteInt("wFonts", "num", 0), 0);
    ASSERT_NE(Settings::WriteAll({{"wFont0", "font", "Arial"}, {"wFont0", "style", "2"}, {"wFonts", "num", "1"}}), 0);
    EXPECT_EQ(Settings::GetString("wFont0", "font", ""), "Arial");
    EXPECT_EQ(Settings::GetInt("wFont0", "style", -1), 2);
    EXPECT_EQ(Settings::GetInt("wFonts", "num", -1), 1);
    const std::string before = ReadTestFile(dir.file("settings.ini"));
    const std::vector<Settings::Item> more{{"wFont1", "font", "Verdana"}, {"wFonts", "num", "2"}};
    SetAtomicWriteFailAfter(3);
    EXPECT_EQ(Settings::WriteAll(more), 0);
    SetAtomicWriteFailAfter(-1);
    // One value too long for the reader refuses the whole set.
    EXPECT_EQ(Settings::WriteAll({{"wFont1", "font", "Verdana"}, {"wFont1", "cs1", std::string(2 << 20, '1')}}), 0);
    EXPECT_EQ(ReadTestFile(dir.file("settings.ini")), before);
    EXPECT_EQ(Settings::GetString("wFont1", "font", "none"), "none");
    EXPECT_EQ(Settings::GetInt("wFonts", "num", -1), 1);
}
