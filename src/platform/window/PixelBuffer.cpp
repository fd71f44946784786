#include "platform/window/PixelBuffer.h"

#include <algorithm>
#include <cstring>

#include "platform/ThreadPool.h"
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
    // A large copy is more than one core's share of the memory's bandwidth: its rows go to
    // the pixel threads in blocks.
    const bool block = c.Width() == width && stride == width;
    const auto rows = [&](int y0, int y1) {
        const uint32_t* from = s + static_cast<size_t>(y0) * stride;
        if (block) {
            std::memcpy(Row(c.top + y0), from, rowBytes * static_cast<size_t>(y1 - y0));
            return;
        }
        for (int y = y0; y < y1; y++, from += stride) std::memcpy(Row(c.top + y) + c.left, from, rowBytes);
    };
    if (int64_t(c.Width()) * c.Height() < 2 * ThreadPool::kMinPiecePixels) rows(0, c.Height());
    else ParallelRows(c.Height(), c.Width(), rows);
}

void PixelBuffer::CopyFrom(const PixelBuffer& src, const Rect& srcRect, int dx, int dy)
{
    Rect s;
    if (!Overlap(srcRect, src.Bounds(), s)) return;
    dx += s.left - srcRect.left;
    dy += s.top - srcRect.top;
    CopyPixels(src.Row(s.top) + s.left, s.Width(), s.Height(), src.width, dx, dy);
}
