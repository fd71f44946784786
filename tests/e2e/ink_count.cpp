// Counts the pixels of a rectangle of an X window that are not the background colour:
// e2e_ink_count <window id> <x0> <y0> <x1> <y1> [RRGGBB, default ffffff]. Prints the count.
// A shadow or glow drawn around an object adds ink around it; taking it away removes it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 6 && argc != 7) {
        std::fprintf(stderr, "usage: e2e_ink_count <window id> <x0> <y0> <x1> <y1> [RRGGBB]\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "e2e_ink_count: no display\n");
        return 2;
    }
    const Window w = std::strtoul(argv[1], nullptr, 0);
    const int x0 = std::atoi(argv[2]), y0 = std::atoi(argv[3]), x1 = std::atoi(argv[4]), y1 = std::atoi(argv[5]);
    const unsigned long bg = argc == 7 ? std::strtoul(argv[6], nullptr, 16) : 0xffffff;
    if (x1 <= x0 || y1 <= y0) return 2;
    XImage* img = XGetImage(dpy, w, x0, y0, unsigned(x1 - x0), unsigned(y1 - y0), AllPlanes, ZPixmap);
    if (!img) {
        std::fprintf(stderr, "e2e_ink_count: cannot read the window\n");
        return 1;
    }
    long n = 0;
    for (int y = 0; y < y1 - y0; ++y)
        for (int x = 0; x < x1 - x0; ++x) n += (XGetPixel(img, x, y) & 0xffffff) != bg;
    std::printf("%ld\n", n);
    XDestroyImage(img);
    XCloseDisplay(dpy);
    return 0;
}
