/*
 * Implements the canvas. Paint samples a shape 4 by 4 times in each pixel of a clipped box,
 * averages the premultiplied samples and lays them through Over onto the stored premultiplied
 * floats, over whatever earlier Paint calls left. Pixels then divides by alpha and packs bytes.
 */
#include "ArtCanvas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSub = 4;  // samples per pixel along each axis

// Rounds to nearest: 0.5 gives 127.5 + 0.5, so 128. Values outside 0..1 are clamped first.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

} // namespace

ArtColor ArtRgb(uint32_t rgb, float a)
{
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

ArtColor ArtMix(const ArtColor& c1, const ArtColor& c2, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {c1.r + (c2.r - c1.r) * t, c1.g + (c2.g - c1.g) * t, c1.b + (c2.b - c1.b) * t,
            c1.a + (c2.a - c1.a) * t};
}

// Every channel starts at zero, so the canvas starts fully transparent.
ArtCanvas::ArtCanvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * h * 4, 0.0f) {}

void ArtCanvas::Over(int x, int y, float r, float g, float b, float a)
{
    // There is no bounds check: x and y must lie inside the canvas, as Paint's clipping ensures.
    float* p = &px_[(size_t(y) * w_ + x) * 4];
    const float keep = 1 - a;
    p[0] = r + p[0] * keep;
    p[1] = g + p[1] * keep;
    p[2] = b + p[2] * keep;
    p[3] = a + p[3] * keep;
}

void ArtCanvas::Paint(const Shape& shape, float x0, float y0, float x1, float y1)
{
    const int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
    const int ix1 = std::min(w_, int(std::ceil(x1))), iy1 = std::min(h_, int(std::ceil(y1)));
    const float step = 1.0f / kSub, weight = 1.0f / (kSub * kSub);
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    // Sample points sit at sub-pixel centres, at offsets 0.125, 0.375, 0.625 and
                    // 0.875 from the pixel's corner.
                    const auto c = shape(x + (sx + 0.5f) * step, y + (sy + 0.5f) * step);
                    if (!c) continue;
                    r += c->r * c->a;
                    g += c->g * c->a;
                    b += c->b * c->a;
                    a += c->a;
                }
            // Missed samples count as zero, so coverage becomes alpha: 8 opaque hits out of 16
            // give a = 0.5.
            if (a > 0) Over(x, y, r * weight, g * weight, b * weight, a * weight);
        }
}

std::vector<uint32_t> ArtCanvas::Pixels() const
{
    std::vector<uint32_t> out(size_t(w_) * h_);
    for (size_t i = 0; i < out.size(); ++i) {
        const float* p = &px_[i * 4];
        const float a = p[3];
        // Fully transparent pixels come out as 0x00000000.
        const float inv = a > 0 ? 1 / a : 0;
        out[i] = uint32_t(ToByte(a)) << 24 | uint32_t(ToByte(p[0] * inv)) << 16 |
                 uint32_t(ToByte(p[1] * inv)) << 8 | ToByte(p[2] * inv);
    }
    return out;
}

