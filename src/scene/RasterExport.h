// One raster export job: the document written as a PNG, JPEG or lossless WebP file at a
// chosen scale. A job is made for one output path and run once.
//
// PNG and JPEG are rendered in horizontal bands of about ten million pixels, each in two or
// more strips, one encoded while the next is drawn: about a band's pixels are held however
// large the file, with a progress dialog when there are two bands or more. Where the effects
// reach far beyond a strip, strips are made several reaches tall instead, across the bands. WebP is encoded
// from one whole image and is therefore limited to 10000 pixels a side. The file is written
// beside the target under a temporary name and renamed into place only when complete.
#pragma once

#include "platform/AtomicFile.h"
#include "platform/Rect.h"
#include "platform/Result.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ExportSource;
class Wnd;

// Image type codes: how rows reach the encoder.
enum : int {
    IMT_PNG_ALPHA = 0,   // PNG, straight red, green, blue, alpha
    IMT_PNG = 1,         // PNG, red, green, blue over the background
    IMT_JPEG = 2,        // JPEG, over the background
    IMT_WEBP_ALPHA = 5,  // lossless WebP, straight alpha
    IMT_WEBP = 6,        // lossless WebP, over the background
};

class RasterExport {
public:
    int w = 0, h = 0;  // output size in pixels
    std::string path;
    AtomicFile file;
    Rect r1;           // export rectangle at the export scale
    uint32_t bg = 0;   // background, 0x00RRGGBB

    explicit RasterExport(std::string path);

    // Writes the open document StBase::gscene; mw owns the dialogs. Done when the file was
    // written; a refusal or a failure says why; a cancel (or a traced failure, which has
    // been reported) is Stopped. A file that fails keeps what was there before.
    Outcome Export(Wnd* mw, float scale);
    // The same for any document.
    Outcome Export(ExportSource& scene, Wnd* mw, float scale);

    // Results of ExportLarge.
    enum { kWritten = 0, kEncoderError = 1, kStopped = 2, kWriteError = 3 };
    // Renders and encodes into the open file.
    int ExportLarge(ExportSource& scene, Wnd* mw, int imt, float scale);

    // What every route says of a picture too large for its type: it names the vector format,
    // the one the program writes at any size.
    static constexpr const char* kTooLargeText =
        "Canvas resolution is too large for raster image. Please save as a vector file (SVG)";
    // Whether the document at scale makes a picture a file of type imt can hold; when not,
    // the failure says so (kTooLargeText). Lets a caller refuse before asking for a file name.
    static Outcome CheckSize(ExportSource& scene, int imt, float scale);

    // The type code for the path's extension (case-insensitive), -1 when it has none of ours.
    static int TypeFromPath(const std::string& path, int transparent);
    // The largest width and height of a type.
    static int MaxSize(int imt);
    // How many bands a PNG or JPEG of w by h pixels is rendered in.
    static int BandCount(int w, int h);
    // Band i of n over rows top..bottom covers rows y0 to y1 (exclusive).
    static void BandRows(int top, int bottom, int n, int i, int& y0, int& y1);
    // Rows of the strips of an export in bands, when the document wants strips of wanted
    // rows and its effects reach that far beyond a strip: two strips, one drawn while the
    // other is encoded, hold about a band's rows, or several reaches where that is more and
    // two such strips fit the memory a pair of strips may take.
    int StripRows(int wanted, int bands, int reach = 0) const;
    // What the image memory may keep while strips of rows rows are drawn, when the effects
    // reach that far beyond a strip: what the two strips and the scratch image of their tiles
    // leave of the memory they share with the kept buffers, never less than the default.
    size_t KeptBytes(int rows, int reach = 0) const;

private:
    // An empty rectangle (an empty canvas, a damaged header) cannot be written either.
    static bool SizeFits(const Rect& r, int imt);
    static Outcome TooLarge() { return Outcome::Severe(kTooLargeText); }
    // The failed write of path, with the reason for errno err.
    static Outcome WriteFailed(const std::string& path, int err);
    // One strip of a banded export: its first row, its rows, and how many bands are drawn
    // once it is.
    struct Strip {
        int top, rows, bandsDone;
    };
    // The strips of at most rows rows over n bands: within every band while a strip is at
    // most half a band, across them in strips of equal heights otherwise.
    std::vector<Strip> Strips(int n, int rows) const;
    int ExportWebp(ExportSource& scene, int imt, float scale);
    int ExportBanded(ExportSource& scene, Wnd* mw, int imt, float scale);
};
