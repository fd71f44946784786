/*
 * Encodes canvas pixels as an 8-bit RGBA PNG in memory. libpng writes through AppendBytes into the
 * returned vector, and any libpng error jumps back to the setjmp point, which frees the writer and
 * throws.
 */
#include "ArtCanvas.h"

#include <png.h>

#include <stdexcept>

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t n)
{
    // The io pointer is the output vector given to png_set_write_fn.
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// There is nothing to flush when writing to memory.
void NoFlush(png_structp) {}

} // namespace

std::vector<uint8_t> EncodeArtPng(const std::vector<uint32_t>& pixels, int w, int h)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("cannot start the PNG writer");
    }
    std::vector<uint8_t> row(size_t(w) * 4);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG encoding failed");
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Level 9 is zlib's strongest compression.
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Each 0xAARRGGBB word is reordered into the R, G, B, A byte order that the colour
            // type expects.
            const uint32_t p = pixels[size_t(y) * w + x];
            row[x * 4 + 0] = uint8_t(p >> 16);
            row[x * 4 + 1] = uint8_t(p >> 8);
            row[x * 4 + 2] = uint8_t(p);
            row[x * 4 + 3] = uint8_t(p >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}
