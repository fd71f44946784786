// The target of one paint: opened in a MSG_PAINT handler, it hands out the window's image of
// its client size (asking the window to erase first when the invalidation asked for it) and
// marks the window painted when it closes. What the image holds is composited onto the
// screen with the window's children above it.
#pragma once

#include <cstdint>

#include "platform/Rect.h"
#include "platform/window/PixelBuffer.h"

class Wnd;

class PaintDc {
public:
    explicit PaintDc(Wnd* w);
    ~PaintDc();
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;

    // The client-size image; an empty image when the window is gone.
    PixelBuffer& Surface() { return surface_ ? *surface_ : empty_; }
    // The part that needs painting, in client pixels.
    const Rect& Dirty() const { return dirty_; }
    Rect Client() const { return surface_ ? surface_->Bounds() : Rect(); }

    void FillRect(const Rect& r, uint32_t color) { Surface().Fill(r, color); }
    // Copies an image to (x, y) of the client area, clipped to it.
    void Blit(const PixelBuffer& img, int x, int y) { Surface().CopyFrom(img, img.Bounds(), x, y); }
    void Blit(const uint32_t* pixels, int w, int h, int stride, int x, int y)
    {
        Surface().CopyPixels(pixels, w, h, stride, x, y);
    }

private:
    uint32_t handle_ = 0;
    PixelBuffer* surface_ = nullptr;
    PixelBuffer empty_;
    Rect dirty_;
};
