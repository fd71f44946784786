// Renders for looking at: when QUILLANE_UI_SHOTS names a folder, tests write the images they
// check there as PPM files, so a person can see what the controls look like.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/window/PixelBuffer.h"

inline void SaveShot(const PixelBuffer& img, const std::string& name)
{
    const char* dir = std::getenv("QUILLANE_UI_SHOTS");
    if (!dir || !*dir || img.Empty()) return;
    FILE* f = std::fopen((std::string(dir) + "/" + name + ".ppm").c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%d %d\n255\n", img.width, img.height);
    for (uint32_t p : img.pixels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                      static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
}
