// libjpeg ends a failed call by the error manager's exit routine, which jumps back to the
// function that set the return point; those functions keep only trivially destructible locals.
#include "imaging/JpegWriter.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include <jpeglib.h>

// created records that jpeg_create_compress has run, so the destructor knows to destroy. failed is
// set before each libjpeg call and cleared only once it returns, so a jump out of a call leaves
// the writer refusing every later call.
struct JpegWriter::State {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    std::jmp_buf jump;
    int created = 0;
    int failed = 0;
    std::string message;
};

namespace {

// Keeps libjpeg's formatted text for Message() and jumps back to the setjmp of the call in
// progress, which then returns 0.
[[noreturn]] void JpegWriteErrorExit(j_common_ptr c)
{
    auto* s = static_cast<JpegWriter::State*>(c->client_data);
    char text[JMSG_LENGTH_MAX] = {};
    c->err->format_message(c, text);
    s->message = text;
    std::longjmp(s->jump, 1);
}

// Silences libjpeg's warnings and trace messages.
void JpegWriteQuiet(j_common_ptr) {}

}  // namespace

JpegWriter::JpegWriter() : s_(std::make_unique<State>())
{
    std::memset(&s_->cinfo, 0, sizeof s_->cinfo);
}

JpegWriter::~JpegWriter()
{
    if (s_->created) jpeg_destroy_compress(&s_->cinfo);
}

const std::string& JpegWriter::Message() const { return s_->message; }

int JpegWriter::Begin(FILE* fp, int w, int h, int quality, int baseline, int dpi)
{
    State& s = *s_;
    // A second Begin and out-of-range sizes are refused before libjpeg is touched.
    if (s.created || !fp || w <= 0 || h <= 0 || w > JPEG_MAX_DIMENSION || h > JPEG_MAX_DIMENSION) {
        s.failed = 1;
        return 0;
    }
    s.failed = 1;
    s.cinfo.err = jpeg_std_error(&s.err);
    s.err.error_exit = JpegWriteErrorExit;
    s.err.output_message = JpegWriteQuiet;
    s.cinfo.client_data = &s;
    // The return point is set before jpeg_create_compress, so a failure even there lands here with
    // failed still 1.
    if (setjmp(s.jump)) return 0;
    jpeg_create_compress(&s.cinfo);
    s.created = 1;
    jpeg_stdio_dest(&s.cinfo, fp);
    s.cinfo.image_width = static_cast<JDIMENSION>(w);
    s.cinfo.image_height = static_cast<JDIMENSION>(h);
    s.cinfo.input_components = 3;
    s.cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&s.cinfo);
    jpeg_set_quality(&s.cinfo, std::clamp(quality, 1, 100), baseline ? TRUE : FALSE);
    s.cinfo.density_unit = 1;  // dots per inch
    s.cinfo.X_density = s.cinfo.Y_density = static_cast<UINT16>(std::clamp(dpi, 1, 65535));
    jpeg_start_compress(&s.cinfo, TRUE);
    s.failed = 0;
    return 1;
}

int JpegWriter::WriteRow(const uint8_t* row)
{
    State& s = *s_;
    if (s.failed || !s.created) return 0;
    s.failed = 1;
    if (setjmp(s.jump)) return 0;
    JSAMPROW line = const_cast<JSAMPROW>(row);
    // Fewer than one line written counts as a failure.
    if (jpeg_write_scanlines(&s.cinfo, &line, 1) != 1) return 0;
    s.failed = 0;
    return 1;
}

int JpegWriter::End()
{
    State& s = *s_;
    if (s.failed || !s.created) return 0;
    s.failed = 1;
    if (setjmp(s.jump)) return 0;
    jpeg_finish_compress(&s.cinfo);
    s.failed = 0;
    return 1;
}
