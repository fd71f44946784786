// A PNG file written row by row: 8 bits a channel, RGB or RGBA, optionally with the physical
// resolution, so that an image of any height can be written band by band.
//
// Rows are gathered into batches and each batch is filtered and compressed on the pixel
// threads: its rows are cut into pieces, each piece a deflate stream of its own that starts
// from the previous piece's last 32 KiB as its dictionary and ends on a byte boundary, so the
// pieces joined make one zlib stream that any decoder reads as usual. Memory stays at a few
// batches' worth whatever the image's height.
//
// Each call returns 1 on success and 0 once writing has failed (a write error included);
// after a failure only the destructor is meaningful. The caller owns the FILE and checks its
// error state and its closing.
#pragma once

#include "imaging/DeflateStreams.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

class PngWriter {
public:
    PngWriter() = default;
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // Writes the header of a w by h image: RGBA when alpha is non-zero, RGB otherwise; a pHYs
    // chunk of ppm pixels per metre both ways when ppm > 0.
    int Begin(FILE* fp, int w, int h, int alpha, uint32_t ppm);
    // The next row: w pixels of 3 or 4 bytes as Begin chose.
    int WriteRow(const uint8_t* row);
    // Ends the image after its last row (0 when rows are missing).
    int End();

    // Pixels per metre of a resolution in dots per inch, rounded half away from zero.
    static uint32_t PixelsPerMetre(int dpi);

private:
    int Chunk(const char* type, const uint8_t* data, size_t n);
    int Flush(bool last);
    bool FilterBatch();
    bool DeflateBatch(bool last);

    FILE* fp_ = nullptr;
    int failed_ = 1;
    size_t rowBytes_ = 0;  // bytes of one row without its filter byte
    int bpp_ = 4;
    int h_ = 0, written_ = 0;
    int pieceRows_ = 1, batchRows_ = 1, inBatch_ = 0;
    // The row before the batch (zeros before the first), then the batch's rows.
    std::vector<uint8_t> raw_;
    std::vector<uint8_t> filtered_;        // the batch's rows with their filter bytes
    std::vector<uint8_t> dict_;            // up to 32 KiB of filtered bytes before the batch
    std::vector<std::vector<uint8_t>> out_;  // compressed pieces of the batch
    uint32_t adler_ = 1;
    bool started_ = false;  // the zlib header is out
    DeflateStreams streams_;  // one a thread, kept from piece to piece
};
