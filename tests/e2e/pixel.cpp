// Prints the colour of one pixel of an X window as RRGGBB: e2e_pixel <window id> <x> <y>.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: e2e_pixel <window id> <x> <y>\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "e2e_pixel: no display\n");
        return 2;
    }
    Window w = std::strtoul(argv[1], nullptr, 0);
    XImage* img = XGetImage(dpy, w, std::atoi(argv[2]), std::atoi(argv[3]), 1, 1, AllPlanes, ZPixmap);
    if (!img) {
        std::fprintf(stderr, "e2e_pixel: cannot read the window\n");
        return 1;
    }
    unsigned long p = XGetPixel(img, 0, 0);
    std::printf("%06lx\n", p & 0xffffff);
    XDestroyImage(img);
    XCloseDisplay(dpy);
    return 0;
}
