/*
 * Watches, from an X client outside the drawing program, each top-level window mapped under the
 * root that is not override-redirect, together with the union of raw damage rectangles that fall
 * inside it. Open connects to the display, checks for XDamage, asks for substructure events on the
 * root and creates one raw-rectangle damage object there. AwaitFrame drains events into
 * Impl::Handle, which keeps the window list and regions current, and after each damage event asks
 * Whole whether a matching window is fully covered. Reset drops queued events and every region, so
 * only windows mapped afterwards count.
 */
#include "FrameWatch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A mapped top-level window and what has been drawn into it since.
struct Watched {
    Window win = 0;
    int x = 0, y = 0, w = 0, h = 0;  // its inside, in root coordinates
    // Client-side region owned by this entry, freed in Forget or OnUnmap; it starts empty at the
    // map.
    Region drawn = nullptr;
};

}  // namespace

struct FrameWatch::Impl {
    Display* dpy = nullptr;
    Window root = 0;
    Damage damage = 0;
    // Event base from XDamageQueryExtension; a damage notify arrives as damageEvent +
    // XDamageNotify.
    int damageEvent = 0;
    std::vector<Watched> mapped;

    ~Impl()
    {
        Forget();
        // The damage object needs the live connection, so it is destroyed before the display
        // closes.
        if (damage) XDamageDestroy(dpy, damage);
        if (dpy) XCloseDisplay(dpy);
    }

    void Forget()
    {
        for (Watched& m : mapped)
            if (m.drawn) XDestroyRegion(m.drawn);
        mapped.clear();
    }

    // The title in the window's _NET_WM_NAME (UTF-8), else its WM_NAME.
    std::string Title(Window win) const
    {
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* value = nullptr;
        const Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
        std::string title;
        // The length 1024 counts 32-bit units, so up to 4096 bytes are read; only 8-bit data is
        // kept, and value is freed whether or not it matched.
        if (XGetWindowProperty(dpy, win, netName, 0, 1024, False, AnyPropertyType, &type, &format, &n, &after, &value) ==
                Success && value && format == 8)
            title.assign(reinterpret_cast<char*>(value), n);
        if (value) XFree(value);
        if (!title.empty()) return title;
        char* name = nullptr;
        if (XFetchName(dpy, win, &name) && name) {
            title = name;
            XFree(name);
        }
        return title;
    }

    void OnMap(const XMapEvent& e)
    {
        // Override-redirect windows such as menus are never watched.
        if (e.override_redirect) return;
        Watched m;
        m.win = e.window;
        Window r = 0;
        unsigned w = 0, h = 0, border = 0, depth = 0;
        // A window already gone fails here and is not added. The position is the outer corner, so
        // the border is added: a window at (100,50) with border 2 has its inside at (102,52).
        if (!XGetGeometry(dpy, e.window, &r, &m.x, &m.y, &w, &h, &border, &depth)) return;
        m.x += int(border);
        m.y += int(border);
        m.w = int(w);
        m.h = int(h);
        m.drawn = XCreateRegion();
        mapped.push_back(m);
    }

    void OnConfigure(const XConfigureEvent& e)
    {
        for (Watched& m : mapped) {
            if (m.win != e.window) continue;
            // The same outer-to-inside shift as in OnMap, applied to every entry for this window.
            m.x = e.x + e.border_width;
            m.y = e.y + e.border_width;
            m.w = e.width;
            m.h = e.height;
        }
    }

    void OnUnmap(Window win)
    {
        for (auto it = mapped.begin(); it != mapped.end(); ++it) {
            if (it->win != win) continue;
            // Only the first entry with this window is removed.
            XDestroyRegion(it->drawn);
            mapped.erase(it);
            return;
        }
    }

    void OnDamage(const XDamageNotifyEvent& e)
    {
        for (Watched& m : mapped) {
            // Damage is reported on the root, so its rectangle is clipped to each window's inside
            // in root coordinates before being added.
            XRectangle inside{short(m.x), short(m.y), (unsigned short)m.w, (unsigned short)m.h};
            Region part = XCreateRegion();
            XUnionRectWithRegion(&inside, part, part);
            Region area = XCreateRegion();
            XRectangle a = e.area;
            XUnionRectWithRegion(&a, area, area);
            XIntersectRegion(area, part, area);
            XUnionRegion(m.drawn, area, m.drawn);
            XDestroyRegion(area);
            XDestroyRegion(part);
        }
    }

    // The first window of that title (any when empty) whose whole inside has been drawn.
    bool Whole(const std::string& title)
    {
        for (Watched& m : mapped) {
            if (m.w <= 0 || m.h <= 0) continue;
            // RectangleIn only when the whole inside is covered; partial coverage gives
            // RectanglePart and is skipped.
            if (XRectInRegion(m.drawn, m.x, m.y, unsigned(m.w), unsigned(m.h)) != RectangleIn) continue;
            // The title is fetched only for covered windows, so windows still being drawn cost no
            // property request.
            if (title.empty() || Title(m.win) == title) return true;
        }
        return false;
    }

    void Handle(XEvent& e)
    {
        if (e.type == damageEvent + XDamageNotify) OnDamage(reinterpret_cast<XDamageNotifyEvent&>(e));
        else if (e.type == MapNotify) OnMap(e.xmap);
        else if (e.type == ConfigureNotify) OnConfigure(e.xconfigure);
        else if (e.type == UnmapNotify) OnUnmap(e.xunmap.window);
        else if (e.type == DestroyNotify) OnUnmap(e.xdestroywindow.window);
    }
};

FrameWatch::FrameWatch(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

FrameWatch::~FrameWatch() = default;

std::unique_ptr<FrameWatch> FrameWatch::Open(std::string& error)
{
    auto impl = std::make_unique<Impl>();
    impl->dpy = XOpenDisplay(nullptr);
    if (!impl->dpy) {
        error = "cannot open the display";
        return nullptr;
    }
    int damageError = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(impl->dpy, &impl->damageEvent, &damageError) ||
        !XDamageQueryVersion(impl->dpy, &major, &minor)) {
        error = "the display has no XDamage extension";
        return nullptr;
    }
    impl->root = DefaultRootWindow(impl->dpy);
    // Substructure events on the root report the map, configure, unmap and destroy of its
    // children.
    XSelectInput(impl->dpy, impl->root, SubstructureNotifyMask);
    // Every rectangle drawn, as it is drawn: a frame is whole once its rectangles cover the
    // window, however the program splits its puts.
    impl->damage = XDamageCreate(impl->dpy, impl->root, XDamageReportRawRectangles);
    // Makes the server apply the selection and the damage object before any drawing is waited for.
    XSync(impl->dpy, False);
    return std::unique_ptr<FrameWatch>(new FrameWatch(std::move(impl)));
}

void FrameWatch::Reset()
{
    // Discarding queued events keeps maps and damage seen before Reset from counting.
    XSync(impl_->dpy, True);
    impl_->Forget();
}

bool FrameWatch::AwaitFrame(const std::string& title, Clock::time_point deadline, const std::function<bool()>& alive,
                            Clock::time_point& when)
{
    Display* dpy = impl_->dpy;
    for (;;) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            impl_->Handle(e);
            // Coverage only grows through damage, so it is tested only after a damage event.
            if (e.type == impl_->damageEvent + XDamageNotify && impl_->Whole(title)) {
                when = Clock::now();
                return true;
            }
        }
        const auto now = Clock::now();
        if (now >= deadline || !alive()) return false;
        // A short wait: the drawing program's end shows only through alive().
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        // At most 20 ms per wait: with 150 ms left it waits 20, with 7 ms it waits 7. Under 1 ms
        // left truncates to 0, and the loop spins until the deadline check returns false.
        poll(&p, 1, int(std::min<long long>(left, 20)));
    }
}

int FrameWatch::ScreenWidth() const { return DisplayWidth(impl_->dpy, DefaultScreen(impl_->dpy)); }

int FrameWatch::ScreenHeight() const { return DisplayHeight(impl_->dpy, DefaultScreen(impl_->dpy)); }
