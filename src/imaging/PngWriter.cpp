// libpng reports errors by a long jump, so each function that sets the jump point keeps only
// trivially destructible locals.
#include "imaging/PngWriter.h"

#include "imaging/Veri.h"

#include <png.h>

#include <cmath>

namespace {

[[noreturn]] void PngWriteError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWriteWarning(png_structp, png_const_charp) {}

}  // namespace

PngWriter::~PngWriter() { Destroy(); }

void PngWriter::Destroy()
{
    if (png_) png_destroy_write_struct(&png_, info_ ? &info_ : nullptr);
    png_ = nullptr;
    info_ = nullptr;
}

uint32_t PngWriter::PixelsPerMetre(int dpi)
{
    if (dpi <= 0) return 0;
    return static_cast<uint32_t>(std::floor(dpi * 100.0 / 2.54 + 0.5));
}

int PngWriter::Begin(FILE* fp, int w, int h, int alpha, uint32_t ppm)
{
    Destroy();
    failed_ = 1;
    if (!fp || w <= 0 || h <= 0) return 0;
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngWriteError, PngWriteWarning);
    if (png_) info_ = png_create_info_struct(png_);
    if (!png_ || !info_) {
        Destroy();
        VERI_NOMEM();
        return 0;
    }
    if (setjmp(png_jmpbuf(png_))) return 0;
    png_init_io(png_, fp);
    png_set_IHDR(png_, info_, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (ppm > 0) png_set_pHYs(png_, info_, ppm, ppm, PNG_RESOLUTION_METER);
    png_write_info(png_, info_);
    failed_ = 0;
    return 1;
}

int PngWriter::WriteRow(const uint8_t* row)
{
    if (failed_ || !png_) return 0;
    failed_ = 1;
    if (setjmp(png_jmpbuf(png_))) return 0;
    png_write_row(png_, row);
    failed_ = 0;
    return 1;
}

int PngWriter::End()
{
    if (failed_ || !png_) return 0;
    failed_ = 1;
    if (setjmp(png_jmpbuf(png_))) return 0;
    png_write_end(png_, info_);
    failed_ = 0;
    return 1;
}
