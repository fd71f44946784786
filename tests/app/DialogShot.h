// Renders for looking at: when QUILLANE_UI_SHOTS names a folder, the application tests write
// what a dialog's window shows there as a PNG file.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "imaging/PictureFile.h"
#include "platform/window/HeadlessBackend.h"

inline void SaveWindowShot(const HeadlessBackend& hb, WndHandle w, const std::string& name)
{
    const char* dir = std::getenv("QUILLANE_UI_SHOTS");
    const HeadlessBackend::Window* nw = hb.Native(w);
    if (!dir || !*dir || !nw) return;
    const std::vector<uint8_t> png = PictureFile::EncPng(nw->framebuffer);
    if (FILE* f = std::fopen((std::string(dir) + "/" + name + ".png").c_str(), "wb")) {
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
    }
}
