// A small anti-aliased drawing surface for the pictures the data tool draws itself: shapes are
// given as functions that answer a point's colour (or nothing outside the shape), sampled 4 by 4
// times per pixel and laid over what is already there.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ArtColor {
    float r = 0, g = 0, b = 0, a = 1;  // straight alpha, 0..1
};

ArtColor ArtRgb(uint32_t rgb, float a = 1);
ArtColor ArtMix(const ArtColor& c1, const ArtColor& c2, float t);

class ArtCanvas {
public:
    // The colour of the shape at (x, y) in pixel units (pixel centres at +0.5), or nothing.
    using Shape = std::function<std::optional<ArtColor>(float x, float y)>;

    ArtCanvas(int w, int h);

    int width() const { return w_; }
    int height() const { return h_; }

    // Lays the shape over the pixels of the box (x0, y0)-(x1, y1), clipped to the canvas.
    void Paint(const Shape& shape, float x0, float y0, float x1, float y1);
    void Paint(const Shape& shape) { Paint(shape, 0, 0, float(w_), float(h_)); }

    // Straight-alpha 0xAARRGGBB pixels, rows top-down.
    std::vector<uint32_t> Pixels() const;

private:
    void Over(int x, int y, float r, float g, float b, float a);

    int w_, h_;
    std::vector<float> px_;  // premultiplied r, g, b, a per pixel
};

// A PNG file of straight-alpha 0xAARRGGBB pixels.
std::vector<uint8_t> EncodeArtPng(const std::vector<uint32_t>& pixels, int w, int h);
