// The 8-bit coverage mask between an outline and the pixels of every effect: outlines render
// into it, shadows and glows blur it, the emboss shades with it, and it is finally drawn into a
// premultiplied image, optionally through a 256-entry tone table (entry k is the coverage used
// where the mask holds k). Rows run top-down with a stride of exactly w bytes; 0 is uncovered,
// 255 fully covered. A mask is placed on an image by the image position of its top-left pixel.
#pragma once

#include "platform/Rect.h"

#include <cstddef>
#include <cstdint>

class SImage;

class PqAlpha {
public:
    enum DrawMode { kReplace = 0, kOver = 1, kBehind = 2, kInside = 3 };

    PqAlpha() = default;
    ~PqAlpha() { Free(); }
    PqAlpha(const PqAlpha&) = delete;
    PqAlpha& operator=(const PqAlpha&) = delete;

    // Frees the old buffer and allocates w·h zeroed bytes. Returns the buffer, or null (with
    // w = h = 0) when the size is negative, w·h exceeds INT_MAX or the memory cannot be had.
    uint8_t* Init(int w, int h);
    void Free();
    void Swap(PqAlpha& o);
    bool IsEmpty() const { return buf == nullptr; }
    uint8_t* Row(int y) { return buf + size_t(y) * size_t(w); }
    const uint8_t* Row(int y) const { return buf + size_t(y) * size_t(w); }

    // Copies src with its top-left pixel at (x, y), clipped to this mask.
    void Paste(const PqAlpha& src, int x, int y);
    // Two equal box passes of 2r+1 (r = radius rounded half away from zero) into a new buffer
    // that dst takes over; a border r pixels wide stays 0. dst may be this mask. Returns 1.
    int Blur(float radius, PqAlpha& dst);
    // Paints argb (0xAARRGGBB, not premultiplied) into img through the mask placed at pos.
    // lut, when given, replaces the coverage computation (the colour's alpha is then unused).
    void Draw(SImage& img, Point pos, uint32_t argb, const uint8_t* lut, int mode) const;
    // Lights and shades img under the mask from the heights that profile (256 ints indexed by
    // mask value) gives the two mask samples at distance on either side along angle (radians).
    void Emboss(SImage& img, Point pos, const int* profile, float distance, float angle) const;
    // The same shading as a layer of light and shade over img, for drawing img over an opaque
    // colour: img over it then gives what Emboss makes of img drawn over it. Pixels img leaves
    // transparent get the light or shade alone.
    void EmbossLayer(SImage& img, Point pos, const int* profile, float distance, float angle) const;

    uint8_t* buf = nullptr;
    int w = 0;
    int h = 0;
};
