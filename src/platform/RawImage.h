// A plain 32-bit image as the clipboard and other outside sources carry it: rows top-down,
// one 0xAARRGGBB value per pixel, straight (not premultiplied) alpha. Images exchanged through
// the clipboard are opaque, and readers of outside images ignore the alpha byte.
#pragma once

#include <cstdint>
#include <vector>

struct RawImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // width·height values, row after row
};
