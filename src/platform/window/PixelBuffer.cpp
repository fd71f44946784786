#include "platform/window/PixelBuffer.h"

#include <algorithm>
#include <cstring>

void PixelBuffer::Create(int w, int h, uint32_t fill)
{
    width = std::max(w, 0);
    height = std::max(h, 0);
    pixels.assign(static_cast<size_t>(width) * height, fill);
}

void PixelBuffer::Fill(const Rect& r, uint32_t color)
{
    Rect c;
    if (!c.IntersectRect(r, Bounds())) return;
    for (int y = c.top; y < c.bottom; y++) std::fill(Row(y) + c.left, Row(y) + c.right, color);
}

void PixelBuffer::CopyPixels(const uint32_t* src, int w, int h, int stride, int dx, int dy)
{
    Rect c;
    if (!c.IntersectRect(Rect(dx, dy, dx + w, dy + h), Bounds())) return;
    for (int y = c.top; y < c.bottom; y++) {
        const uint32_t* s = src + static_cast<size_t>(y - dy) * stride + (c.left - dx);
        std::memcpy(Row(y) + c.left, s, static_cast<size_t>(c.Width()) * sizeof(uint32_t));
    }
}

void PixelBuffer::CopyFrom(const PixelBuffer& src, const Rect& srcRect, int dx, int dy)
{
    Rect s;
    if (!s.IntersectRect(srcRect, src.Bounds())) return;
    dx += s.left - srcRect.left;
    dy += s.top - srcRect.top;
    CopyPixels(src.Row(s.top) + s.left, s.Width(), s.Height(), src.width, dx, dy);
}
