/*
 * Decodes PNG, JPEG and WebP files into DecodedImage with one byte per channel, setting ok only
 * when the whole read succeeds. Errors inside libpng and libjpeg longjmp back to the setjmp at the
 * start of ReadPng or ReadJpeg, which then return 0. Their callers destroy the library structs and
 * close the file either way. PixelText and FirstDifference turn pixels into short text for test
 * messages.
 */
#include "scene/ExportDecode.h"

#include <png.h>
#include <jpeglib.h>
#include <webp/decode.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Installed as libpng's error callback; it jumps back to ReadPng's setjmp instead of returning.
[[noreturn]] void PngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

int ReadPng(png_structp png, png_infop info, FILE* fp, DecodedImage& d)
{
    // A longjmp from PngFail lands here and makes the read report failure.
    if (setjmp(png_jmpbuf(png))) return 0;
    png_init_io(png, fp);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    // The identity transform keeps the file's bit depth, so only 8-bit files fit the
    // one-byte-per-channel layout.
    if (png_get_bit_depth(png, info) != 8) return 0;
    d.w = static_cast<int>(png_get_image_width(png, info));
    d.h = static_cast<int>(png_get_image_height(png, info));
    d.channels = png_get_channels(png, info);
    png_uint_32 x = 0, y = 0;
    int unit = 0;
    // Resolution is kept only in pixels per metre; any other unit leaves ppmX and ppmY at 0.
    if (png_get_pHYs(png, info, &x, &y, &unit) && unit == PNG_RESOLUTION_METER) d.ppmX = x, d.ppmY = y;
    png_bytepp rows = png_get_rows(png, info);
    const size_t stride = static_cast<size_t>(d.w) * d.channels;
    d.px.resize(stride * d.h);
    for (int r = 0; r < d.h; r++) std::memcpy(d.px.data() + stride * r, rows[r], stride);
    return 1;
}

// JpegExit casts j.err, which points at mgr, back to the whole JpegFail to reach the jump buffer.
struct JpegFail {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

[[noreturn]] void JpegExit(j_common_ptr c) { std::longjmp(reinterpret_cast<JpegFail*>(c->err)->jump, 1); }

int ReadJpeg(jpeg_decompress_struct& j, JpegFail& err, FILE* fp, DecodedImage& d)
{
    if (setjmp(err.jump)) return 0;
    jpeg_create_decompress(&j);
    jpeg_stdio_src(&j, fp);
    jpeg_read_header(&j, TRUE);
    d.densityUnit = j.density_unit;
    d.densityX = j.X_density;
    d.densityY = j.Y_density;
    // This is set before jpeg_start_decompress, so the output is three channels of RGB, as
    // d.channels claims.
    j.out_color_space = JCS_RGB;
    jpeg_start_decompress(&j);
    d.w = static_cast<int>(j.output_width);
    d.h = static_cast<int>(j.output_height);
    d.channels = 3;
    d.px.resize(static_cast<size_t>(d.w) * 3 * d.h);
    while (j.output_scanline < j.output_height) {
        // Each call decodes one scanline straight into its row, and output_scanline advances,
        // which ends the loop.
        JSAMPROW row = d.px.data() + static_cast<size_t>(j.output_scanline) * d.w * 3;
        jpeg_read_scanlines(&j, &row, 1);
    }
    jpeg_finish_decompress(&j);
    return 1;
}

}  // namespace

std::string PixelText(const DecodedImage& d, int x, int y)
{
    std::string s;
    const uint8_t* p = d.At(x, y);
    // Commas go only between channels, with none after the last.
    for (int i = 0; i < d.channels; i++) s += std::to_string(p[i]) + (i + 1 < d.channels ? "," : "");
    return s;
}

std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w, int channels)
{
    if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    for (size_t i = 0; i < a.size(); i++)
        if (a[i] != b[i]) {
            // For w=200 and channels=3, byte 605 is pixel 201, which is reported as "pixel 1,1".
            const size_t p = i / channels;
            return "pixel " + std::to_string(p % w) + "," + std::to_string(p / w);
        }
    return "";
}

DecodedImage DecodePngFile(const std::string& path)
{
    DecodedImage d;
    FILE* fp = std::fopen(path.c_str(), "rb");
    if (!fp) return d;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, nullptr);
    png_infop info = png_create_info_struct(png);
    d.ok = ReadPng(png, info, fp, d);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(fp);
    return d;
}

DecodedImage DecodeJpegFile(const std::string& path)
{
    DecodedImage d;
    FILE* fp = std::fopen(path.c_str(), "rb");
    if (!fp) return d;
    jpeg_decompress_struct j;
    std::memset(&j, 0, sizeof j);
    JpegFail err;
    j.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegExit;
    d.ok = ReadJpeg(j, err, fp, d);
    jpeg_destroy_decompress(&j);
    std::fclose(fp);
    return d;
}

DecodedImage DecodeWebpFile(const std::string& path)
{
    DecodedImage d;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing or empty file returns with ok still 0.
    if (bytes.empty()) return d;
    uint8_t* rgba = WebPDecodeRGBA(bytes.data(), bytes.size(), &d.w, &d.h);
    if (!rgba) return d;
    d.channels = 4;
    // The decoder's buffer is copied before WebPFree releases it.
    d.px.assign(rgba, rgba + static_cast<size_t>(d.w) * d.h * 4);
    WebPFree(rgba);
    d.ok = 1;
    return d;
}
