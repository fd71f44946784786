// Independent decoders for the export tests: what libpng, libjpeg and libwebp read back from
// a written file, as 8-bit channels in file order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DecodedImage {
    int ok = 0;
    int w = 0, h = 0;
    int channels = 0;              // 3 RGB or 4 RGBA
    std::vector<uint8_t> px;       // rows of w·channels bytes
    uint32_t ppmX = 0, ppmY = 0;   // PNG pHYs, 0 when absent
    int densityUnit = -1;          // JPEG
    int densityX = 0, densityY = 0;

    const uint8_t* At(int x, int y) const { return px.data() + (static_cast<size_t>(y) * w + x) * channels; }
};

// "r,g,b" or "r,g,b,a" of one pixel.
std::string PixelText(const DecodedImage& d, int x, int y);
// The first pixel (in file order) where two row sets of w pixels differ, "" when equal.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w, int channels);

DecodedImage DecodePngFile(const std::string& path);
DecodedImage DecodeJpegFile(const std::string& path);
// Always RGBA.
DecodedImage DecodeWebpFile(const std::string& path);
