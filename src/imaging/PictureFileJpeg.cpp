// JPEG through libjpeg. Errors end decoding by a long jump back into the decoder frame, which
// keeps only trivially destructible locals.
#include "imaging/PictureFile.h"

#include "imaging/ExifOrientation.h"
#include "imaging/SImage.h"
#include "imaging/Veri.h"

#include <cstdio>
#include <cstring>
#include <csetjmp>
#include <vector>


#include <jpeglib.h>
#include <jerror.h>

namespace {

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    bool endedEarly = false;
    bool ranOut = false;  // the file ended before its end marker
    unsigned scannedComponents = 0;  // a bit for each component that a scan has carried
    int notedScan = 0;  // the scan whose components are in scannedComponents
};

// Every 8 by 8 block of the first component costs at least one bit of entropy-coded data,
// so a file holds at most 512 pixels per byte; twice that allows for what libjpeg fills in
// at a short end. A header claiming more is refused before anything is decoded.
constexpr long long kMaxPixelsPerByte = 1024;
constexpr long long kSlackBytes = 4096;
// A progressive picture needs about ten scans; hostile files repeat scans without end.
constexpr int kMaxScans = 256;

// Stops a decoding that has read more scans than any real picture has, and notes which
// components the scans so far carried: libjpeg calls this before it reads each piece of a scan.
void JpegWatchScans(j_common_ptr c)
{
    auto* d = reinterpret_cast<j_decompress_ptr>(c);
    auto* err = reinterpret_cast<JpegError*>(c->err);
    if (d->input_scan_number > kMaxScans) std::longjmp(err->jump, 1);
    // Called for every row: a scan's components need noting once.
    if (d->input_scan_number == err->notedScan) return;
    err->notedScan = d->input_scan_number;
    for (int i = 0; i < d->comps_in_scan && i < MAX_COMPS_IN_SCAN; i++)
        if (d->cur_comp_info[i] && d->cur_comp_info[i]->component_index < 32)
            err->scannedComponents |= 1u << d->cur_comp_info[i]->component_index;
}

// The file as libjpeg's own stdio source gives it, except that the end of the file is
// remembered: a damaged picture asks for data past its end for every block left, and the
// stdio source would ask the system again each time.
struct JpegFileSource {
    jpeg_source_mgr mgr;
    FILE* fp = nullptr;
    bool started = false, ended = false;
    JOCTET buf[4096];
};

boolean JpegFill(j_decompress_ptr d)
{
    auto* src = reinterpret_cast<JpegFileSource*>(d->src);
    size_t n = src->ended ? 0 : std::fread(src->buf, 1, sizeof src->buf, src->fp);
    if (n == 0) {
        if (!src->started) ERREXIT(d, JERR_INPUT_EMPTY);
        // A fake end marker, as the stdio source inserts.
        WARNMS(d, JWRN_JPEG_EOF);
        src->buf[0] = 0xFF;
        src->buf[1] = JPEG_EOI;
        n = 2;
        src->ended = true;
    }
    src->started = true;
    src->mgr.next_input_byte = src->buf;
    src->mgr.bytes_in_buffer = n;
    return TRUE;
}

void JpegSkip(j_decompress_ptr d, long count)
{
    jpeg_source_mgr* src = d->src;
    if (count <= 0) return;
    while (count > static_cast<long>(src->bytes_in_buffer)) {
        count -= static_cast<long>(src->bytes_in_buffer);
        JpegFill(d);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
}

void JpegNoop(j_decompress_ptr) {}

void UseFileSource(jpeg_decompress_struct& jpg, JpegFileSource& src)
{
    src.mgr.init_source = JpegNoop;
    src.mgr.fill_input_buffer = JpegFill;
    src.mgr.skip_input_data = JpegSkip;
    src.mgr.resync_to_restart = jpeg_resync_to_restart;
    src.mgr.term_source = JpegNoop;
    src.mgr.bytes_in_buffer = 0;
    src.mgr.next_input_byte = nullptr;
    jpg.src = &src.mgr;
}

[[noreturn]] void JpegErrorExit(j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); }
// Whether every scan a picture has was read: in a sequential picture every row came out; in
// a progressive one every coefficient of every component reached its last bit.
bool AllScansRead(j_decompress_ptr d)
{
    if (!d->progressive_mode) return d->output_height > 0 && d->output_scanline >= d->output_height;
    if (!d->coef_bits) return false;
    for (int c = 0; c < d->num_components; c++)
        for (int k = 0; k < DCTSIZE2; k++)
            if (d->coef_bits[c][k] != 0) return false;
    return true;
}

// Warnings about slightly damaged data are not shown and the picture is read as far as it
// goes, except that the data ran out: libjpeg then fills the rest of the picture with grey,
// which must not pass for the picture. A file that lacks only its end marker (a download cut
// at the very end) has all its pixels, and reads whole.
//
// A sequential picture's decoder reads ahead of the rows it hands out, so the end of the file
// comes while the last rows are still being decoded; whether data was missing shows only in
// the entropy decoder asking for bits past the end (and in a component no scan carried, which
// the end of the decoding checks). A progressive picture has taken in all its scans before
// the first row, so it knows at the end of the file whether each one reached its last bit.
void JpegNoteWarning(j_common_ptr c, int level)
{
    if (level >= 0) return;
    auto* err = reinterpret_cast<JpegError*>(c->err);
    auto* d = reinterpret_cast<j_decompress_ptr>(c);
    if (c->err->msg_code == JWRN_JPEG_EOF) {
        err->ranOut = true;
        if (d->progressive_mode && !AllScansRead(d)) err->endedEarly = true;
    }
    // The last scan's data stopped at the end of the file before it was whole.
    if (c->err->msg_code == JWRN_HIT_MARKER && err->ranOut) err->endedEarly = true;
}

// Whether a file that ended early still had a scan for every component of a sequential picture:
// one cut between the scans of a picture stored a component at a time lacks the later ones.
bool EveryComponentScanned(const jpeg_decompress_struct& jpg, const JpegError& err)
{
    if (!err.ranOut || jpg.progressive_mode) return true;
    const unsigned all = jpg.num_components >= 32 ? ~0u : (1u << jpg.num_components) - 1;
    return (err.scannedComponents & all) == all;
}

// The colour conversion runs once a pixel and has no branch a fuzzer learns from: left out of
// its coverage, which would cost more than the conversion itself (the memory checks stay).
#if defined(__clang__)
#define QUILLANE_PIXEL_LOOP __attribute__((no_sanitize("coverage")))
#else
#define QUILLANE_PIXEL_LOOP
#endif

// CMYK JPEG data holds the inks inverted (255 = no ink), as print software writes it; readers
// take it so whether or not the Adobe marker says it, and so do we.
QUILLANE_PIXEL_LOOP uint32_t CmykPixel(const JSAMPLE* s)
{
    const unsigned c = s[0], m = s[1], y = s[2], k = s[3];
    return 0xFF000000u | ((c * k / 255) << 16) | ((m * k / 255) << 8) | (y * k / 255);
}

QUILLANE_PIXEL_LOOP uint32_t RgbPixel(const JSAMPLE* s) { return 0xFF000000u | (s[0] << 16) | (s[1] << 8) | s[2]; }

// One decoded row into its place in the upright picture: along a row of d, or down a column
// of it, either way round.
QUILLANE_PIXEL_LOOP void ConvertRow(const JSAMPLE* s, uint32_t* d, long long step, int w, bool cmyk)
{
    if (step == 1) {
        if (cmyk)
            for (int x = 0; x < w; x++) d[x] = CmykPixel(s + 4 * x);
        else
            for (int x = 0; x < w; x++) d[x] = RgbPixel(s + 3 * x);
        return;
    }
    for (int x = 0; x < w; x++) d[x * step] = cmyk ? CmykPixel(s + 4 * x) : RgbPixel(s + 3 * x);
}

// The orientation of the first EXIF block among the saved APP1 markers; 1 without one.
int OrientationOf(const jpeg_decompress_struct& jpg)
{
    for (jpeg_saved_marker_ptr m = jpg.marker_list; m; m = m->next) {
        if (m->marker != JPEG_APP0 + 1 || m->data_length < 6 || std::memcmp(m->data, "Exif\0\0", 6) != 0) continue;
        return ExifOrientation::Read(m->data, m->data_length);
    }
    return 1;
}

int DecodeJpeg(jpeg_decompress_struct& jpg, JpegError& err, JpegFileSource& src, SImage& si,
               std::vector<JSAMPLE>& row, jpeg_progress_mgr& progress)
{
    if (setjmp(err.jump)) return 0;
    jpeg_create_decompress(&jpg);
    UseFileSource(jpg, src);
    progress.progress_monitor = JpegWatchScans;
    jpg.progress = &progress;
    jpeg_save_markers(&jpg, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&jpg, TRUE);
    const long long pixels = static_cast<long long>(jpg.image_width) * jpg.image_height;
    const long long budget = (PictureFile::OpenFileSize(src.fp) + kSlackBytes) * kMaxPixelsPerByte;
    if (pixels > PictureFile::kMaxPixels || pixels > budget) return 0;
    // Grey pictures are asked for as RGB; CMYK and YCCK come as CMYK and are converted here.
    const bool cmyk = jpg.jpeg_color_space == JCS_CMYK || jpg.jpeg_color_space == JCS_YCCK;
    jpg.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&jpg);
    const int w = static_cast<int>(jpg.output_width), h = static_cast<int>(jpg.output_height);
    if (jpg.output_components != (cmyk ? 4 : 3) || w <= 0 || h <= 0) return 0;
    row.resize(static_cast<size_t>(w) * jpg.output_components);
    const ExifOrientation upright(OrientationOf(jpg), w, h);
    if (!VERI_T("Create(jpg.output_width, jpg.output_height)", si.Create(upright.Width(), upright.Height()))) return 0;
    while (jpg.output_scanline < jpg.output_height) {
        const int y = static_cast<int>(jpg.output_scanline);
        JSAMPROW r = row.data();
        if (jpeg_read_scanlines(&jpg, &r, 1) != 1 || err.endedEarly) return 0;
        ConvertRow(row.data(), si.buf + upright.RowStart(y), upright.Step(), w, cmyk);
    }
    jpeg_finish_decompress(&jpg);
    return !err.endedEarly && EveryComponentScanned(jpg, err) ? 1 : 0;
}

}  // namespace

int PictureFile::ReadJpeg(SImage& si, const char* path)
{
    FILE* fp = std::fopen(path, "rb");
    if (!fp) return 0;
    jpeg_decompress_struct jpg;
    std::memset(&jpg, 0, sizeof jpg);
    JpegError err;
    jpg.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    err.mgr.emit_message = JpegNoteWarning;
    std::vector<JSAMPLE> row;
    jpeg_progress_mgr progress;
    std::memset(&progress, 0, sizeof progress);
    JpegFileSource src;
    src.fp = fp;
    int ok = DecodeJpeg(jpg, err, src, si, row, progress);
    jpeg_destroy_decompress(&jpg);
    std::fclose(fp);
    if (!ok) si.Free();
    return ok;
}
