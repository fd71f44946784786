#include "DialogShot.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/InstallFonts.h"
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
        for (const char* f : {"OpenSans-Regular.ttf", "Pacifico-Regular.ttf", "Roboto-Regular.ttf", "Roboto-Bold.ttf"})
            fonts_.AddProgramFont(f);
        // The same family from a second file is listed once.
        fonts_.AddProgramFont("Pacifico-Regular.ttf", "PacificoCopy.ttf");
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

}  // namespace
