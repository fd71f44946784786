// Quillane: a desktop logo designer.
#include "app/main/LogoApp.h"
#include "imaging/PictureFile.h"
#include "imaging/Veri.h"
#include "platform/MessageBox.h"
#include "imaging/VeriDialog.h"
#include "platform/Clipboard.h"
#include "platform/EndSignals.h"
#include "platform/window/WindowSystem.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/VeriDlg.h"
#include "platform/window/X11Clipboard.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // The program needs an X display; say so plainly when there is none.
    std::string error;
    std::unique_ptr<WindowSystem> ws = WindowSystem::StartOnDisplay(error);
    if (!ws) {
        std::fprintf(stderr, "quillane: %s\n", error.c_str());
        return 2;
    }
    // A failed traced call shows its report in a window from now on.
    UseVeriDialog();
    // Copy and paste go through the desktop's clipboard, pictures as PNG.
    SetClipboardBackend(CreateX11Clipboard(*ws, {PictureFile::EncPng, PictureFile::DecPng}));
    // Messages and the fatal-error report show as windows of the program; the report also
    // goes to standard error, where it outlives the window.
    SetMessageBoxPresenter(RunMessageDlg);
    SetVeriPresenter([](const std::string& report) {
        std::fprintf(stderr, "%s\n", report.c_str());
        return ShowVeriReport(report) == 1 ? 1 : 2;
    });
    // Logout, shutdown and kill keep unsaved work as a lost display does.
    CatchEndSignals();
    int status = 1;
    {
        LogoApp app;
        if (app.InitInstance(std::vector<std::string>(argv + 1, argv + argc))) {
            ws->RunMessageLoop();
            status = app.ExitInstance();
        }
    }
    SetVeriPresenter(nullptr);
    SetMessageBoxPresenter(nullptr);
    SetClipboardBackend(nullptr);
    return status;
}
