// Quillane: a desktop logo designer.
#include "imaging/PictureFile.h"
#include "imaging/VeriDialog.h"
#include "platform/Clipboard.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/X11Clipboard.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    std::printf("Quillane %s\n", QUILLANE_VERSION);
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
    return 0;
}
