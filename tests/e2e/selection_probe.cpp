// A bare Xlib client for what xclip can't do, for the clipboard end-to-end test:
//   mute                  takes the CLIPBOARD selection, says "ready" and never answers a
//                         request; ends when another program takes the selection
//   multiple <target>...  asks the owner for all targets at once (MULTIPLE) and prints one line
//                         per target: its name and its bytes in hex, or "refused"
// Waits at most 10 s for any answer; exit status 1 when none came.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The next event of the window, 10 s at most.
bool NextEvent(Display* dpy, Window w, XEvent& e)
{
    for (int i = 0; i < 100; i++) {
        if (XCheckWindowEvent(dpy, w, PropertyChangeMask, &e) || XCheckTypedWindowEvent(dpy, w, SelectionNotify, &e) ||
            XCheckTypedWindowEvent(dpy, w, SelectionRequest, &e) || XCheckTypedWindowEvent(dpy, w, SelectionClear, &e))
            return true;
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, 100);
    }
    return false;
}

int Mute(Display* dpy, Window w, Atom clipboard)
{
    // A timestamp of our own, from a property change.
    unsigned char none = 0;
    XChangeProperty(dpy, w, XInternAtom(dpy, "PROBE_TIME", False), XA_INTEGER, 8, PropModeAppend, &none, 0);
    XEvent e;
    do {
        if (!NextEvent(dpy, w, e)) return 1;
    } while (e.type != PropertyNotify);
    XSetSelectionOwner(dpy, clipboard, w, e.xproperty.time);
    if (XGetSelectionOwner(dpy, clipboard) != w) return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        XNextEvent(dpy, &e);
        if (e.type == SelectionClear) return 0;
    }
}

int Multiple(Display* dpy, Window w, Atom clipboard, const std::vector<std::string>& targets)
{
    std::vector<long> pairs;
    for (std::size_t i = 0; i < targets.size(); i++) {
        pairs.push_back(static_cast<long>(XInternAtom(dpy, targets[i].c_str(), False)));
        pairs.push_back(static_cast<long>(XInternAtom(dpy, ("PROBE_" + std::to_string(i)).c_str(), False)));
    }
    const Atom request = XInternAtom(dpy, "PROBE_PAIRS", False);
    XChangeProperty(dpy, w, request, XInternAtom(dpy, "ATOM_PAIR", False), 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(pairs.data()), static_cast<int>(pairs.size()));
    XConvertSelection(dpy, clipboard, XInternAtom(dpy, "MULTIPLE", False), request, w, CurrentTime);
    XEvent e;
    do {
        if (!NextEvent(dpy, w, e)) return 1;
    } while (e.type != SelectionNotify);
    if (e.xselection.property == None) {
        std::printf("MULTIPLE refused\n");
        return 0;
    }
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    XGetWindowProperty(dpy, w, request, 0, 1024, False, AnyPropertyType, &type, &format, &n, &after, &data);
    std::vector<long> answered(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + (format == 32 ? n : 0));
    if (data) XFree(data);
    for (std::size_t i = 0; i < targets.size(); i++) {
        std::printf("%s", targets[i].c_str());
        const Atom prop = 2 * i + 1 < answered.size() ? static_cast<Atom>(answered[2 * i + 1]) : None;
        data = nullptr;
        if (prop == None ||
            XGetWindowProperty(dpy, w, prop, 0, 1 << 20, True, AnyPropertyType, &type, &format, &n, &after, &data) !=
                Success ||
            type == None) {
            std::printf(" refused\n");
            continue;
        }
        std::printf(" ");
        for (unsigned long k = 0; format == 8 && k < n; k++) std::printf("%02x", data[k]);
        std::printf("\n");
        XFree(data);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy || argc < 2) return 2;
    XSetWindowAttributes a{};
    a.event_mask = PropertyChangeMask;
    Window w = XCreateWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask, &a);
    const Atom clipboard = XInternAtom(dpy, "CLIPBOARD", False);
    const std::string mode = argv[1];
    int r = 2;
    if (mode == "mute") r = Mute(dpy, w, clipboard);
    if (mode == "multiple") r = Multiple(dpy, w, clipboard, std::vector<std::string>(argv + 2, argv + argc));
    XCloseDisplay(dpy);
    return r;
}
