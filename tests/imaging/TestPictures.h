// Pictures drawn by the tests.
#pragma once

#include "imaging/SImage.h"

#include <cstdint>

// A w by h opaque picture, red 0, green from y and blue from x, premultiplied as the program
// holds pictures (so no channel above 254).
inline SImage Numbered(int w, int h)
{
    SImage si;
    si.Create(w, h, 0, 0);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            *si.Pixel(x, y) = 0xFF000000u | uint32_t(y & 255) * 255 >> 8 << 8 | uint32_t(x & 255) * 255 >> 8;
    return si;
}
