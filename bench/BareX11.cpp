/*
 * Opens an Xlib window, waits for its first Expose, then puts caller-owned 32-bit pixel buffers
 * into it with XPutImage and a flush. Open fills an Impl with the display, window, GC and default
 * visual. Put wraps the caller's buffer in a short-lived XImage on each call. The destructor frees
 * the GC, then the window, then the display.
 */
#include "BareX11.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>


struct BareX11::Impl {
    Display* dpy = nullptr;
    Window win = 0;
    GC gc = nullptr;
    int depth = 0;
    Visual* visual = nullptr;
};

BareX11::BareX11(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

BareX11::~BareX11()
{
    if (impl_->gc) XFreeGC(impl_->dpy, impl_->gc);
    if (impl_->win) XDestroyWindow(impl_->dpy, impl_->win);
    // Runs unconditionally: Open builds a BareX11 only after XOpenDisplay succeeded, so every
    // instance holds a display.
    XCloseDisplay(impl_->dpy);
}

std::unique_ptr<BareX11> BareX11::Open(int w, int h, std::string& error)
{
    auto impl = std::make_unique<Impl>();
    impl->dpy = XOpenDisplay(nullptr);
    if (!impl->dpy) {
        error = "cannot open the display";
        return nullptr;
    }
    Display* dpy = impl->dpy;
    const int screen = DefaultScreen(dpy);
    impl->depth = DefaultDepth(dpy, screen);
    impl->visual = DefaultVisual(dpy, screen);
    impl->win = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 0, 0, unsigned(w), unsigned(h), 0, 0, 0);
    impl->gc = XCreateGC(dpy, impl->win, 0, nullptr);
    // Like the program's windows: nothing is drawn into the window before its first put.
    XSetWindowBackgroundPixmap(dpy, impl->win, None);
    XSelectInput(dpy, impl->win, ExposureMask);
    XMapWindow(dpy, impl->win);
    // Mapped and drawable before the first put is timed.
    for (XEvent e;;) {
        // Blocks until the server sends an Expose; events of any other type are dropped.
        XNextEvent(dpy, &e);
        if (e.type == Expose) break;
    }
    // The object is made before the depth check so that a failed Open still frees the window, GC
    // and display through the destructor.
    auto bare = std::unique_ptr<BareX11>(new BareX11(std::move(impl)));
    if (bare->impl_->depth != 24 && bare->impl_->depth != 32) {
        error = "a display of 24 or 32 bits is needed";
        return nullptr;
    }
    return bare;
}

void BareX11::Put(const uint32_t* pixels, int w, int h, int x, int y)
{
    Impl& d = *impl_;
    // Xlib only reads the pixels of an image it puts.
    char* data = reinterpret_cast<char*>(const_cast<uint32_t*>(pixels));
    XImage* img = XCreateImage(d.dpy, d.visual, unsigned(d.depth), ZPixmap, 0, data,
                               unsigned(w), unsigned(h), 32, w * 4);
    if (!img) return;
    XPutImage(d.dpy, d.win, d.gc, img, 0, 0, x, y, unsigned(w), unsigned(h));
    XFlush(d.dpy);
    img->data = nullptr;  // the pixels are the caller's
    // Clearing data first keeps XDestroyImage from freeing the buffer.
    XDestroyImage(img);
}
