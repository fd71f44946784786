#include "app/main/LogoApp.h"

#include "app/commands/Commands.h"
#include "app/dialogs/PrintDlg2.h"
#include "app/dialogs/ShowOutcome.h"
#include "app/main/Recovery.h"
#include "controls/UiEnv.h"
#include "imaging/FtLib.h"
#include "imaging/SImage.h"
#include "imaging/Veri.h"
#include "platform/Archive.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/window/WindowSystem.h"
#include "scene/PqScene.h"
#include "scene/PqStyleLib.h"
#include "scene/ShapeLib.h"
#include "scene/StBase.h"

#include <ctime>

LogoApp* LogoApp::app_ = nullptr;

namespace {

// Set when the shape library could not be read: its message was shown and the process ends.
bool g_shapeLibFailed = false;

// Shows what the font table noticed on its way, then its failure, after which the program
// ends: it cannot run without its font library. False after a failure.
bool ShowFontOutcome(const std::vector<Outcome>& notices, const Outcome& fonts)
{
    for (const Outcome& n : notices) ShowOutcome(n);
    if (ShowOutcome(fonts)) return true;
    ExitNow(1);
    return false;
}

// The shape library is read by the font table's start-up. A damaged one is reported here; the
// program ends after that message instead of showing a trace of it.
void InstallShapeLibLoader()
{
    g_shapeLibFailed = false;
    FtLib::SetShapeLibHooks(
        [](const std::string& path) {
            if (ShowOutcome(StBase::slib.Read(path))) return 0;
            g_shapeLibFailed = true;
            ExitNow(1);
            return 0;
        },
        [] { StBase::slib.DeleteAll(); });
}

}  // namespace

LogoApp::LogoApp() : opener_(OpenUrl)
{
    app_ = this;
    StBase::gscene = new PqScene();
    ClearPrintSetup();
}

LogoApp::~LogoApp()
{
    SetLastChanceHook(nullptr);
    mwnd.Destroy();
    UiEnv::SetRes(nullptr);
    UiEnv::SetMainWnd(nullptr);
    delete StBase::gscene;
    StBase::gscene = nullptr;
    if (app_ == this) app_ = nullptr;
}

int LogoApp::InitInstance(const std::vector<std::string>& args)
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    SeedRand(static_cast<unsigned>(std::time(nullptr)));
    WindowSystem* ws = WindowSystem::Get();
    // An exception that escapes a handler shows the fatal-error report: Retry goes on with
    // the next message, Cancel ends the program there.
    ws->SetFaultHandler([](const std::string& description) {
        VeriFail(0, description.c_str());
        return FAULT_RETRY;
    });
    // Whatever ends the program without asking keeps the unsaved work first.
    SetLastChanceHook([this] {
        if (StBase::gscene) Recovery::Keep(*StBase::gscene, mwnd.ProjectPath());
    });
    WriteSystemInfo(ws->Screen());
    WriteDefaultFonts();
    if (!LoadData()) return 0;
    mwnd.SetWindowIcon(resman);
    ws->SetMainWindow(mwnd.Handle());
    mwnd.ShowMaximized();
    // The window is on the screen before the floating panels are made: they are windows of
    // their own, and no input is handled before they are there.
    mwnd.UpdateNow();
    // The shapes and the fonts the first frame did not need; the panels list them. A damaged
    // shape library has been reported and ends the program.
    {
        std::string str;
        VeriScope scope("FtLib::InitFt(&mwnd,str)", __FILE__, __LINE__);
        std::vector<Outcome> notices;
        const Outcome fonts = FtLib::FinishInitFt(str, {}, &notices);
        if (g_shapeLibFailed || !ShowFontOutcome(notices, fonts)) return 0;
    }
    VERI_T("CreateTools()", mwnd.CreateTools());
    // A file named on the command line is what the user asked for; a copy waiting for an
    // answer stays offered for a start without one.
    const bool named = !args.empty() && !args[0].empty();
    if (named || !OpenRecovered()) OpenCommandLine(args);
    return 1;
}

// Resources, main window, the user's fonts and the styles; the shapes and the font library
// are read once the main window is up. A damaged resource file ends the program after its
// message (a damaged shape or font library does once the main window is up); a damaged style
// library is reported and the program goes on with what was read.
int LogoApp::LoadData()
{
    // The program cannot run without its pictures.
    if (!ShowOutcome(resman.Load())) {
        ExitNow(ResManager::kDamagedExitStatus);
        return 0;
    }
    UiEnv::SetRes(&resman);
    VERI(mwnd.Create(CURSOR_ARROW));
    UiEnv::SetMainWnd(&mwnd);
    InstallShapeLibLoader();
    std::string str;
    {
        // Fonts that could not be taken are told of one by one. The first paint unpacks the
        // font library as far as the faces it shows (the rulers' labels); InitInstance
        // finishes it.
        VeriScope scope("FtLib::InitFt(&mwnd,str)", __FILE__, __LINE__);
        std::vector<Outcome> notices;
        const Outcome fonts = FtLib::StartInitFt(str, {}, &notices);
        if (!ShowFontOutcome(notices, fonts)) return 0;
    }
    ShowOutcome(StBase::stlib.LoadLib());
    return 1;
}

// A project named on the command line becomes the document only when it reads: a file that
// fails (reported here) leaves the new, empty document, as if none had been named.
void LogoApp::OpenCommandLine(const std::vector<std::string>& args)
{
    PqSceneHolder fresh;
    if (!args.empty() && !args[0].empty() && ShowOutcome(StBase::gscene->ReadInto(args[0], fresh, &mwnd))) {
        mwnd.DocumentReplaced(fresh, args[0], args[0]);
        return;
    }
    Commands::Post(mwnd, Command::FileTemplates);
}

// Work kept when the program last ended without asking, when the user wants it back. It is
// no saved project: saving asks for a file, and leaving it asks first.
bool LogoApp::OpenRecovered()
{
    const Recovery::Copy copy = Recovery::Offer();
    PqSceneHolder fresh;
    if (copy.path.empty() || !ShowOutcome(StBase::gscene->ReadInto(copy.path, fresh, &mwnd))) return false;
    // The work is in the document now, modified; leaving asks to save it. The copy stays
    // until the work is saved or given up.
    mwnd.DocumentReplaced(fresh, "", Recovery::TitleFor(copy.origin), false);
    mwnd.SetRecovered(copy.path, copy.origin);
    return true;
}

int LogoApp::ExitInstance()
{
    SetLastChanceHook(nullptr);
    mwnd.Destroy();
    delete StBase::gscene;
    StBase::gscene = nullptr;
    StBase::stlib.DeleteAll();
    FreePrinterDC();
    VERI_EC(FtLib::FreeFt());
    return 0;
}
