// A PNG file written row by row: 8 bits a channel, RGB or RGBA, optionally with the physical
// resolution, so that an image of any height can be written band by band.
//
// Each call returns 1 on success and 0 once libpng has failed (a write error included); after
// a failure only the destructor is meaningful. The caller owns the FILE and checks its error
// state and its closing.
#pragma once

#include <cstdint>
#include <cstdio>

struct png_struct_def;
struct png_info_def;

class PngWriter {
public:
    PngWriter() = default;
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // Writes the header of a w by h image: RGBA when alpha is non-zero, RGB otherwise; a pHYs
    // chunk of ppm pixels per metre both ways when ppm > 0. When libpng's structures cannot
    // be had the out-of-memory report is shown and the result is 0.
    int Begin(FILE* fp, int w, int h, int alpha, uint32_t ppm);
    // The next row: w pixels of 3 or 4 bytes as Begin chose.
    int WriteRow(const uint8_t* row);
    // Ends the image after its last row.
    int End();

    // Pixels per metre of a resolution in dots per inch, rounded half away from zero.
    static uint32_t PixelsPerMetre(int dpi);

private:
    void Destroy();

    png_struct_def* png_ = nullptr;
    png_info_def* info_ = nullptr;
    int failed_ = 0;
};
