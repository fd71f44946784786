#include <poll.h>

#include <algorithm>
#include <cstring>

#include "platform/window/X11BackendImpl.h"

namespace {

// Images whose pixels are laid out as ours are composed into directly.
bool IsDirect(const XImage* img)
{
    return img->bits_per_pixel == 32 && img->red_mask == 0xff0000 && img->green_mask == 0xff00 &&
           img->blue_mask == 0xff && img->byte_order == LSBFirst && img->bytes_per_line % 4 == 0;
}

}  // namespace

void X11Backend::FreeImage(Native& n)
{
    if (!n.image) return;
#ifdef QUILLANE_HAVE_XSHM
    if (n.imageShm) {
        XShmDetach(dpy_, &n.shmInfo);
        XSync(dpy_, False);
        shmdt(n.shmInfo.shmaddr);
        n.image->data = nullptr;
    }
#endif
    XDestroyImage(n.image);
    n.image = nullptr;
    n.imageShm = false;
    n.putPending = false;
}

bool X11Backend::EnsureImage(Native& n, int w, int h)
{
    if (n.image && n.image->width == w && n.image->height == h) return true;
    FreeImage(n);
#ifdef QUILLANE_HAVE_XSHM
    if (shm_) {
        XImage* img = XShmCreateImage(dpy_, visual_, depth_, ZPixmap, nullptr, &n.shmInfo, w, h);
        if (img) {
            n.shmInfo.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(img->bytes_per_line) * h, IPC_CREAT | 0600);
            void* addr = n.shmInfo.shmid >= 0 ? shmat(n.shmInfo.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
            if (addr != reinterpret_cast<void*>(-1)) {
                n.shmInfo.shmaddr = img->data = static_cast<char*>(addr);
                n.shmInfo.readOnly = False;
                g_lastXError = 0;
                XShmAttach(dpy_, &n.shmInfo);
                XSync(dpy_, False);
                shmctl(n.shmInfo.shmid, IPC_RMID, nullptr);  // freed once both sides detach
                if (!g_lastXError) {
                    n.image = img;
                    n.imageShm = true;
                    n.direct = IsDirect(img);
                    return true;
                }
                shmdt(addr);
            } else if (n.shmInfo.shmid >= 0) {
                shmctl(n.shmInfo.shmid, IPC_RMID, nullptr);
            }
            img->data = nullptr;
            XDestroyImage(img);
        }
        shm_ = false;  // not for this display: plain images from now on
    }
#endif
    XImage* img = XCreateImage(dpy_, visual_, depth_, ZPixmap, 0, nullptr, w, h, 32, 0);
    if (!img) return false;
    img->data = static_cast<char*>(std::malloc(static_cast<size_t>(img->bytes_per_line) * h));
    if (!img->data) {
        XDestroyImage(img);
        return false;
    }
    n.image = img;
    n.direct = IsDirect(img);
    return true;
}

// Converts the staging pixels to an image of another pixel format.
void X11Backend::FillImage(Native& n, const Rect& r)
{
    XImage* img = n.image;
    auto place = [](unsigned long v, unsigned long mask) {
        if (!mask) return 0ul;
        int shift = __builtin_ctzl(mask);
        unsigned long width = mask >> shift;
        return ((v * width / 255) << shift) & mask;
    };
    for (int y = r.top; y < r.bottom; y++) {
        const uint32_t* src = n.staging.Row(y);
        for (int x = r.left; x < r.right; x++) {
            uint32_t p = src[x];
            unsigned long rr = (p >> 16) & 0xff, gg = (p >> 8) & 0xff, bb = p & 0xff;
            XPutPixel(img, x, y, place(rr, img->red_mask) | place(gg, img->green_mask) | place(bb, img->blue_mask));
        }
    }
}

namespace {

constexpr int64_t kShmMinPixels = 128 * 128;

struct PutWait {
    int type;
    Window window;
};

Bool IsPutDone(Display*, XEvent* e, XPointer arg)
{
    auto* w = reinterpret_cast<PutWait*>(arg);
    return e->type == w->type && e->xany.window == w->window;
}

}  // namespace

// The server reads a shared image after the put request and says when it is done; the image
// is written again only after that, so no frame waits for a round trip to the server.
void X11Backend::AwaitPut(Native& n)
{
    PutWait want{shmCompletion_, n.xw};
    for (int i = 0; n.putPending && i < 200; i++) {
        XEvent e;
        if (XCheckIfEvent(dpy_, &e, IsPutDone, reinterpret_cast<XPointer>(&want))) break;
        pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
        poll(&p, 1, 10);
    }
    if (n.putPending) XSync(dpy_, False);  // no notice came (the put failed): the server is done anyway
    n.putPending = false;
}

FrameMemory X11Backend::NativeFrame(WndHandle w, Size size)
{
    Native* n = Find(w);
    if (!n || size.cx <= 0 || size.cy <= 0 || !EnsureImage(*n, size.cx, size.cy)) return {};
    if (n->putPending) AwaitPut(*n);
    if (!n->direct) {
        if (n->staging.width != size.cx || n->staging.height != size.cy) n->staging.Create(size.cx, size.cy);
        return {n->staging.pixels.data(), size.cx, size.cy, size.cx};
    }
    return {reinterpret_cast<uint32_t*>(n->image->data), size.cx, size.cy, n->image->bytes_per_line / 4};
}

void X11Backend::Present(WndHandle w, const Rect& dirty)
{
    Native* n = Find(w);
    if (!n || !n->image) return;
    Rect r;
    if (!r.IntersectRect(dirty, Rect(0, 0, n->image->width, n->image->height))) return;
    if (n->putPending) AwaitPut(*n);  // an expose between two frames
    if (!n->direct) FillImage(*n, r);
#ifdef QUILLANE_HAVE_XSHM
    // Shared memory saves copying a large part through the connection, but its notice costs
    // a round trip before the next frame; a small part (a caret, a hover) goes the plain way.
    if (n->imageShm && static_cast<int64_t>(r.Width()) * r.Height() >= kShmMinPixels) {
        XShmPutImage(dpy_, n->xw, gc_, n->image, r.left, r.top, r.left, r.top, r.Width(), r.Height(), True);
        n->putPending = true;
        XFlush(dpy_);
        return;
    }
#endif
    XPutImage(dpy_, n->xw, gc_, n->image, r.left, r.top, r.left, r.top, r.Width(), r.Height());
    XFlush(dpy_);
}
