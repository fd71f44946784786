// A window made with Xlib alone and an image put into it the plain way (XPutImage, then a
// flush, as the window system puts a small part): the floor under presenting a small part on a
// display. Kept apart from the window system's headers, whose names Xlib's would clash with.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class BareX11 {
public:
    // A mapped w by h window on $DISPLAY, or null with the reason in error.
    static std::unique_ptr<BareX11> Open(int w, int h, std::string& error);
    ~BareX11();
    BareX11(const BareX11&) = delete;
    BareX11& operator=(const BareX11&) = delete;

    // Puts the w by h pixels (0xAARRGGBB, rows of w) at (x, y) of the window and flushes.
    void Put(const uint32_t* pixels, int w, int h, int x, int y);

private:
    struct Impl;
    explicit BareX11(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};
