#include "AppFixture.h"

#include "app/commands/AppMsg.h"
#include "app/main/Recovery.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/Settings.h"
#include "platform/MessageBox.h"
#include "platform/ui/FileDialog.h"
#include "scene/IRound.h"
#include "scene/PqScene.h"
#include "scene/PqShape.h"
#include "scene/StBase.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

TEST(IRoundTest, RoundsHalvesAwayFromZero)
{
    const struct {
        double x;
        int want;
    } cases[] = {{2.5, 3}, {-2.5, -3}, {0.49, 0}, {-0.49, 0}, {0.5, 1}, {-0.5, -1}, {1.4999, 1}, {-7.5, -8}, {0.0, 0}};
    for (const auto& c : cases) EXPECT_EQ(IROUND(c.x), c.want) << c.x;
}

TEST(LogoAppScaleTest, DpiAboveHundredScalesTheInterface)
{
    const struct {
        int dpi;
        float scale;
    } cases[] = {{72, 1.0f}, {96, 1.0f}, {100, 1.0f}, {101, 1.01f}, {120, 1.2f}, {144, 1.44f}, {192, 1.92f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(LogoApp::ScaleForDpi(c.dpi), c.scale) << c.dpi;
}

TEST(LogoAppScaleTest, SystemInfoNamesScreenDpiDiagonalAndNoSystemCode)
{
    ScreenInfo s;
    s.widthPx = 1920;
    s.heightPx = 1080;
    s.widthMm = 531;  // a 24-inch screen
    s.heightMm = 299;
    s.dpi = 96;
    EXPECT_EQ(LogoApp::SystemInfoText(s), "w1920h1080s96d24os0");
}

TEST(LogoAppWebTest, OnlyTheProgramsOwnKeysLeadToPagesOfTheSiteAndHelpToTheProgramFolder)
{
    const std::string site = QUILLANE_WEB_SITE;
    for (const char* key : {"home", "support", "facebook", "last", "webp"}) {
        const std::string address = LogoApp::WebPageAddress(key);
        EXPECT_EQ(address.rfind(site, 0), 0u) << key;
    }
    EXPECT_EQ(LogoApp::WebPageAddress("help"), ProgramDir() + "/help/index.html");
    for (const char* key : {"", "HOME", "home/../x", "--help", "file:///etc/passwd"})
        EXPECT_EQ(LogoApp::WebPageAddress(key), "") << key;
}

TEST_F(AppTest, StartUpRecordsScaleAndSystemInfoFromTheScreen)
{
    ScreenInfo s = hb->Screen();
    s.dpi = 120;
    hb->SetScreen(s);
    ASSERT_EQ(Start(), 1);
    EXPECT_FLOAT_EQ(UiEnv::Scale(), 1.2f);
    EXPECT_EQ(Settings::GetString("sinf", "str", ""), "w1280h800s120d16os0");
    EXPECT_TRUE(reports.empty());
}

TEST_F(AppTest, FirstStartWritesTheDefaultFontsAndASecondKeepsAnEditedList)
{
    ASSERT_EQ(Start(), 1);
    Stop();
    ASSERT_EQ(Settings::GetInt("wFonts", "num", 0), 18);
    const char* families[] = {"Arial", "Comic Sans MS", "Courier New", "Georgia", "Palatino Linotype",
                              "Tahoma", "Times New Roman", "Trebuchet MS", "Verdana"};
    for (int n = 0; n < 18; ++n) {
        const std::string section = "wFont" + std::to_string(n);
        EXPECT_EQ(Settings::GetString(section, "font", ""), families[n / 2]) << n;
        EXPECT_EQ(Settings::GetInt(section, "style", -9), n % 2 ? 2 : 0) << n;
        EXPECT_EQ(Settings::GetInt(section, "cs1", -9), 1) << n;
        EXPECT_EQ(Settings::GetInt(section, "cs2", -9), -1) << n;
    }
    // Families the system lacks are skipped without a word.
    EXPECT_TRUE(messages.empty());

    // The user removes all but one entry and renames it; the next start leaves that alone.
    Settings::WriteInt("wFonts", "num", 1);
    Settings::WriteString("wFont0", "font", "DejaVu Sans");
    ASSERT_EQ(Start(), 1);
    EXPECT_EQ(Settings::GetInt("wFonts", "num", 0), 1);
    EXPECT_EQ(Settings::GetString("wFont0", "font", ""), "DejaVu Sans");
    EXPECT_EQ(Settings::GetString("wFont1", "font", ""), "Arial");
}

TEST_F(AppTest, ADamagedSettingsFileReadsAsDefaults)
{
    static const char damaged[] = "\0\xff[wFonts\nnum=\x01\x02";
    WriteTestFile(home.file("settings.ini"), std::string(damaged, sizeof damaged - 1));
    ASSERT_EQ(Start(), 1);
    EXPECT_EQ(Settings::GetInt("wFonts", "num", 0), 18);
    EXPECT_TRUE(reports.empty());
}

TEST_F(AppTest, WebPagesOpenThroughTheDesktopAndAFailureIsReported)
{
    ASSERT_EQ(Start(), 1);
    app->OpenWebPage("home");
    app->WinHelp();
    app->OpenWebPage("unknown");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], LogoApp::WebPageAddress("home"));
    EXPECT_EQ(opened[1], LogoApp::WebPageAddress("help"));
    EXPECT_TRUE(messages.empty());
    openerWorks = false;
    app->OpenWebPage("support");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Please visit ", 0), 0u);
    EXPECT_NE(messages[0].find(" website"), std::string::npos);
}

TEST_F(AppTest, HelpOpensThePageOfTheProgramFolderAndSaysWhyWhenItCannot)
{
    ASSERT_EQ(Start(), 1);
    TempDir prog{"quillane-help-prog"};
    EnvVar progEnv{"QUILLANE_PROGRAM_DIR", prog.path()};
    const std::string page = prog.file("help/index.html");

    // A program folder without its help page: nothing is started, and the message names it.
    app->WinHelp();
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(page), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("missing"), std::string::npos) << messages[0];

    std::filesystem::create_directories(prog.file("help"));
    WriteTestFile(page, "<html></html>");
    app->WinHelp();
    EXPECT_EQ(opened, std::vector<std::string>{page});
    EXPECT_EQ(messages.size(), 1u);

    // The opener failed: the message says how (it could not be started, or it ran and the
    // page found no taker), where the page is, and shows the error icon.
    std::vector<int> icons;
    SetMessageBoxPresenter([&](const MessageRequest& q) {
        messages.push_back(q.text);
        icons.push_back(q.icon);
        return IdOk;
    });
    openerWorks = false;
    struct Case {
        OpenResult failure;
        const char* says;
    } cases[] = {
        {{OpenResult::NotStarted, ENOENT}, "xdg-open could not be started (No such file or directory)"},
        {{OpenResult::Refused, 3}, "xdg-open found no program to show it"},
        {{OpenResult::Refused, 4}, "xdg-open ran, but the program it started to show it failed"},
        {{OpenResult::Refused, -9}, "xdg-open was ended by signal 9"},
    };
    for (const Case& c : cases) {
        messages.clear();
        openerFailure = c.failure;
        app->WinHelp();
        ASSERT_EQ(messages.size(), 1u) << c.says;
        EXPECT_EQ(messages[0], "The help page could not be opened: " + std::string(c.says) +
                                   ". You can open it in your web browser: " + page);
    }
    EXPECT_EQ(icons, std::vector<int>(std::size(cases), MsgIconError));
}

class CommandLineTest : public AppTest {
protected:
    // A project with one shape, written with the document's own writer.
    std::string WriteProject()
    {
        PqScene doc;
        PqShape* s = static_cast<PqShape*>(doc.CreateObj(PQO_SHAPE));
        s->matrix = Mat4::Scale(100);
        const std::string path = home.file("logo.ql4");
        EXPECT_TRUE(doc.Write(path));
        return path;
    }
};

TEST_F(CommandLineTest, AGoodProjectIsAdoptedWithItsPathInTheTitle)
{
    const std::string path = WriteProject();
    ASSERT_EQ(Start({path}), 1);
    EXPECT_EQ(StBase::gscene->GetCount(), 1);
    EXPECT_EQ(StBase::gscene->IsModified(), 0);
    EXPECT_EQ(Main().ProjectPath(), path);
    EXPECT_EQ(Title(), "Quillane: " + path);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(CommandLineTest, ADamagedProjectIsReportedAndTheDocumentStaysNew)
{
    const std::string path = WriteProject();
    std::string bytes = ReadTestFile(path);
    bytes.resize(bytes.size() / 2);  // cut off inside the payload
    WriteTestFile(path, bytes);
    ASSERT_EQ(Start({path}), 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "File could not be opened: " + path + "\nThe file is damaged");
    EXPECT_EQ(StBase::gscene->GetCount(), 0);
    EXPECT_EQ(StBase::gscene->IsModified(), 0);
    EXPECT_EQ(Main().ProjectPath(), "");
    // The template library followed and left a new project.
    EXPECT_EQ(Title(), "Quillane: New Project");
    EXPECT_TRUE(reports.empty());
}

TEST_F(CommandLineTest, NoArgumentAndAMissingFileLeaveANewDocument)
{
    ASSERT_EQ(Start(), 1);
    EXPECT_EQ(Title(), "Quillane: New Project");
    EXPECT_TRUE(messages.empty());
    Stop();
    const std::string missing = home.file("nowhere.ql4");
    ASSERT_EQ(Start({missing}), 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "File could not be opened: " + missing + "\nThe file does not exist");
    EXPECT_EQ(Main().ProjectPath(), "");
    EXPECT_TRUE(reports.empty());
}

// Work kept when the program ended without asking: every start offers each kept copy,
// naming where it is and the project it was the work of, unless a project is named on the
// command line, which opens instead while the copies wait for a start without one. A copy
// goes when the user discards it, or opens it and saves the work.
class RecoveryTest : public CommandLineTest {
protected:
    // A modified document of one shape kept as the work of origin.
    std::string KeepCopy(const std::string& origin)
    {
        PqScene doc;
        static_cast<PqShape*>(doc.CreateObj(PQO_SHAPE))->matrix = Mat4::Scale(50);
        const std::string copy = Recovery::Keep(doc, origin);
        EXPECT_TRUE(FileExists(copy));
        return copy;
    }
    // Answers each offer of a copy with the next of `replies` (IdYes: Open, IdCancel: Later,
    // IdNo: Discard), recording every message; other messages as the fixture.
    void AnswerOffers(std::vector<int> replies)
    {
        SetMessageBoxPresenter([this, replies, n = size_t(0)](const MessageRequest& r) mutable {
            messages.push_back(r.text);
            if (r.text.find("A copy of it was kept in") == std::string::npos) return int(IdOk);
            std::string labels;
            for (const MessageButton& b : r.named) labels += (labels.empty() ? "" : " ") + b.label;
            EXPECT_EQ(labels, "Open Later Discard");
            EXPECT_EQ(NeutralAnswer(r.buttons), IdCancel) << "closing the question keeps the copy";
            return n < replies.size() ? replies[n++] : int(IdCancel);
        });
    }
    std::vector<std::string> Copies(std::vector<std::string> paths) { return paths; }
};

TEST_F(RecoveryTest, AProjectNamedOnTheCommandLineOpensAndTheCopyStaysOffered)
{
    const std::string project = WriteProject();
    const std::string copy = KeepCopy(project);
    AnswerOffers({IdYes});
    ASSERT_EQ(Start({project}), 1);
    EXPECT_TRUE(messages.empty()) << messages[0];
    EXPECT_EQ(Main().ProjectPath(), project);
    EXPECT_EQ(Title(), "Quillane: " + project);
    EXPECT_EQ(StBase::gscene->IsModified(), 0);
    EXPECT_EQ(Recovery::Pending(), Copies({copy}));
}

struct OfferCase {
    bool fromProject;  // the work belonged to a project file; else it was new work
    int reply;
    const char* title;
    bool kept;  // the copy is still there afterwards
};

class RecoveryOfferTest : public RecoveryTest, public testing::WithParamInterface<OfferCase> {};

TEST_P(RecoveryOfferTest, TheOfferNamesTheProjectAndOnlyDiscardRemovesTheCopy)
{
    const OfferCase& c = GetParam();
    const std::string project = WriteProject();
    const std::string copy = KeepCopy(c.fromProject ? project : "");
    AnswerOffers({c.reply});
    // The template library that follows a copy left unopened is closed by the fixture.
    ASSERT_EQ(Start(), 1);
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages[0].find(copy), std::string::npos) << messages[0];
    EXPECT_EQ(messages[0].find(project) != std::string::npos, c.fromProject) << messages[0];
    EXPECT_EQ(Title(), c.title);
    EXPECT_EQ(StBase::gscene->GetCount(), c.reply == IdYes ? 1 : 0);
    EXPECT_EQ(StBase::gscene->IsModified(), c.reply == IdYes ? 1 : 0) << "recovered work is still to be saved";
    EXPECT_EQ(Main().ProjectPath(), "") << "saving recovered work asks for a file";
    EXPECT_EQ(FileExists(copy), c.kept);
    EXPECT_EQ(Recovery::Pending(), c.kept ? Copies({copy}) : Copies({}));
    if (!c.kept) {
        EXPECT_EQ(Settings::GetString("Recovery", FileName(copy), "none"), "none");
    }
    EXPECT_TRUE(reports.empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, RecoveryOfferTest,
                         testing::Values(OfferCase{true, IdYes, "Quillane: logo.ql4 (recovered)", true},
                                         OfferCase{false, IdYes, "Quillane: New Project (recovered)", true},
                                         OfferCase{true, IdCancel, "Quillane: New Project", true},
                                         OfferCase{true, IdNo, "Quillane: New Project", false}));

// Saving opened work starts in its project's folder under the project's name; once the work
// is on disk the copy and what was remembered with it go.
TEST_F(RecoveryTest, SavingTheOpenedWorkStartsAtItsProjectAndEndsTheCopy)
{
    const std::string project = WriteProject();
    const std::string copy = KeepCopy(project);
    AnswerOffers({IdYes});
    ASSERT_EQ(Start(), 1);
    ASSERT_TRUE(FileExists(copy));
    FileDialogRequest asked;
    const std::string saved = home.file("saved.ql4");
    SetFileDialogPresenter([&](const FileDialogRequest& r, FileDialogResult& res) {
        asked = r;
        res.path = saved;
        res.fileName = "saved.ql4";
        res.fileTitle = "saved";
        return true;
    });
    EXPECT_EQ(Main().FileSave(), 1);
    SetFileDialogPresenter(nullptr);
    EXPECT_EQ(asked.title, "Save Project As");
    EXPECT_EQ(asked.initialDir, FolderOf(project));
    EXPECT_EQ(asked.initialName, "logo.ql4");
    EXPECT_TRUE(FileExists(saved));
    EXPECT_FALSE(FileExists(copy));
    EXPECT_EQ(Settings::GetString("Recovery", FileName(copy), "none"), "none");
    EXPECT_TRUE(Recovery::Pending().empty());
}

// Two programs ending in the same second each keep their own copy, and an older copy is
// offered as long as it is kept, not only the newest.
TEST_F(RecoveryTest, CopiesOfTheSameSecondAreAllKeptAndAllOffered)
{
    const std::string first = KeepCopy("");
    const std::string second = KeepCopy("");
    ASSERT_NE(first, second);
    AnswerOffers({IdCancel, IdCancel});
    ASSERT_EQ(Start(), 1);
    ASSERT_GE(messages.size(), 2u);
    // Newest first.
    EXPECT_NE(messages[0].find(second), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find(first), std::string::npos) << messages[1];
    EXPECT_EQ(Recovery::Pending(), Copies({second, first}));
}

// A data folder that takes no file: the copy goes to the project's folder, then the home
// folder, and the next start offers it where it is.
TEST_F(RecoveryTest, AnUnwritableDataFolderKeepsTheCopyBesideTheProject)
{
    const std::string project = WriteProject();
    // A file where the data folder would be: nothing can be made in it, not even by root.
    WriteTestFile(home.file("data"), "not a folder");
    const std::string copy = KeepCopy(project);
    EXPECT_EQ(FolderOf(copy), FolderOf(project));
    AnswerOffers({IdCancel});
    ASSERT_EQ(Start(), 1);
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages[0].find(copy), std::string::npos) << messages[0];
    EXPECT_EQ(Recovery::Pending(), Copies({copy}));
    Recovery::Discard(copy);
    EXPECT_FALSE(FileExists(copy));
    EXPECT_TRUE(Recovery::Pending().empty());
}

// A damaged data file ends start-up after its own message, with a non-zero exit and without
// the fatal-error report; a damaged style library is reported and start-up goes on.
class DamagedDataTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        namespace fs = std::filesystem;
        fs::create_directories(prog.file("data"));
        for (const char* f : {"ires.dat", "stdfs.dat", "out7.dat", "style.dat"})
            fs::copy_file(fs::path(built) / "data" / f, prog.file(std::string("data/") + f));
        // The template library that start-up opens reads its collections from here too.
        fs::copy(fs::path(built) / "tmpf", prog.file("tmpf"), fs::copy_options::recursive);
        SetExitHook([this](int status) { exits.push_back(status); });
    }
    void TearDown() override
    {
        AppTest::TearDown();
        SetExitHook(nullptr);
    }
    void Damage(const std::string& path)
    {
        std::string bytes = ReadTestFile(path);
        for (size_t i = bytes.size() / 3; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
        WriteTestFile(path, bytes);
    }

    std::string built = ProgramDir();  // the build's program folder, before progEnv moves it
    TempDir prog{"quillane-app-prog"};
    EnvVar progEnv{"QUILLANE_PROGRAM_DIR", prog.path()};
    std::vector<int> exits;
};

TEST_F(DamagedDataTest, TheIntactCopyStartsQuietly)
{
    ASSERT_EQ(Start(), 1);
    EXPECT_TRUE(exits.empty());
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(DamagedDataTest, ResourcesFontsOrShapesEndTheProgramAfterAMessage)
{
    for (const char* file : {"ires.dat", "stdfs.dat", "out7.dat"}) {
        SCOPED_TRACE(file);
        const std::string path = prog.file(std::string("data/") + file);
        const std::string good = ReadTestFile(path);
        Damage(path);
        EXPECT_EQ(Start(), 0);
        Stop();
        EXPECT_FALSE(messages.empty());
        ASSERT_FALSE(exits.empty());
        EXPECT_NE(exits[0], 0);
        EXPECT_TRUE(reports.empty());
        WriteTestFile(path, good);
        messages.clear();
        exits.clear();
        reports.clear();
    }
}

TEST_F(DamagedDataTest, ADamagedStyleLibraryIsReportedAndStartUpGoesOn)
{
    Damage(prog.file("data/style.dat"));
    ASSERT_EQ(Start(), 1);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(exits.empty());
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(Main().IsVisible());
}

TEST_F(AppTest, AnExceptionInAHandlerShowsTheFatalReportAndRetryGoesOn)
{
    ASSERT_EQ(Start(), 1);
    struct Thrower : Wnd {
        LResult WndProc(unsigned msg, WParam w, LParam l) override
        {
            if (msg == MSG_USER + 900) throw std::runtime_error("broken handler");
            return Wnd::WndProc(msg, w, l);
        }
    } thrower;
    ASSERT_TRUE(thrower.CreateChild(&Main(), Rect(0, 0, 10, 10), 77));
    thrower.PostMsg(MSG_USER + 900);
    Main().PostMsg(WMU_SCENECHANGED, 1);
    ws->PumpUntilIdle();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("broken handler"), std::string::npos);
    // Retry: the messages after it are still handled.
    EXPECT_EQ(Title(), "Quillane: New Project");
    thrower.Destroy();
}
