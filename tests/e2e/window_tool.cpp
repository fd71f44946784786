// What the program's end-to-end run needs from the X server beyond xdotool:
//   e2e_window_tool shot <window id> <file.png>   writes the window's pixels as a PNG file
//                                                 ("root" for the whole screen)
//   e2e_window_tool close <window id>             asks the window to close as a window
//                                                 manager does (WM_DELETE_WINDOW)
//   e2e_window_tool ask <window id> close|restore|iconify
//                                                 asks the window manager, as a taskbar or a
//                                                 pager does, to close the window, to take it
//                                                 out of the maximised state or to iconify it
#include "imaging/PictureFile.h"
#include "platform/window/PixelBuffer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int Shot(Display* dpy, Window w, const char* path)
{
    XWindowAttributes wa;
    if (!XGetWindowAttributes(dpy, w, &wa)) return 1;
    XImage* img = XGetImage(dpy, w, 0, 0, wa.width, wa.height, AllPlanes, ZPixmap);
    if (!img) return 1;
    PixelBuffer pb(wa.width, wa.height);
    for (int y = 0; y < wa.height; ++y)
        for (int x = 0; x < wa.width; ++x) pb.Row(y)[x] = 0xFF000000u | (XGetPixel(img, x, y) & 0xFFFFFFu);
    XDestroyImage(img);
    const std::vector<uint8_t> png = PictureFile::EncPng(pb);
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return 1;
    const bool ok = !png.empty() && std::fwrite(png.data(), 1, png.size(), f) == png.size();
    return std::fclose(f) == 0 && ok ? 0 : 1;
}

int Close(Display* dpy, Window w)
{
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, w, False, NoEventMask, &e);
    XSync(dpy, False);
    return 0;
}

// A request to the window manager about a window, from a pager (source indication 2).
int Ask(Display* dpy, Window w, const char* what)
{
    const bool close = std::strcmp(what, "close") == 0, iconify = std::strcmp(what, "iconify") == 0;
    if (!close && !iconify && std::strcmp(what, "restore") != 0) return 2;
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.format = 32;
    if (iconify) {
        e.xclient.message_type = XInternAtom(dpy, "WM_CHANGE_STATE", False);
        e.xclient.data.l[0] = IconicState;
    } else if (close) {
        e.xclient.message_type = XInternAtom(dpy, "_NET_CLOSE_WINDOW", False);
        e.xclient.data.l[0] = CurrentTime;
        e.xclient.data.l[1] = 2;
    } else {
        e.xclient.message_type = XInternAtom(dpy, "_NET_WM_STATE", False);
        e.xclient.data.l[0] = 0;  // remove
        e.xclient.data.l[1] = static_cast<long>(XInternAtom(dpy, "_NET_WM_STATE_MAXIMIZED_VERT", False));
        e.xclient.data.l[2] = static_cast<long>(XInternAtom(dpy, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
        e.xclient.data.l[3] = 2;
    }
    XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(dpy, False);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool shot = argc == 4 && std::strcmp(argv[1], "shot") == 0;
    const bool close = argc == 3 && std::strcmp(argv[1], "close") == 0;
    const bool ask = argc == 4 && std::strcmp(argv[1], "ask") == 0;
    if (!shot && !close && !ask) {
        std::fprintf(stderr, "usage: e2e_window_tool shot <window id> <file.png> | close <window id> |"
                             " ask <window id> close|restore|iconify\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "e2e_window_tool: no display\n");
        return 2;
    }
    const Window w = std::strcmp(argv[2], "root") == 0 ? DefaultRootWindow(dpy) : std::strtoul(argv[2], nullptr, 0);
    const int status = shot ? Shot(dpy, w, argv[3]) : ask ? Ask(dpy, w, argv[3]) : Close(dpy, w);
    XCloseDisplay(dpy);
    return status;
}
