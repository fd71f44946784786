// A plain 32-bit image: rows top to bottom, each pixel 0xAARRGGBB (blue in the lowest byte).
// The paint target of windows and the frame a backend puts on the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Rect.h"

struct PixelBuffer {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    PixelBuffer() = default;
    PixelBuffer(int w, int h, uint32_t fill = 0) { Create(w, h, fill); }

    // Negative sizes count as 0.
    void Create(int w, int h, uint32_t fill = 0);
    // Takes the size only: the pixels come with Realize. A window is sized several times
    // before its first paint (made at the work area, then laid out), and only the size it
    // paints at needs memory.
    void Reshape(int w, int h);
    // Gives a reshaped image its pixels, cleared to 0; an image that has them keeps them.
    void Realize();
    bool Empty() const { return width <= 0 || height <= 0; }
    Rect Bounds() const { return {0, 0, width, height}; }

    uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const uint32_t* Row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
    uint32_t At(int x, int y) const { return Row(y)[x]; }

    // Both clip to the image.
    void Fill(const Rect& r, uint32_t color);
    // Copies (no blending) src's rectangle srcRect to (dx, dy) of this image.
    void CopyFrom(const PixelBuffer& src, const Rect& srcRect, int dx, int dy);
    // Copies rows of another pixel store: w by h pixels, stride in pixels.
    void CopyPixels(const uint32_t* src, int w, int h, int stride, int dx, int dy);
};
