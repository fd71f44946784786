// The encoder of a banded export: PNG or JPEG fed a strip of drawn rows at a time. A strip is
// converted and encoded on a thread of its own while the caller draws the next one, so the
// drawing's serial steps, which leave most cores idle, no longer add the encoding's time to
// theirs. Strips are encoded one at a time in the order they were handed over, and the rows
// reach the file exactly as they would one by one, so the file is the same whether the
// strips overlap the drawing or not (with one pixel thread they don't: that asks for one core).
#pragma once

#include "imaging/JpegWriter.h"
#include "imaging/PngWriter.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <thread>

class SImage;

class BandEncoder {
public:
    BandEncoder() = default;
    // Stops a strip still being encoded and waits for it: what was written is then incomplete,
    // and the caller abandons the file.
    ~BandEncoder();
    BandEncoder(const BandEncoder&) = delete;
    BandEncoder& operator=(const BandEncoder&) = delete;

    // Writes the header of a w by h file of type imt (IMT_PNG_ALPHA, IMT_PNG or IMT_JPEG) at
    // dpi, whose rows will be painted over bg (0x00RRGGBB) where the type has no alpha. 1 on
    // success.
    int Begin(FILE* fp, int w, int h, int imt, int dpi, uint32_t bg);
    // Hands over the first rows of strip: premultiplied pixels, converted in place for the
    // type. Waits for the strip handed over before, so strip must be left alone only until the
    // next Put or End. 0 when an earlier strip failed.
    int Put(SImage& strip, int rows);
    // Waits for the last strip and ends the file; 0 when any strip or the ending failed.
    int End();

private:
    int Wait();
    int Encode(SImage& strip, int rows);
    int Row(const uint8_t* row) { return isJpeg_ ? jpeg_.WriteRow(row) : png_.WriteRow(row); }

    PngWriter png_;
    JpegWriter jpeg_;
    int imt_ = 0;
    bool isJpeg_ = false;
    uint32_t bg_ = 0;
    std::thread worker_;
    int workerOk_ = 1;  // the worker's result, read once it is joined
    std::atomic<bool> stop_{false};
};
