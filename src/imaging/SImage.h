// The raster image of the whole program: w by h pixels in one buffer, one 0xAARRGGBB value per
// pixel (bytes blue, green, red, alpha in memory), rows top-down, stride w·4 bytes, colour
// channels premultiplied by alpha with (c·A) >> 8, so an opaque 255 is stored as 254.
// Interface drawing also fills images with 0x00RRGGBB colours whose alpha the blit ignores.
//
// An image is empty (buf null, 0 by 0) until created. It owns its buffer; images are moved,
// never copied implicitly: Copy makes a copy of the pixels. Functions return 1 unless stated.
#pragma once

#include "imaging/Vec3.h"
#include "platform/Rect.h"

#include <cstddef>
#include <cstdint>

class Archive;
struct PixelBuffer;

class SImage {
public:
    uint32_t* buf = nullptr;
    int w = 0;
    int h = 0;

    SImage() = default;
    ~SImage() { Free(); }
    SImage(const SImage&) = delete;
    SImage& operator=(const SImage&) = delete;
    SImage(SImage&& o) noexcept;
    SImage& operator=(SImage&& o) noexcept;

    // Replaces the buffer by one of w by h pixels, every pixel set to color when fill is
    // non-zero (undefined otherwise). A size that is not positive gives an empty image.
    // When the memory cannot be had (w·h at or above 2^30 included) the out-of-memory report
    // is shown; after Retry the image is empty and the result 0.
    int Create(int w, int h, uint32_t color = 0, int fill = 1);
    void Free();
    // Non-zero when the image has pixels.
    int IsValid() const { return buf != nullptr && w > 0 && h > 0; }
    // Bytes of the pixel buffer (a traced condition: the image must have pixels).
    size_t GetMemSize() const;

    // Makes dst a copy of this image.
    int Copy(SImage* d) const;
    // Copies this image into the existing dst with pixel (0, 0) at offset, clipped to dst.
    int Copy(SImage& dst, Point offset) const;
    // As Copy, each written pixel a fixed mix: colour (this·155 + dst·100) / 255, alpha
    // min(this alpha + 100, 255).
    int CopyA(SImage& dst, Point offset) const;

    // Sets every pixel; returns the number of pixels written.
    int Fill(uint32_t color);
    int FillRect(const Rect& r, uint32_t color);
    // The pixel (x, y), or null outside the image.
    uint32_t* Pixel(int x, int y);
    const uint32_t* Pixel(int x, int y) const;

    // Composites img, its pixel (0, 0) at pos, with this image (S = img, D = this, the result
    // in this image) by composition code: 0 S over D, 1 D out S, 2 D in S (everything outside
    // img's rectangle becomes transparent), 3 S atop D, 4 D plus S, any other D over S.
    int Overlay(const SImage& img, Point pos, int blend);
    // Hue rotation, saturation change and lightness offset on the 0..240 scale ((119.5, 120,
    // 120) is neutral), then every byte scaled by opacity (clamped to 0..1).
    int ColorShift(const Vec3& hsl, float opacity);
    // Shrinks this image into dst (created by the caller, not larger) by area averaging.
    int Downsample(SImage& dst) const;
    // Fills dest row i with source row ys − i, faded from opacity at row a to nothing at row b;
    // transparent source pixels leave dest as it is.
    int ReflectFade(SImage& dest, int ys, int a, int b, float opacity) const;

    // Tints r (clipped) with the straight-alpha colour argb: mode 1 lays it over the pixels,
    // mode 3 pulls the pixels' colour towards it inside their own alpha; others do nothing.
    int TintRect(const Rect& r, uint32_t argb, int mode);
    // Mode 3 of TintRect on everything outside r.
    int TintOutside(const Rect& r, uint32_t argb);
    // Composites every pixel over the opaque colour bg (0x00RRGGBB); the image becomes opaque.
    int Flatten(uint32_t bg);
    // Straight alpha to premultiplied, (c·A) >> 8, and back, min(c·256 / A, 255).
    int Premultiply();
    int Unpremultiply();
    // Converts row y in place for a file writer and returns its first byte (null outside):
    // type 0 or 5 gives straight-alpha red, green, blue, alpha (4 bytes a pixel); any other
    // type gives red, green, blue over bg (3 bytes a pixel). Convert each row once.
    uint8_t* ExportRow(int y, uint32_t bg, int type);

    // The archive record: version 1, w, h, then the pixel bytes as in memory. Read returns 0
    // (and leaves the image empty) for a newer version, a size that is not positive or not
    // below 2^30 pixels, or a pixel block shorter than the size says; the archive's own
    // errors on the three ints propagate.
    int Read(Archive& ar);
    int Write(Archive& ar) const;

    // Exchange with the plain 32-bit images of the clipboard: FromPixelBuffer makes this image
    // an opaque copy, alpha ignored (0 for a buffer without pixels or whose pixel count does
    // not match its size); ToPixelBuffer hands over the pixels as they are (flatten first for
    // an opaque image; 0 for an empty image).
    int FromPixelBuffer(const PixelBuffer& pb);
    int ToPixelBuffer(PixelBuffer& pb) const;
};

// dst with the straight-alpha colour argb blended over it; alpha becomes min(α + dst α, 255).
uint32_t BlendArgb(uint32_t dst, uint32_t argb);
// Premultiplies n 0xAARRGGBB values in place (rounded to nearest).
void PremulArgb(uint32_t* colors, int n);
