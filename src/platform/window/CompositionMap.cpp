#include "platform/window/CompositionMap.h"

#include <algorithm>
#include <cstring>

#include "platform/ThreadPool.h"
#include "platform/window/RectOps.h"

namespace {

bool Contains(const Rect& outer, const Rect& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// a without b (which overlaps it in i), as up to four bands appended to out.
void Subtract(const Rect& a, const Rect& i, std::vector<Rect>& out)
{
    if (a.top < i.top) out.push_back({a.left, a.top, a.right, i.top});
    if (i.bottom < a.bottom) out.push_back({a.left, i.bottom, a.right, a.bottom});
    if (a.left < i.left) out.push_back({a.left, i.top, i.left, i.bottom});
    if (i.right < a.right) out.push_back({i.right, i.top, a.right, i.bottom});
}

// Rows of w pixels, kBytes / 4 <= w <= kBytes / 2, as two copies of fixed size, the second
// ending where the row ends (they overlap in the middle). The compiler puts each copy inline
// as a few moves, where a loop over chunks and its tail cost a small row more than its bytes.
template <size_t kBytes>
void CopyRowsPaired(uint32_t* d, const uint32_t* s, int w, int rows, size_t dstStride, size_t srcStride)
{
    const size_t back = static_cast<size_t>(w) - kBytes / sizeof(uint32_t);
    for (int y = 0; y < rows; y++, s += srcStride, d += dstStride) {
        std::memcpy(d, s, kBytes);
        std::memcpy(d + back, s + back, kBytes);
    }
}

// Copies the part r (frame pixels, within the image) of an image whose top-left corner is at
// origin. The rows of a small repaint (a caret, a hover) are a few dozen bytes, where a
// library call per row costs more than the copy itself, so rows of up to 32 pixels are copied
// inline, in a loop chosen once for their width. The row pointers are kept in locals: read
// through the buffers on every row, they are fetched again after each store, which may for
// all the compiler knows have changed them.
void CopyToFrame(const LayerImage& src, Point origin, const Rect& r, const FrameMemory& f)
{
    const int w = r.right - r.left, rows = r.bottom - r.top;
    const size_t srcStride = static_cast<size_t>(src.stride), dstStride = static_cast<size_t>(f.stride);
    const uint32_t* s = src.Row(r.top - origin.y) + (r.left - origin.x);
    uint32_t* d = f.Row(r.top) + r.left;
    // The smallest steps that hold the row: a row of 16 pixels is two copies of 8, not two of 16.
    if (w > 16 && w <= 32) return CopyRowsPaired<64>(d, s, w, rows, dstStride, srcStride);
    if (w > 8 && w <= 16) return CopyRowsPaired<32>(d, s, w, rows, dstStride, srcStride);
    if (w > 4 && w <= 8) return CopyRowsPaired<16>(d, s, w, rows, dstStride, srcStride);
    if (w >= 2 && w <= 4) return CopyRowsPaired<8>(d, s, w, rows, dstStride, srcStride);
    if (w == 1) {
        for (int y = 0; y < rows; y++, s += srcStride, d += dstStride) *d = *s;
        return;
    }
    const size_t bytes = static_cast<size_t>(w) * sizeof(uint32_t);
    const auto copy = [&](int y0, int y1) {
        for (int y = y0; y < y1; y++) std::memcpy(d + y * dstStride, s + y * srcStride, bytes);
    };
    // A frame's worth of rows is more than one core's share of the memory's bandwidth.
    if (int64_t(w) * rows < 2 * ThreadPool::kMinPiecePixels) copy(0, rows);
    else ParallelRows(rows, w, copy);
}

}  // namespace

void CompositionMap::Clear(Size frame)
{
    layers_.clear();
    tilesX_ = (std::max(frame.cx, 0) + kTile - 1) / kTile;
    tilesY_ = (std::max(frame.cy, 0) + kTile - 1) / kTile;
}

int CompositionMap::Add(const PixelBuffer* surface, Point origin, const Rect& clip, const LayerImage& own)
{
    // A layer never reaches past its own image, so a copy from it stays inside it.
    Rect in = own.pixels ? own.Bounds() : surface->Bounds(), c;
    in.OffsetRect(origin.x, origin.y);
    if (!Overlap(in, clip, c)) return -1;
    layers_.push_back({surface, own, origin, c});
    return static_cast<int>(layers_.size() - 1);
}

// Calls f with the number of each tile r reaches into.
template <class F>
void CompositionMap::EachTile(const Rect& r, F&& f) const
{
    const int x0 = r.left / kTile, x1 = std::min((r.right - 1) / kTile, tilesX_ - 1);
    const int y0 = r.top / kTile, y1 = std::min((r.bottom - 1) / kTile, tilesY_ - 1);
    for (int y = std::max(y0, 0); y <= y1; y++)
        for (int x = std::max(x0, 0); x <= x1; x++) f(static_cast<size_t>(y) * tilesX_ + x);
}

// Two passes over the layers, a count and a fill, give every tile's list in one array.
void CompositionMap::Finish()
{
    const size_t tiles = static_cast<size_t>(tilesX_) * tilesY_;
    tileStart_.assign(tiles + 1, 0);
    for (const Layer& l : layers_) EachTile(l.clip, [&](size_t t) { tileStart_[t + 1]++; });
    for (size_t t = 0; t < tiles; t++) tileStart_[t + 1] += tileStart_[t];
    tileLayers_.resize(tileStart_[tiles]);
    std::vector<uint32_t> fill(tileStart_.begin(), tileStart_.end() - 1);
    for (uint32_t i = 0; i < layers_.size(); i++) EachTile(layers_[i].clip, [&](size_t t) { tileLayers_[fill[t]++] = i; });
    all_.resize(layers_.size());
    for (uint32_t i = 0; i < all_.size(); i++) all_[i] = i;
    for (uint32_t i = 0; i < layers_.size(); i++) layers_[i].uncovered = !Covered(i);
    stale = false;
}

// Whether a later layer overlaps the layer. The tiles list their layers in painting order, so
// only each tile's last entries need a look.
bool CompositionMap::Covered(uint32_t layer) const
{
    const Rect& clip = layers_[layer].clip;
    bool covered = false;
    EachTile(clip, [&](size_t t) {
        for (uint32_t k = tileStart_[t + 1]; !covered && k > tileStart_[t] && tileLayers_[k - 1] > layer; k--) {
            Rect in;
            covered = Overlap(layers_[tileLayers_[k - 1]].clip, clip, in);
        }
    });
    return covered;
}

bool CompositionMap::ComposeLayer(int layer, const PixelBuffer* surface, const Rect& r, const FrameMemory& f)
{
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size() || r.IsRectEmpty()) return false;
    const Layer& l = layers_[static_cast<size_t>(layer)];
    if (l.surface != surface || !l.uncovered || !Contains(l.clip, r)) return false;
    CopyToFrame(l.Image(), l.origin, r, f);
    return true;
}

// A rectangle within a few tiles is composed tile by tile from the tiles' short lists; a
// larger one is mostly copying, and walks the whole list once.
void CompositionMap::Compose(const Rect& r, const FrameMemory& f)
{
    if (r.IsRectEmpty() || tilesX_ <= 0 || tilesY_ <= 0) return;
    const int x0 = r.left / kTile, x1 = (r.right - 1) / kTile;
    const int y0 = r.top / kTile, y1 = (r.bottom - 1) / kTile;
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > 4 || x1 >= tilesX_ || y1 >= tilesY_ || x0 < 0 || y0 < 0) {
        ComposeFrom(all_.data(), all_.size(), r, f);
        return;
    }
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) {
            const Rect tile(x * kTile, y * kTile, (x + 1) * kTile, (y + 1) * kTile);
            Rect piece;
            if (!Overlap(tile, r, piece)) continue;
            const size_t t = static_cast<size_t>(y) * tilesX_ + x;
            ComposeFrom(tileLayers_.data() + tileStart_[t], tileStart_[t + 1] - tileStart_[t], piece, f);
        }
}

// From the topmost layer down: each takes what is left of r under it, until nothing is left.
void CompositionMap::ComposeFrom(const uint32_t* list, size_t count, const Rect& r, const FrameMemory& f)
{
    size_t i = count;
    // Most small repaints lie wholly within the topmost window over them.
    while (i > 0) {
        const Layer& l = layers_[list[--i]];
        Rect in;
        if (!Overlap(l.clip, r, in)) continue;
        if (Contains(l.clip, r)) {
            CopyToFrame(l.Image(), l.origin, r, f);
            return;
        }
        ++i;
        break;
    }
    rest_.assign(1, r);
    while (i > 0 && !rest_.empty()) {
        const Layer& l = layers_[list[--i]];
        next_.clear();
        for (const Rect& piece : rest_) {
            Rect in;
            if (!Overlap(l.clip, piece, in)) {
                next_.push_back(piece);
                continue;
            }
            CopyToFrame(l.Image(), l.origin, in, f);
            Subtract(piece, in, next_);
        }
        rest_.swap(next_);
    }
}
