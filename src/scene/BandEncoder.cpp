/*
 * Drives the PNG or JPEG writer that Begin picks. Put joins the previous strip's thread before
 * starting the next, so Encode runs for one strip at a time, and End closes the file only after
 * the last strip has been joined.
 */
#include "scene/BandEncoder.h"

#include "imaging/SImage.h"
#include "imaging/SImageRows.h"
#include "platform/Settings.h"
#include "platform/ThreadPool.h"
#include "scene/RasterExport.h"

#include <system_error>

BandEncoder::~BandEncoder()
{
    // Set before joining, so that a running Encode returns 0 at its next row instead of finishing
    // the strip.
    stop_ = true;
    Wait();
}

int BandEncoder::Begin(FILE* fp, int w, int h, int imt, int dpi, uint32_t bg)
{
    imt_ = imt;
    isJpeg_ = imt == IMT_JPEG;
    bg_ = bg;
    if (isJpeg_)
        return jpeg_.Begin(fp, w, h, Settings::GetInt("Jpeg", "def_qual", 75), Settings::GetInt("Jpeg", "def_basel", 1),
                           dpi);
    return png_.Begin(fp, w, h, imt == IMT_PNG_ALPHA, PngWriter::PixelsPerMetre(dpi));
}

int BandEncoder::Wait()
{
    if (worker_.joinable()) worker_.join();
    return workerOk_;
}

int BandEncoder::Put(SImage& strip, int rows)
{
    if (!Wait()) return 0;
    if (ThreadPool::Get().Threads() > 1) {
        try {
            // Assigning to worker_ is allowed only because Wait has just joined it. The strip is
            // captured by reference, which is why the caller must leave it alone until the next
            // Put or End.
            worker_ = std::thread([this, &strip, rows] { workerOk_ = Encode(strip, rows); });
            return 1;
        } catch (const std::system_error&) {
            // No thread to be had: the strip is encoded here, only later than it could be.
        }
    }
    workerOk_ = Encode(strip, rows);
    return workerOk_;
}

int BandEncoder::End()
{
    if (!Wait()) return 0;
    return isJpeg_ ? jpeg_.End() : png_.End();
}

int BandEncoder::Encode(SImage& strip, int rows)
{
    SImageRows part(strip, 0, rows);
    SImage& img = part.Image();
    // Rows convert independently: on the pixel threads when the drawing leaves them free,
    // on this thread otherwise.
    ParallelRows(img.h, img.w, [&](int y0, int y1) {
        for (int y = y0; y < y1; y++) img.ExportRow(y, bg_, imt_);
    });
    for (int y = 0; y < img.h; y++) {
        if (stop_) return 0;
        if (!Row(reinterpret_cast<const uint8_t*>(img.buf + size_t(y) * size_t(img.w)))) return 0;
    }
    return 1;
}
