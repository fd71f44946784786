#include "DialogShot.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/InstallFonts.h"
#include "controls/UiText.h"
#include "imaging/FtLib.h"
#include "imaging/Veri.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/UiFont.h"
#include "platform/window/WindowSystem.h"
#include "support/EnvVar.h"
#include "support/FontFolder.h"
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
        ASSERT_TRUE(fonts_.Use());
        SetMessagePresenter([this](const std::string& text, int) {
            messages.push_back(text);
            return IdOk;
        });
        SetVeriPresenter([this](const std::string& r) {
            reports.push_back(r);
            return 1;
        });
    }
    virtual void AddFonts()
    {
        for (const char* f : {"OpenSans-Regular.ttf", "Pacifico-Regular.ttf", "Roboto-Regular.ttf", "Roboto-Bold.ttf"})
            fonts_.AddProgramFont(f);
        // The same family from a second file is listed once.
        fonts_.AddProgramFont("Pacifico-Regular.ttf", "PacificoCopy.ttf");
    }
    void TearDown() override
    {
        ws.reset();
        FtLib::FreeFt();
        SetMessagePresenter(nullptr);
        SetVeriPresenter(nullptr);
    }
    std::unique_ptr<InstallFonts> Open()
    {
        auto d = std::make_unique<InstallFonts>(nullptr);
        EXPECT_TRUE(d->Create(nullptr));
        ws->PumpUntilIdle();
        return d;
    }
    static std::vector<std::string> Listed(const InstallFonts& d)
    {
        std::vector<std::string> out;
        const ListBox* l = d.Item<ListBox>(InstallFonts::IDC_FONTS);
        for (int i = 0; i < l->GetCount(); ++i) out.push_back(l->GetItemText(i));
        return out;
    }
    static void Pick(InstallFonts& d, int id, int sel) { d.Item<ComboBox>(id)->SetCurSel(sel); }
    static void Select(InstallFonts& d, const std::string& name)
    {
        ListBox* l = d.Item<ListBox>(InstallFonts::IDC_FONTS);
        l->SetCurSel(l->FindStringExact(-1, name));
    }

    TempDir dir_{"quillane-install-fonts"};
    FontFolder fonts_;
    EnvVar settings_{"QUILLANE_SETTINGS_FILE", dir_.file("settings.ini")};
    HeadlessBackend* hb = nullptr;
    std::unique_ptr<WindowSystem> ws;
    std::vector<std::string> messages, reports;
};

TEST_F(InstallFontsTest, ListsEachFamilyOnceAndFiltersByCharset)
{
    auto d = Open();
    EXPECT_EQ(Listed(*d), (std::vector<std::string>{"Open Sans", "Pacifico", "Roboto"}));
    EXPECT_EQ(d->GetItemText(InstallFonts::IDC_LIST_CAPTION), "Select from installed fonts (3):");
    EXPECT_EQ(d->GetItemText(InstallFonts::IDC_PREVIEW_CAPTION), "Font Preview (Open Sans,ANSI)");
    EXPECT_EQ(d->Preview().GetText(), "Custom Test String");
    EXPECT_EQ(FtLib::GetFontName(FtLib::TMP_FONT), "Open Sans Regular");
    SaveWindowShot(*hb, d->Handle(), "install-fonts");

    Select(*d, "Roboto");
    Pick(*d, InstallFonts::IDC_CHARSET, 3);  // Greek
    EXPECT_EQ(Listed(*d), (std::vector<std::string>{"Open Sans", "Roboto"}));
    EXPECT_EQ(d->GetItemText(InstallFonts::IDC_LIST_CAPTION), "Select from installed fonts (2):");
    EXPECT_EQ(d->GetItemText(InstallFonts::IDC_PREVIEW_CAPTION), "Font Preview (Roboto,Greek)") << "the choice is kept";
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
    EXPECT_EQ(d->Item<ListBox>(InstallFonts::IDC_FONTS)->GetCurSel(), 2);
    EXPECT_EQ(FtLib::GetFontName(FtLib::TMP_FONT), "Roboto Bold");
    d->SetItemText(InstallFonts::IDC_TEST_STRING, "Logo");
    EXPECT_EQ(d->Preview().GetText(), "Logo");
    EXPECT_EQ(FtLib::GetFontName(FtLib::TMP_FONT), "Roboto Bold");
}

TEST_F(InstallFontsTest, InstallsOnceAndRecordsTheFontAfterTheDefaults)
{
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
    EXPECT_EQ(Settings::GetInt("wFont18", "cs2", 0), -1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The font Pacifico Regular has been installed successfully");
    EXPECT_EQ(FtLib::GetFontName(FtLib::TMP_FONT), "Pacifico Regular") << "the preview is loaded again";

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
    si.Create(w, h, 0xFFFFFFFF);
    UiText t(0, "", 0);
    t.SetFont(FtLib::kTmpFontName);
    std::string typed = utf8;
    t.selected = 1;  // the style dialog edits the selected text
    t.SetParam("text.utf8", reinterpret_cast<intptr_t>(&typed));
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
        for (int y = 3; y < 57; y++)
            for (int x = 3; x < 237; x++) {
                const uint32_t a = *shown.Pixel(x, y) & 0xFFFFFF, b = *want.Pixel(x, y) & 0xFFFFFF;
                ink += (b & 0xFF) < 0x80;
                differ += a != b;
            }
        EXPECT_GT(ink, 100) << "the scene text shows the characters";
        EXPECT_EQ(differ, 0);
        // A face without Latin letters shows no rows of boxes for the alphabet lines.
        int alphabetInk = 0;
        for (int y = 62; y < 117; y++)
            for (int x = 3; x < 237; x++) alphabetInk += (y < 88 || y > 92) && (*shown.Pixel(x, y) & 0xFF) < 0x80;
        EXPECT_EQ(alphabetInk > 100, c.alphabet) << alphabetInk;
    }
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages[0]);
}

}  // namespace
