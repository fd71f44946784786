// Where the visible windows of one native window lie in its frame, kept between changes of
// its layout, so that composing a small rectangle looks only at the windows over it instead of
// walking every window of the tree. The windows are layers in painting order (a parent before
// its children, siblings bottom to top), each clipped to its parents; the frame is cut into
// square tiles, and each tile lists the layers that reach into it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Rect.h"
#include "platform/window/Backend.h"
#include "platform/window/PixelBuffer.h"

// The pixels a layer shows: a window's surface, or pixels the window keeps itself.
struct LayerImage {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;

    static LayerImage Of(const PixelBuffer& b) { return {b.pixels.data(), b.width, b.height, b.width}; }
    Rect Bounds() const { return {0, 0, width, height}; }
    const uint32_t* Row(int y) const { return pixels + static_cast<size_t>(y) * stride; }
};

class CompositionMap {
public:
    // Set when a window of the tree is shown, hidden, moved, resized, made or destroyed; the
    // map is built again before the next composition.
    bool stale = true;

    // Starts a new map of a frame of the given size.
    void Clear(Size frame);
    // A window's image with its client origin in frame pixels and the part of the frame it
    // shows in (its rectangle within its parents). Layers come in painting order. Answers the
    // layer's number, or -1 when it shows nowhere.
    // own, when it has pixels, is what the window shows instead of its surface (of the
    // surface's size).
    int Add(const PixelBuffer* surface, Point origin, const Rect& clip, const LayerImage& own = {});
    // Lists the layers of each tile and finds those no other layer lies over; the map is
    // ready to compose.
    void Finish();
    // Fills r (frame pixels) of f: each pixel from the topmost layer over it, copied once.
    void Compose(const Rect& r, const FrameMemory& f);
    // Fills r from the one layer given, when it is still that image's layer, nothing lies over
    // it and r lies within it (what Compose would do there, without looking for the layers
    // over r); false, with nothing done, otherwise.
    bool ComposeLayer(int layer, const PixelBuffer* surface, const Rect& r, const FrameMemory& f);

    static constexpr int kTile = 64;

private:
    struct Layer {
        // The surface is read when the layer is composed: it may get its pixels only then.
        const PixelBuffer* surface;
        LayerImage own;
        LayerImage Image() const { return own.pixels ? own : LayerImage::Of(*surface); }
        Point origin;
        Rect clip;
        bool uncovered = false;  // no later layer overlaps it
    };
    template <class F>
    void EachTile(const Rect& r, F&& f) const;
    bool Covered(uint32_t layer) const;
    void ComposeFrom(const uint32_t* layers, size_t count, const Rect& r, const FrameMemory& f);

    std::vector<Layer> layers_;
    std::vector<uint32_t> all_;         // every layer, for rectangles over many tiles
    int tilesX_ = 0, tilesY_ = 0;
    std::vector<uint32_t> tileStart_;   // tile t lists tileLayers_[tileStart_[t] .. tileStart_[t + 1])
    std::vector<uint32_t> tileLayers_;
    std::vector<Rect> rest_, next_;     // the parts still to fill, kept to spare allocations
};
