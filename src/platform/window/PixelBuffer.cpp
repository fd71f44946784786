#include "platform/window/PixelBuffer.h"

#include <algorithm>
#include <cstring>

#include "platform/window/RectOps.h"

void PixelBuffer::Create(int w, int h, uint32_t fill)
{
    width = std::max(w, 0);
    height = std::max(h, 0);
    pixels.assign(static_cast<size_t>(width) * height, fill);
}

void PixelBuffer::Reshape(int w, int h)
{
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (w == width && h == height) return;
    width = w;
    height = h;
    std::vector<uint32_t>().swap(pixels);
}

void PixelBuffer::Realize()
{
    const size_t n = static_cast<size_t>(width) * height;
    if (pixels.size() != n) pixels.assign(n, 0);
}

void PixelBuffer::Fill(const Rect& r, uint32_t color)
{
    Rect c;
    if (!Overlap(r, Bounds(), c)) return;
    for (int y = c.top; y < c.bottom; y++) std::fill(Row(y) + c.left, Row(y) + c.right, color);
}

void PixelBuffer::CopyPixels(const uint32_t* src, int w, int h, int stride, int dx, int dy)
{
    Rect c;
    if (!Overlap(Rect(dx, dy, dx + w, dy + h), Bounds(), c)) return;
    const uint32_t* s = src + static_cast<size_t>(c.top - dy) * stride + (c.left - dx);
    const size_t rowBytes = static_cast<size_t>(c.Width()) * sizeof(uint32_t);
    // Whole rows of both, as when a window shows an image of its own width, lie end to end:
    // one block instead of a call per row, which for a small window costs more than its bytes.
    if (c.Width() == width && stride == width) {
        std::memcpy(Row(c.top), s, rowBytes * static_cast<size_t>(c.Height()));
        return;
    }
    for (int y = c.top; y < c.bottom; y++, s += stride) std::memcpy(Row(y) + c.left, s, rowBytes);
}

void PixelBuffer::CopyFrom(const PixelBuffer& src, const Rect& srcRect, int dx, int dy)
{
    Rect s;
    if (!Overlap(srcRect, src.Bounds(), s)) return;
    dx += s.left - srcRect.left;
    dy += s.top - srcRect.top;
    CopyPixels(src.Row(s.top) + s.left, s.Width(), s.Height(), src.width, dx, dy);
}
