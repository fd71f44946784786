// A JPEG file written line by line from 8-bit red, green, blue rows, so that an image of any
// height can be written band by band.
//
// Each call returns 1 on success and 0 once libjpeg has failed (a write error included);
// Message() then holds libjpeg's text. The caller owns the FILE and checks its closing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class JpegWriter {
public:
    JpegWriter();
    ~JpegWriter();
    JpegWriter(const JpegWriter&) = delete;
    JpegWriter& operator=(const JpegWriter&) = delete;

    // Starts a w by h image of the given quality (clamped to 1..100), baseline-only tables
    // when baseline is non-zero, and a density of dpi dots per inch (clamped to 1..65535, the
    // field being 16 bits).
    int Begin(FILE* fp, int w, int h, int quality, int baseline, int dpi);
    // The next line: w pixels of 3 bytes.
    int WriteRow(const uint8_t* row);
    // Finishes the image after its last line.
    int End();

    const std::string& Message() const;

    struct State;  // libjpeg's objects, kept out of this header

private:
    std::unique_ptr<State> s_;
};
