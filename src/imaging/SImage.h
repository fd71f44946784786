// The raster image of the whole program: w by h pixels in one buffer, one 0xAARRGGBB value per
// pixel (bytes blue, green, red, alpha in memory), rows top-down, stride w·4 bytes, colour
// channels premultiplied by alpha with (c·A) >> 8, so an opaque 255 is stored as 254.
// Interface drawing also fills images with 0x00RRGGBB colours whose alpha the blit ignores.
//
// An image is empty (buf null, 0 by 0) until created. It owns its buffer; images are moved,
// never copied implicitly: Copy makes a copy of the pixels. Functions that can fail return 1
// for success; the drawing members that cannot return nothing.
#pragma once

#include "imaging/Vec3.h"
#include "platform/Rect.h"

#include <cstddef>
#include <cstdint>

class Archive;
class PaintDc;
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
    // Create(w, h, 0) that keeps the buffer when the size is unchanged, clearing it on the
    // pixel threads: an image drawn again each frame at one size then costs no allocation and
    // no clearing on the drawing thread.
    int Recreate(int w, int h);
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
    void FillRect(const Rect& r, uint32_t color);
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
    void TintRect(const Rect& r, uint32_t argb, int mode);
    // Mode 3 of TintRect on everything outside r.
    void TintOutside(const Rect& r, uint32_t argb);
    // Composites every pixel over the opaque colour bg (0x00RRGGBB); the image becomes opaque.
    void Flatten(uint32_t bg);
    // Straight alpha to premultiplied, (c·A) >> 8, and back, min(c·256 / A, 255).
    void Premultiply();
    void Unpremultiply();
    // Converts row y in place for a file writer and returns its first byte (null outside):
    // type 0 or 5 gives straight-alpha red, green, blue, alpha (4 bytes a pixel); any other
    // type gives red, green, blue over bg (3 bytes a pixel). Convert each row once.
    uint8_t* ExportRow(int y, uint32_t bg, int type);

    // The archive record: version 1, w, h, then the pixel bytes as in memory. Read returns 0
    // (and leaves the image empty) for a newer version, a size that is not positive or not
    // below 2^30 pixels, or a pixel block shorter than the size says; the archive's own
    // errors on the three ints propagate.
    [[nodiscard]] int Read(Archive& ar);
    int Write(Archive& ar) const;

    // Exchange with the plain 32-bit images of the clipboard: FromPixelBuffer makes this image
    // an opaque copy, alpha ignored (0 for a buffer without pixels or whose pixel count does
    // not match its size); ToPixelBuffer hands over the pixels as they are (flatten first for
    // an opaque image; 0 for an empty image).
    int FromPixelBuffer(const PixelBuffer& pb);
    // A picture of straight-alpha pixels (a PNG another program put on the clipboard): its
    // alpha kept and premultiplied as a picture read from a file is. 0 as FromPixelBuffer.
    int FromStraightPixels(const PixelBuffer& pb);
    int ToPixelBuffer(PixelBuffer& pb) const;

    // ---- Interface drawing (SImageDraw.cpp): what owner-drawn windows paint with. ----
    // Copies the whole image to the paint target at (ox, oy); the alpha byte is ignored.
    int ToDevice(PaintDc& dc, int ox, int oy) const;
    // Fills r with cell by cell squares, light 0xFFE6E6E6 and dark 0xFF808080, light first in
    // r's top-left corner, alternating along rows and from row to row. Nothing for cell <= 0.
    void Checkerboard(const Rect& r, int cell);
    // Every byte of every pixel, alpha included, becomes (byte·150) >> 8.
    void Dim();
    // One-pixel outline of (x, y, w, h), clipped, dashed four black and six white pixels as
    // phase runs 0..9; answers the phase after the last pixel (the given one when nothing is
    // drawn). Three corners are written twice: top, right, bottom and left edge in turn.
    int DashRect(int x, int y, int w, int h, int phase);
    // Row y from x0 to x1 − 1 (column x from y0 to y1 − 1), clipped: set to color, blended
    // with the straight-alpha argb (BlendArgb), or shaded by delta on red, green and blue
    // (clamped) with alpha made 255.
    void HLine(int y, int x0, int x1, uint32_t color);
    void VLine(int x, int y0, int y1, uint32_t color);
    void BlendHLine(int y, int x0, int x1, uint32_t argb);
    void BlendVLine(int x, int y0, int y1, uint32_t argb);
    void ShadeHLine(int y, int x0, int x1, int delta);
    void ShadeVLine(int x, int y0, int y1, int delta);
    // Bevel on the edge pixels of r: type 0 raised, 1 sunken, 2 darker, other lighter; sides
    // is a set of 1 top, 2 bottom, 4 left, 8 right. All four sides shade every edge pixel once;
    // fewer sides shade each named side whole, shading shared corners twice.
    void ShadeFrame(const Rect& r, int sides, int type, int amount);
    // ShadeFrame of r with type outer, then of r inset by 1 with type inner.
    void ShadeFrame2(const Rect& r, int sides, int outer, int inner, int amount);
    // From pixel 0 of row y (column x): length / 2 ramp colours from c1 to c2 blended over the
    // pixels, then the same colours in reverse; clipped to the image.
    void RampHLine(int y, int length, uint32_t c1, uint32_t c2, float curve);
    void RampVLine(int x, int length, uint32_t c1, uint32_t c2, float curve);
    // A linear gradient from c1 to c2 over (x, y, w, h), clipped, along angle (radians:
    // 0 left to right, π/2 top to bottom), the ramp's profile set by curve (see MakeRamp).
    void GradientRect(int x, int y, int w, int h, uint32_t c1, uint32_t c2, float angle, float curve);
    // ---- end of interface drawing ----
};

// dst with the straight-alpha colour argb blended over it; alpha becomes min(α + dst α, 255).
uint32_t BlendArgb(uint32_t dst, uint32_t argb);
// Premultiplies n 0xAARRGGBB values in place (rounded to nearest).
void PremulArgb(uint32_t* colors, int n);
// Fills out with n straight-alpha colours from c1 to c2 (SImageDraw.cpp). Curve > 0 steepens
// the middle (1 is straight); curve <= 0 follows a quadratic Bézier profile (−0.5 is straight,
// 0 rises fast and levels off, −1 starts slowly). Nothing for n <= 0.
void MakeRamp(uint32_t* out, int n, uint32_t c1, uint32_t c2, float curve);
