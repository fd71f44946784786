/*
 * Tests the font-installing dialog against a private font folder under a headless window backend.
 * SetUp starts the backend, loads the dialog's own face, fills and narrows the folder, and routes
 * message boxes and Veri reports into vectors so each test can assert that none appeared. Tests
 * open the dialog, then drive its charset and style combo boxes, its font list and its test
 * string. They check the listed families, the captions, the preview's text and rendered pixels,
 * the face FtLib holds as TMP_FONT, and the settings written on install. Subclasses override
 * AddFonts to add other scripts, damaged faces and a face whose file is removed after listing.
 */
#include "DialogShot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <filesystem>

#include "app/dialogs/InstallFonts.h"
#include "controls/PreviewLine.h"
#include "controls/UiText.h"
#include "imaging/FtLib.h"
#include "imaging/Veri.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/UiFont.h"
#include "platform/window/WindowSystem.h"
#include "support/EnvVar.h"
#include "support/FontFolder.h"
#include "support/SfntEdit.h"
#include "support/TempDir.h"

namespace {

// Fontconfig sees only a folder of the program's own fonts, so the list does not depend on
// what the machine has installed. Pacifico has no Greek letters; the others have.
class InstallFontsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The dialog's own face is found before fontconfig is narrowed to the fixture.
        ws = HeadlessBackend::Start(&hb);
        UiFont::Get(InstallFonts::MakeTemplate().font);
        AddFonts();
        // If the folder cannot be put to use, SetUp stops here and the test body does not run.
        ASSERT_TRUE(fonts_.Use());
        // Every message box is answered with IdOk without showing a window, and its text is kept
        // so tests can check what was said or that nothing was.
        SetMessagePresenter([this](const std::string& text, int) {
            messages.push_back(text);
            return IdOk;
        });
        // Each Veri report is collected the same way; the tests expect this list to stay empty.
        SetVeriPresenter([this](const std::string& r) {
            reports.push_back(r);
            return 1;
        });
    }
    // Virtual so the derived fixtures can replace the folder's contents; it runs inside SetUp
    // before the folder is used.
    virtual void AddFonts()
    {
        for (const char* f : {"OpenSans-Regular.ttf", "Pacifico-Regular.ttf", "Roboto-Regular.ttf", "Roboto-Bold.ttf"})
            fonts_.AddProgramFont(f);
        // The same family from a second file is listed once.
        fonts_.AddProgramFont("Pacifico-Regular.ttf", "PacificoCopy.ttf");
    }
    void TearDown() override
    {
        // The window system goes first, then the FreeType state. The presenters are cleared last
        // because their lambdas capture this fixture, which is destroyed after the test.
        ws.reset();
        FtLib::FreeFt();
        SetMessagePresenter(nullptr);
        SetVeriPresenter(nullptr);
    }
    std::unique_ptr<InstallFonts> Open()
    {
        auto d = std::make_unique<InstallFonts>(nullptr);
        EXPECT_TRUE(d->Create(nullptr));
        // Pumping lets the messages queued by Create run, so the list and preview are filled
        // before the test reads them.
        ws->PumpUntilIdle();
        return d;
    }
    static std::vector<std::string> Listed(const InstallFonts& d)
    {
        std::vector<std::string> out;
        const ListBox* l = d.Item<ListBox>(InstallFonts::IDC_FONTS);
        // Items are read in display order, so comparisons against a vector also check the sort
        // order.
        for (int i = 0; i < l->GetCount(); ++i) out.push_back(l->GetItemText(i));
        return out;
    }
    static void Pick(InstallFonts& d, int id, int sel) { d.Item<ComboBox>(id)->SetCurSel(sel); }
    static void Select(InstallFonts& d, const std::string& name)
    {
        ListBox* l = d.Item<ListBox>(InstallFonts::IDC_FONTS);
        // Searches the whole list (start -1) for the exact family name and selects that row.
        l->SetCurSel(l->FindStringExact(-1, name));
    }

    // Declared before settings_: members are built in declaration order, so the temporary folder
    // exists when the settings path inside it is taken.
    TempDir dir_{"quillane-install-fonts"};
    FontFolder fonts_;
    // Each test gets its own settings file in the temporary folder, so installs and stored choices
    // do not leak between tests.
    EnvVar settings_{"QUILLANE_SETTINGS_FILE", dir_.file("settings.ini")};
    HeadlessBackend* hb = nullptr;
    std::unique_ptr<WindowSystem> ws;
    std::vector<std::string> messages, reports;
};

TEST_F(InstallFontsTest, ListsEachFamilyOnceAndFiltersByCharset)
{
    auto d = Open();
    // Five files give three names: the Pacifico copy and Roboto Bold fold into their families.
    EXPECT_EQ(Listed(*d), (std::vector<std::string>{"Open Sans", "Pacifico", "Roboto"}));
    EXPECT_EQ(d->GetItemText(InstallFonts::IDC_LIST_CAPTION), "Select from installed fonts (3):");
    // With no choice made, the first family and the first charset row are shown.
    EXPECT_EQ(d->GetItemText(InstallFonts::IDC_PREVIEW_CAPTION), "Font Preview (Open Sans,ANSI)");
    EXPECT_EQ(d->Preview().GetText(), "Custom Test String");
    EXPECT_EQ(FtLib::GetFontName(FtLib::TMP_FONT), "Open Sans Regular");
    SaveWindowShot(*hb, d->Handle(), "install-fonts");

    Select(*d, "Roboto");
    Pick(*d, InstallFonts::IDC_CHARSET, 3);  // Greek
    // Pacifico is dropped because it has no Greek letters, and the caption's count follows, from 3
    // to 2.
    EXPECT_EQ(Listed(*d), (std::vector<std::string>{"Open Sans", "Roboto"}));
    EXPECT_EQ(d->GetItemText(InstallFonts::IDC_LIST_CAPTION), "Select from installed fonts (2):");
    EXPECT_EQ(d->GetItemText(InstallFonts::IDC_PREVIEW_CAPTION), "Font Preview (Roboto,Greek)") << "the choice is kept";
    // The Greek row sets the previewed face's charset to code page 1253.
    EXPECT_EQ(FtLib::fonts[FtLib::TMP_FONT].charset, 1253);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(InstallFontsTest, ChangingTheStyleKeepsTheListAndReloadsThePreview)
{
    auto d = Open();
    Select(*d, "Roboto");
    const std::vector<std::string> before = Listed(*d);
    Pick(*d, InstallFonts::IDC_STYLE, 2);  // Bold
    EXPECT_EQ(Listed(*d), before);
    // Roboto is still the third row, index 2, after the style change, because the list is not
    // rebuilt.
    EXPECT_EQ(d->Item<ListBox>(InstallFonts::IDC_FONTS)->GetCurSel(), 2);
    EXPECT_EQ(FtLib::GetFontName(FtLib::TMP_FONT), "Roboto Bold");
    d->SetItemText(InstallFonts::IDC_TEST_STRING, "Logo");
    EXPECT_EQ(d->Preview().GetText(), "Logo");
    // Editing the test string redraws the preview without loading another face.
    EXPECT_EQ(FtLib::GetFontName(FtLib::TMP_FONT), "Roboto Bold");
}

TEST_F(InstallFontsTest, InstallsOnceAndRecordsTheFontAfterTheDefaults)
{
    // Eighteen entries are recorded before the dialog opens, so the new font must take slot 18 and
    // raise the count to 19.
    Settings::WriteInt("wFonts", "num", 18);
    auto d = Open();
    Select(*d, "Pacifico");
    const int before = FtLib::n_fonts;
    d->OnInstall();
    EXPECT_EQ(FtLib::n_fonts, before + 1);
    EXPECT_EQ(Settings::GetInt("wFonts", "num", 0), 19);
    EXPECT_EQ(Settings::GetString("wFont18", "font", ""), "Pacifico");
    EXPECT_EQ(Settings::GetInt("wFont18", "style", -1), 0);
    EXPECT_EQ(Settings::GetInt("wFont18", "cs1", -1), 0);
    // The default of 0 differs from the expected -1, so this passes only if cs2 was really
    // written.
    EXPECT_EQ(Settings::GetInt("wFont18", "cs2", 0), -1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The font Pacifico Regular has been installed successfully");
    EXPECT_EQ(FtLib::GetFontName(FtLib::TMP_FONT), "Pacifico Regular") << "the preview is loaded again";

    // The repeat install in the same dialog and the one after reopening must both be refused, and
    // the count stays at 19.
    d->OnInstall();  // the same font again, also after reopening
    d.reset();
    auto again = Open();
    Select(*again, "Pacifico");
    again->OnInstall();
    EXPECT_EQ(messages, (std::vector<std::string>{messages[0], "The font is already installed: Pacifico Regular",
                                                  "The font is already installed: Pacifico Regular"}));
    EXPECT_EQ(Settings::GetInt("wFonts", "num", 0), 19);
    EXPECT_TRUE(reports.empty()) << (reports.empty() ? "" : reports[0]);
}

// Besides the program's fonts, faces of other scripts from Debian's font packages.
class InstallFontsScriptsTest : public InstallFontsTest {
protected:
    void AddFonts() override
    {
        fonts_.AddProgramFont("OpenSans-Regular.ttf");
        ASSERT_TRUE(fonts_.AddInstalledFont("Noto Sans Thai", "Thai.ttf")) << "the Debian package fonts-noto-core";
        ASSERT_TRUE(fonts_.AddInstalledFont("WenQuanYi Micro Hei", "Hei.ttc")) << "the Debian package fonts-wqy-microhei";
    }
};

// The test string as a scene text in the previewed font shows it, fitted into the preview's
// upper half as the preview fits it: what the preview must draw there.
SImage SceneTextSample(const std::string& utf8, int w, int h)
{
    SImage si;
    // The background is opaque white, which is what the preview is compared against.
    si.Create(w, h, 0xFFFFFFFF);
    UiText t(0, "", 0);
    t.SetFont(FtLib::kTmpFontName);
    std::string typed = utf8;
    t.selected = 1;  // the style dialog edits the selected text
    // The text is handed over as the address of typed, which lives until the function returns,
    // past Render.
    t.SetParam("text.utf8", reinterpret_cast<intptr_t>(&typed));
    // For the 240×120 preview this fits the text into 220×50 and centres it in the upper 240×60
    // half.
    t.FitTo(Size(w - 20, h / 2 - 10));
    t.Render(si, Rect(0, 0, w, h / 2), PQT_CENTER);
    return si;
}

TEST_F(InstallFontsScriptsTest, PreviewShowsTheTypedCharactersOfEveryScript)
{
    auto d = Open();
    const struct {
        int charset;  // the row of the charset list
        const char* font;
        const char* text;
        bool alphabet;  // the font has the Latin letters of the sample lines
    } cases[] = {
        {0, "Open Sans", "\xC3\xA5gstr\xC3\xB6m", true},                                        // ågström
        {2, "Open Sans", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", true},               // Привет
        {11, "Noto Sans Thai", "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5", false},  // สวัสดี
        {12, "WenQuanYi Micro Hei", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x96\x87\xE5\xAD\x97", true},  // 日本語の文字
    };
    for (const auto& c : cases) {
        // Each failure is labelled with the font and the charset row's name.
        SCOPED_TRACE(c.font + std::string(" ") + InstallFonts::kCharsets[c.charset].name);
        Pick(*d, InstallFonts::IDC_CHARSET, c.charset);
        Select(*d, c.font);
        d->SetItemText(InstallFonts::IDC_TEST_STRING, c.text);
        ASSERT_EQ(d->Preview().GetText(), c.text);
        ASSERT_TRUE(FtLib::IsFontLoaded(FtLib::kTmpFontName));
        SImage shown;
        d->Preview().Render(shown, 240, 120);
        const SImage want = SceneTextSample(c.text, 240, 120);
        int ink = 0, differ = 0;
        // Rows 3 to 56 and columns 3 to 236 keep a 3-pixel margin inside the 60-pixel upper half.
        for (int y = 3; y < 57; y++)
            for (int x = 3; x < 237; x++) {
                // Alpha is masked off, and ink counts the dark pixels of the expected image by
                // their low byte.
                const uint32_t a = *shown.Pixel(x, y) & 0xFFFFFF, b = *want.Pixel(x, y) & 0xFFFFFF;
                ink += (b & 0xFF) < 0x80;
                differ += a != b;
            }
        EXPECT_GT(ink, 100) << "the scene text shows the characters";
        // The preview must match the scene text pixel for pixel in that area.
        EXPECT_EQ(differ, 0);
        // A face without Latin letters shows no rows of boxes for the alphabet lines.
        int alphabetInk = 0;
        for (int y = 62; y < 117; y++)
            for (int x = 3; x < 237; x++) alphabetInk += (y < 88 || y > 92) && (*shown.Pixel(x, y) & 0xFF) < 0x80;
        // For Thai the count must stay at 100 or below; for the other fonts it must exceed 100.
        EXPECT_EQ(alphabetInk > 100, c.alphabet) << alphabetInk;
    }
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages[0]);
}

// Counts the pixels of the preview's upper half near black and near the mark colour.
struct Ink {
    int black = 0, mark = 0;
    // The left edges start far past any column, so a colour that is never found keeps 1<<30.
    int blackLeft = 1 << 30, markLeft = 1 << 30;
};

Ink InkOf(const SImage& si)
{
    Ink ink;
    // Only the upper half is scanned; for 240×120 that is rows 3 to 57 and columns 3 to 236.
    for (int y = 3; y < si.h / 2 - 2; y++)
        for (int x = 3; x < si.w - 3; x++) {
            const uint32_t p = *si.Pixel(x, y);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF;
            // Black means red and green both below 0x60. The mark means red above 0x90 with green
            // below 0x40; blue is not tested.
            if (r < 0x60 && g < 0x60) ink.black++, ink.blackLeft = std::min(ink.blackLeft, x);
            else if (r > 0x90 && g < 0x40) ink.mark++, ink.markLeft = std::min(ink.markLeft, x);
        }
    return ink;
}

// Debian's Arabic and dingbat faces beside a Latin one, a face whose outlines are damaged and
// one whose file goes away once it is listed.
class InstallFontsFacesTest : public InstallFontsTest {
protected:
    void AddFonts() override
    {
        for (const char* f : {"KacstBook", "KacstOffice"})
            ASSERT_TRUE(fonts_.AddInstalledFont(f, std::string(f) + ".ttf")) << "the Debian package fonts-kacst";
        for (const char* f : {"D050000L", "Standard Symbols PS", "Nimbus Sans"})
            ASSERT_TRUE(fonts_.AddInstalledFont(f, std::string(f) + ".otf")) << "the Debian package fonts-urw-base35";
        fonts_.AddProgramFont("OpenSans-Regular.ttf");
        // Roboto renamed and with broken outlines, so the face opens but its glyphs fail.
        WriteTestFile(fonts_.Path() + "/Worn.ttf", DamageOutlines(RenameFont(ProgramFont("Roboto-Regular.ttf"), "Worn Sans", "Regular")));
        // Vanished Sans is intact when listed; the test deletes its file later.
        WriteTestFile(fonts_.Path() + "/Vanished.ttf", RenameFont(ProgramFont("Lato-Regular.ttf"), "Vanished Sans", "Regular"));
        // The interface's label face, which writes the preview's note.
        WriteTestFile(dir_.file("label.ttf"), ProgramFont("RobotoCondensed-Regular.ttf"));
        // The label face is loaded before the dialog opens, so the dropped-font note can be drawn.
        ASSERT_TRUE(FtLib::LoadFont(0, -1, nullptr, dir_.file("label.ttf").c_str()));
    }
    // Every glyph's outline data overwritten: the font opens, its letters do not load.
    static std::string DamageOutlines(const std::string& font)
    {
        std::vector<sfnt::Table> tables = sfnt::ReadTables(font);
        for (sfnt::Table& t : tables)
            if (t.tag == "glyf") t.data.assign(t.data.size(), '\x7F');
        // The first four bytes, the sfnt version tag, are reused unchanged.
        return sfnt::WriteTables(font.substr(0, 4), tables);
    }
    static bool Has(const std::vector<std::string>& list, const std::string& name)
    {
        return std::find(list.begin(), list.end(), name) != list.end();
    }
};

TEST_F(InstallFontsFacesTest, ListsTheFacesTheEngineCanUseAndDropsAFailingOneWithANote)
{
    auto d = Open();
    std::vector<std::string> listed = Listed(*d);
    EXPECT_TRUE(Has(listed, "Nimbus Sans"));
    EXPECT_FALSE(Has(listed, "D050000L")) << "dingbats on the letters' codes";
    EXPECT_FALSE(Has(listed, "Standard Symbols PS"));
    EXPECT_FALSE(Has(listed, "KacstBook"));
    // Row 6 is Arabic: only the two Kacst faces are left.
    Pick(*d, InstallFonts::IDC_CHARSET, 6);  // Arabic
    EXPECT_EQ(Listed(*d), (std::vector<std::string>{"KacstBook", "KacstOffice"}));
    Select(*d, "KacstOffice");
    d->UpdateList(false);
    // A position of 0 from rfind means the full name starts with the family, whatever style name
    // follows.
    EXPECT_EQ(FtLib::GetFontName(FtLib::TMP_FONT).rfind("KacstOffice", 0), 0u);
    Pick(*d, InstallFonts::IDC_CHARSET, 0);

    const struct {
        const char* family;
        const char* note;
        std::function<void()> before;  // what happens to the font after it was listed
    } cases[] = {
        {"Worn Sans", "Worn Sans cannot be used: its glyphs are damaged; it is left out of the list", {}},
        {"Vanished Sans", "Vanished Sans cannot be loaded: its file cannot be read; it is left out of the list",
         [this] { std::filesystem::remove(fonts_.Path() + "/Vanished.ttf"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        // Counted before the drop, so the caption must then show one fewer.
        const size_t count = Listed(*d).size();
        ASSERT_TRUE(Has(Listed(*d), c.family));
        // Only Vanished Sans has a step: its file is deleted after listing and before selection.
        if (c.before) c.before();
        Select(*d, c.family);
        d->UpdateList(false);
        EXPECT_FALSE(Has(Listed(*d), c.family));
        EXPECT_EQ(d->GetItemText(InstallFonts::IDC_LIST_CAPTION),
                  "Select from installed fonts (" + std::to_string(count - 1) + "):");
        EXPECT_EQ(d->Preview().Note(), c.note);
        EXPECT_FALSE(FtLib::IsFontLoaded(FtLib::kTmpFontName));
        SImage noted;
        d->Preview().Render(noted, 240, 120);
        EXPECT_GT(InkOf(noted).mark, 100) << "the note is shown";
        ws->PumpUntilIdle();
        SaveWindowShot(*hb, d->Handle(), "install-fonts-dropped");
        // Typing the test text says nothing more, and there is nothing to install.
        for (const char* typed : {"H", "He", "Hel"}) d->SetItemText(InstallFonts::IDC_TEST_STRING, typed);
        // With the face dropped there is nothing to install, and no message may appear.
        d->OnInstall();
        Pick(*d, InstallFonts::IDC_CHARSET, 0);
        // Rebuilding the list for the charset does not bring the dropped family back.
        EXPECT_FALSE(Has(Listed(*d), c.family)) << "left out for as long as the dialog is open";
        Select(*d, "Open Sans");
        d->UpdateList(false);
        // Choosing a working face loads it again and clears the note.
        EXPECT_EQ(FtLib::GetFontName(FtLib::TMP_FONT), "Open Sans Regular");
        EXPECT_EQ(d->Preview().Note(), "");
    }
    EXPECT_TRUE(messages.empty()) << messages[0];
    EXPECT_TRUE(reports.empty()) << reports[0];
}

TEST_F(InstallFontsTest, PreviewShowsMixedScriptsAndMarksWhatTheCharsetCannotHold)
{
    auto d = Open();
    Select(*d, "Open Sans");
    d->UpdateList(false);
    using Run = PreviewLine::Run;
    // Latin with ü, then Greek, then Cyrillic, separated by spaces.
    const std::u32string text = U"Z\u00FCrich \u03A9\u03AD \u043F\u0440\u0438\u0432\u0435\u0442";  // Zürich Ωέ привет
    const struct {
        int charset;
        std::vector<Run> runs;
    } cases[] = {
        {0, {{U"Z\u00FCrich ", true}, {U"\u03A9\u03AD ", false}, {U"\u043F\u0440\u0438\u0432\u0435\u0442", false}}},
        {3, {{U"Z", true}, {U"\u00FC", false}, {U"rich \u03A9\u03AD ", true}, {U"\u043F\u0440\u0438\u0432\u0435\u0442", false}}},
        {2, {{U"Z", true}, {U"\u00FC", false}, {U"rich ", true}, {U"\u03A9\u03AD ", false}, {U"\u043F\u0440\u0438\u0432\u0435\u0442", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(InstallFonts::kCharsets[c.charset].name);
        Pick(*d, InstallFonts::IDC_CHARSET, c.charset);
        ASSERT_EQ(FtLib::GetFontName(FtLib::TMP_FONT), "Open Sans Regular");
        // Split divides the text into runs by whether the row's cs2 holds them; in each case a
        // space joins the run before it. For Greek, only ü falls out of the Latin run.
        EXPECT_EQ(PreviewLine::Split(text, InstallFonts::kCharsets[c.charset].cs2), c.runs);
        d->SetItemText(InstallFonts::IDC_TEST_STRING, ToUtf8(text));
        SImage shown;
        d->Preview().Render(shown, 240, 120);
        const Ink ink = InkOf(shown);
        EXPECT_GT(ink.black, 60);
        EXPECT_GT(ink.mark, 60);
        // Z is held by every row and drawn black, so black ink begins left of any mark.
        EXPECT_LT(ink.blackLeft, ink.markLeft) << "the line starts with Z, which every set holds";
        ws->PumpUntilIdle();
        if (c.charset == 0) SaveWindowShot(*hb, d->Handle(), "install-fonts-mixed");
    }
    // A text one set holds is drawn as before, unmarked.
    d->SetItemText(InstallFonts::IDC_TEST_STRING, "Logo");
    SImage plain;
    d->Preview().Render(plain, 240, 120);
    // Logo is all plain Latin, so no pixel takes the mark colour.
    EXPECT_EQ(InkOf(plain).mark, 0);
    EXPECT_TRUE(messages.empty());
}

}  // namespace
