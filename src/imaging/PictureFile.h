// Reading PNG and JPEG pictures into raster images, and writing an image as PNG: to memory as
// base64 text (how the SVG writer embeds pictures) or to a file. Plain pixel buffers (straight
// alpha, as the clipboard carries them) also go to and from PNG bytes in memory.
//
// Readers give 1 on success and 0 on failure, without a word: a file that cannot be opened,
// damaged or unsupported data, pictures above kMaxPixels and headers claiming more pixels
// than their data can hold all leave the image empty. Load says which of these it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/Result.h"
#include "platform/window/PixelBuffer.h"

class SImage;

class PictureFile {
public:
    // Larger pictures are refused before anything is allocated for them.
    static constexpr long long kMaxPixels = 1LL << 28;

    // Reads a file named "jpg", "jpeg" or "png" (in any case) with the reader its first bytes
    // name, PNG or JPEG whatever the extension says, or with the extension's reader when they
    // name neither. A JPEG comes out upright by its EXIF orientation. Fails with "File
    // extension is not valid: " for any other name, "File couldn't be opened: " for a file
    // that doesn't open and "File couldn't be loaded: " for data the reader refuses (a
    // picture that ends early among them), each followed by the path and with a reason.
    static Outcome Load(SImage& si, const char* path);
    // A PNG from the file at path or, when path is null, from size bytes at data.
    static int ReadPng(SImage& si, const char* path, const void* data, int size);
    // A JPEG file, opaque, turned upright by its EXIF orientation (a damaged EXIF block is
    // passed over). Grey pictures come out grey; CMYK pictures are converted, their inks
    // read inverted as print software writes them. A file whose data ends before the last
    // row is refused.
    static int ReadJpeg(SImage& si, const char* path);

    // Sets out to the base64 text of si as a PNG file. Turns si into straight alpha in place
    // first, so si must not be drawn with afterwards. 0 (and out empty) for an empty image.
    static int Enc64Png(SImage& si, std::string& out);
    // Writes si as an 8-bit PNG file: RGBA, or RGB over bg (0x00RRGGBB) when flatten is
    // non-zero. Converts si's rows in place while writing. 0 when the file cannot be written.
    static int WritePng(SImage& si, const char* path, int flatten, uint32_t bg);

    // The bytes of an RGBA PNG file of pb's straight pixels; empty for an empty buffer or when
    // encoding fails.
    static std::vector<uint8_t> EncPng(const PixelBuffer& pb);
    // The straight 0xAARRGGBB pixels of a PNG file in memory, exactly as stored (nothing is
    // premultiplied); nothing for damaged data or a picture above kMaxPixels.
    static std::optional<PixelBuffer> DecPng(const std::vector<uint8_t>& bytes);

    // The length of an open file, or 0 when it cannot be told: what the readers weigh a
    // header's claimed size against.
    static long long OpenFileSize(std::FILE* fp);
};
