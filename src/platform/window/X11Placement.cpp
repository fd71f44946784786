#include <poll.h>

#include <algorithm>

#include "platform/window/X11BackendImpl.h"

// The window manager maps the window, frames it and sizes it when asked to maximise it.
// Waiting (briefly) for all of it lets the program lay the window out, and place what goes
// over it, at the size and place it keeps rather than at a guess that is corrected a moment
// later.
void X11Backend::AwaitMaximised(WndHandle w)
{
    Size mappedAt;
    if (Native* n = Find(w)) {
        XWindowAttributes wa{};
        if (XGetWindowAttributes(dpy_, n->xw, &wa)) mappedAt = Size(wa.width, wa.height);
    }
    const auto resized = [&](Native& m) {
        XWindowAttributes wa{};
        return Placed(m) && XGetWindowAttributes(dpy_, m.xw, &wa) && Size(wa.width, wa.height) != mappedAt;
    };
    AwaitUntil(w, [](Native& m) { return m.mapped; });
    Native* n = Find(w);
    if (!n) return;
    if (!n->mapped) {
        // The manager is busy (or still starting) and has not taken the window on: it finds
        // the state on the window when it does.
        wm_->SetStates(n->xw, n->states, 0, false);
        return;
    }
    wm_->SetStates(n->xw, n->states, X11WindowManager::STATE_MAXIMIZED, true);
    AwaitUntil(w, resized);
    if ((n = Find(w)) && n->mapped) ReadPosition(*n);
}

void X11Backend::AwaitUntil(WndHandle w, const std::function<bool(Native&)>& done)
{
    const uint64_t end = NowMs() + kAwaitMapMs;
    for (;;) {
        Native* n = Find(w);
        const uint64_t now = NowMs();
        if (!n || done(*n) || now >= end) return;
        XFlush(dpy_);
        if (!XPending(dpy_)) {
            pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
            poll(&p, 1, static_cast<int>(end - now));
        }
        PollEvents();
    }
}

// Mapped, and framed where a manager says how large its frames are: some managers send the
// framed place only after the map.
bool X11Backend::Placed(const Native& n) { return n.mapped && (!wm_->Runs() || wm_->FrameKnown(n.xw)); }

// Where the client area is now, whatever configure notices said before.
void X11Backend::ReadPosition(Native& n)
{
    XWindowAttributes wa{};
    if (!XGetWindowAttributes(dpy_, n.xw, &wa)) return;
    Window child;
    int x = 0, y = 0;
    XTranslateCoordinates(dpy_, n.xw, root_, 0, 0, &x, &y, &child);
    if (ws()) ws()->InputNativeMoved(n.wnd, Rect(x, y, x + wa.width, y + wa.height));
}

void X11Backend::MoveNative(WndHandle w, const Rect& r)
{
    Native* n = Find(w);
    if (!n) return;
    if (n->fixedSize) wm_->FixSize(n->xw, r.GetSize());
    // A maximised window's hints keep the size a restore gives back.
    if (!n->overrideRedirect && !(n->states & X11WindowManager::STATE_MAXIMIZED)) wm_->SetPlaceHints(n->xw, r);
    n->lastMoveSerial = NextRequest(dpy_);
    n->asked = r.TopLeft();
    n->checkPlace = n->panel && n->mapped;
    n->placeTries = 0;
    XMoveResizeWindow(dpy_, n->xw, r.left - n->border, r.top - n->border, std::max(r.Width(), 1), std::max(r.Height(), 1));
    XFlush(dpy_);
}

void X11Backend::SetNativeMinSize(WndHandle w, Size min)
{
    Native* n = Find(w);
    if (!n || n->fixedSize) return;  // the size hints hold the one size there is
    XSizeHints sh{};
    long supplied = 0;
    XGetWMNormalHints(dpy_, n->xw, &sh, &supplied);
    sh.flags |= PMinSize;
    sh.min_width = min.cx;
    sh.min_height = min.cy;
    XSetWMNormalHints(dpy_, n->xw, &sh);
}

void X11Backend::SetState(Native& n, unsigned bit, bool on)
{
    const unsigned was = n.states;
    n.states = on ? was | bit : was & ~bit;
    if (n.states != was) wm_->SetStates(n.xw, n.states, bit, n.mapAsked);
}

// The state is asked for even where no manager runs yet: one that starts later takes the
// window on maximised. Meanwhile the window system covers the screen itself.
bool X11Backend::MaximizeNative(WndHandle w)
{
    Native* n = Find(w);
    if (!n || n->popup) return false;
    SetState(*n, X11WindowManager::STATE_MAXIMIZED, true);
    return wm_->Runs();
}

// Some managers take a floating window's first position for their frame's even with static
// gravity, and put the client off by their frame's edges: a panel placed by the program is
// asked again for its place, and then for it less the offset that remains, so that it lies
// where the program put it.
bool X11Backend::CorrectPlace(Native& n)
{
    if (!n.checkPlace || !n.mapped) return false;
    n.checkPlace = false;
    if (n.placeTries >= 2 || !wm_->Runs()) return false;
    Window child;
    int x = 0, y = 0;
    XTranslateCoordinates(dpy_, n.xw, root_, 0, 0, &x, &y, &child);
    const Point off = Point(x, y) - n.asked;
    if (off == Point() || std::abs(off.x) > 64 || std::abs(off.y) > 64) return false;
    const Point to = n.placeTries++ == 0 ? n.asked : n.asked - off;
    n.lastMoveSerial = NextRequest(dpy_);
    n.checkPlace = true;
    XMoveWindow(dpy_, n.xw, to.x, to.y);
    XFlush(dpy_);
    return true;
}

void X11Backend::HandleConfigure(Native& n, const XConfigureEvent& e)
{
    if (e.serial < n.lastMoveSerial) return;  // from before our own latest move
    if (CorrectPlace(n)) return;
    Window child;
    int x = 0, y = 0;
    XTranslateCoordinates(dpy_, n.xw, root_, 0, 0, &x, &y, &child);
    if (ws()) ws()->InputNativeMoved(n.wnd, Rect(x, y, x + e.width, y + e.height));
}
