// The application object: start-up (settings, data files, the main window, the command line),
// the system information and interface scale, the product's web pages and the release of the
// process-wide data at exit. There is one while the program runs; Get() reaches it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/main/MainWnd.h"
#include "imaging/ResManager.h"
#include "platform/Process.h"
#include "platform/Settings.h"
#include "platform/window/Screen.h"

class LogoApp {
public:
    static constexpr const char* kAppName = "Quillane";

    // Creates the document StBase::gscene; no window exists yet.
    LogoApp();
    // Deletes the document if ExitInstance did not.
    ~LogoApp();
    LogoApp(const LogoApp&) = delete;
    LogoApp& operator=(const LogoApp&) = delete;

    static LogoApp* Get() { return app_; }

    // Runs the start-up sequence on the running window system; args are the command-line
    // arguments after the program name. 1 to go on with the message loop; 0 when a data file
    // was damaged (its message was shown and the process is ending).
    int InitInstance(const std::vector<std::string>& args);
    // Releases the document, the styles and the font table; answers the exit code.
    int ExitInstance();

    // Opens one of the product's web pages by key ("home", "support", "facebook", "last",
    // "webp"), or with "help" the program's own help page; other keys open nothing.
    void OpenWebPage(const std::string& key);
    // The address a key leads to, empty for a key the program does not know; for "help" the
    // help page of the program folder.
    static std::string WebPageAddress(const std::string& key);
    static std::string HelpPagePath();
    // The help request of the program (the Help command and F1): the "help" page.
    void WinHelp() { OpenWebPage("help"); }
    // Tests replace the desktop's opener; answers whether the page could be opened, and why not.
    void SetUrlOpener(std::function<OpenResult(const std::string&)> opener) { opener_ = std::move(opener); }

    // Records the system-information text ("sinf"/"str") and the interface scale (UiEnv).
    void WriteSystemInfo(const ScreenInfo& screen);
    static std::string SystemInfoText(const ScreenInfo& screen);
    // The interface scale for a screen's logical dpi: dpi / 100 above 100, else 1.
    static float ScaleForDpi(int dpi);
    // Appends the regular and bold entries of a family to a font list to write, as entries
    // n and n + 1 (n moves past them).
    static void AddDefaultFont(const char* family, int& n, std::vector<Settings::Item>& out);
    // Writes the default font list when the settings hold none.
    static void WriteDefaultFonts();

    MainWnd mwnd;
    ResManager resman;

private:
    int LoadData();
    void OpenCommandLine(const std::vector<std::string>& args);
    // Opens the help page with the desktop's opener; a missing page or opener is reported.
    void OpenHelpPage(const std::string& path);
    bool OpenRecovered();

    static LogoApp* app_;
    std::function<OpenResult(const std::string&)> opener_;
};
