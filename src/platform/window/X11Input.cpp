#include "platform/window/X11BackendImpl.h"
#include "platform/window/X11Keys.h"

unsigned ModsFromState(unsigned state)
{
    unsigned m = 0;
    if (state & ShiftMask) m |= MF_SHIFT;
    if (state & ControlMask) m |= MF_CONTROL;
    if (state & Mod1Mask) m |= MF_ALT;
    if (state & Button1Mask) m |= MF_LBUTTON;
    if (state & Button2Mask) m |= MF_MBUTTON;
    if (state & Button3Mask) m |= MF_RBUTTON;
    return m;
}

void X11Backend::HandleKey(XKeyEvent& e, bool down)
{
    WindowSystem* s = ws();
    std::u32string text;
    KeySym sym = NoSymbol;
    if (down) {
        sym = LookUpText(FindX(e.window), e, text);
        RemappedText(e, sym, text);
    } else {
        char buf[16];
        XLookupString(&e, buf, sizeof buf, &sym, nullptr);
    }
    unsigned mods = ModsFromState(e.state);
    if (down && sym == NoSymbol) {
        // Text without a key: what an input method committed.
        if (s)
            for (char32_t c : text) s->InputChar(c, mods);
        return;
    }
    unsigned vk = VirtualKeyFromKeysym(sym);
    if (vk == VKEY_NONE) {
        // The key of a symbol without a virtual key of its own is named by its base letter,
        // if any (a dead key, a national letter).
        vk = VirtualKeyFromKeysym(XLookupKeysym(&e, 0));
    }
    uint32_t ch = text.size() == 1 ? text[0] : 0;
    if (down && (mods & MF_CONTROL) && vk >= 'A' && vk <= 'Z') ch = vk - 'A' + 1;
    if (!s) return;
    s->InputKey(vk, down, mods, ch);
    if (text.size() > 1 && !(mods & MF_CONTROL))
        for (char32_t c : text) s->InputChar(c, mods);
}

// A key remapped since the program started types what it was bound to when the change that
// named it was handled, whatever the server's mapping says by now.
void X11Backend::RemappedText(const XKeyEvent& e, KeySym& sym, std::u32string& text) const
{
    const KeySym bound = keymap_ ? keymap_->SymOf(e) : NoSymbol;
    if (bound == NoSymbol || bound == sym) return;
    const uint32_t c = CharFromKeysym(bound);
    if (!c) return;
    sym = bound;
    text.assign(1, c);
}

// A press goes to the window the server found under the pointer, which is the one the user
// sees there: a manager may stack the windows otherwise than the program asked (a floating
// main window over its panels). While the program holds the pointer (an open menu) every
// press comes to the holder instead, and the release to the window of its press.
WndHandle X11Backend::ShownUnder(const Native& n, bool press) const { return press && !grabbed_ ? n.wnd : 0; }

// Only the latest position of a burst of moves matters.
void X11Backend::HandleMotion(const XMotionEvent& e)
{
    if (XPending(dpy_)) {
        XEvent next;
        XPeekEvent(dpy_, &next);
        if (next.type == MotionNotify && next.xany.window == e.window) return;
    }
    ws()->InputMouseMove({e.x_root, e.y_root}, ModsFromState(e.state));
}

void X11Backend::HandleButton(const Native& n, const XButtonEvent& e)
{
    WindowSystem* s = ws();
    bool down = e.type == ButtonPress;
    Point p{e.x_root, e.y_root};
    unsigned mods = ModsFromState(e.state);
    const WndHandle shown = ShownUnder(n, down);
    switch (e.button) {
    case Button1: s->InputMouseButton(p, MOUSE_LEFT, down, mods, shown); break;
    case Button2: s->InputMouseButton(p, MOUSE_MIDDLE, down, mods, shown); break;
    case Button3: s->InputMouseButton(p, MOUSE_RIGHT, down, mods, shown); break;
    case Button4: if (down) s->InputWheel(p, WHEEL_STEP, mods, shown); break;
    case Button5: if (down) s->InputWheel(p, -WHEEL_STEP, mods, shown); break;
    default: break;
    }
}

XlibCursor X11Backend::XCursorFor(Cursor c)
{
    auto it = cursors_.find(c.Id());
    if (it != cursors_.end()) return it->second;
    XlibCursor xc = 0;
    if (const CursorBitmap* b = c.Bitmap()) {
        int stride = (b->width + 7) / 8;
        std::vector<char> src(static_cast<size_t>(stride) * b->height), mask(src.size());
        for (int y = 0; y < b->height; y++)
            for (int x = 0; x < b->width; x++) {
                size_t i = static_cast<size_t>(y) * b->width + x;
                char bit = static_cast<char>(1 << (x & 7));
                if (b->black[i]) src[static_cast<size_t>(y) * stride + x / 8] |= bit;
                if (b->mask[i]) mask[static_cast<size_t>(y) * stride + x / 8] |= bit;
            }
        Pixmap ps = XCreateBitmapFromData(dpy_, root_, src.data(), b->width, b->height);
        Pixmap pm = XCreateBitmapFromData(dpy_, root_, mask.data(), b->width, b->height);
        XColor black{}, white{};
        white.red = white.green = white.blue = 0xffff;
        white.flags = black.flags = DoRed | DoGreen | DoBlue;
        xc = XCreatePixmapCursor(dpy_, ps, pm, &black, &white, b->hotSpot.x, b->hotSpot.y);
        XFreePixmap(dpy_, ps);
        XFreePixmap(dpy_, pm);
    } else {
        static const unsigned shapes[CURSOR_STANDARD_COUNT] = {XC_left_ptr, XC_hand2, XC_watch, XC_sb_h_double_arrow,
                                                               XC_sb_v_double_arrow, XC_bottom_right_corner,
                                                               XC_bottom_left_corner};
        int id = c.Id() >= 0 && c.Id() < CURSOR_STANDARD_COUNT ? c.Id() : CURSOR_ARROW;
        xc = XCreateFontCursor(dpy_, shapes[id]);
    }
    cursors_[c.Id()] = xc;
    return xc;
}

void X11Backend::SetNativeCursor(WndHandle w, Cursor c)
{
    XlibCursor xc = XCursorFor(c);
    // All windows show the same cursor, so one under the pointer never shows a stale one.
    for (auto& [h, n] : natives_) XDefineCursor(dpy_, n->xw, xc);
    if (grabbed_)
        XChangeActivePointerGrab(dpy_, ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask,
                                 xc, CurrentTime);
    (void)w;
    XFlush(dpy_);
}

void X11Backend::TryGrab(Native& n)
{
    int r = XGrabPointer(dpy_, n.xw, True,
                         ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask,
                         GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    grabbed_ = r == GrabSuccess;
}

void X11Backend::GrabPointer(WndHandle w, bool grab)
{
    if (!grab) {
        if (grabWanted_ == w) {
            grabWanted_ = 0;
            if (grabbed_) XUngrabPointer(dpy_, CurrentTime);
            grabbed_ = false;
            XFlush(dpy_);
        }
        return;
    }
    grabWanted_ = w;
    Native* n = Find(w);
    if (n && n->mapped) TryGrab(*n);  // otherwise when it is mapped
    XFlush(dpy_);
}

void X11Backend::NoteTime(const XEvent& e)
{
    switch (e.type) {
    case KeyPress:
    case KeyRelease: lastTime_ = e.xkey.time; break;
    case ButtonPress:
    case ButtonRelease: lastTime_ = e.xbutton.time; break;
    case MotionNotify: lastTime_ = e.xmotion.time; break;
    case EnterNotify:
    case LeaveNotify: lastTime_ = e.xcrossing.time; break;
    case PropertyNotify: lastTime_ = e.xproperty.time; break;
    default: break;
    }
}

// The time of the latest input; before any, the server's time now, which a change of a
// property tells (a manager refuses an activation of no time as one the user did not ask for).
unsigned long X11Backend::EventTime()
{
    if (lastTime_) return lastTime_;
    XChangeProperty(dpy_, leader_, netWmUserTime_, XA_CARDINAL, 32, PropModeAppend, nullptr, 0);
    XEvent e;
    XWindowEvent(dpy_, leader_, PropertyChangeMask, &e);
    lastTime_ = e.xproperty.time;
    return lastTime_;
}

Point X11Backend::CursorPos()
{
    Window r, c;
    int rx = 0, ry = 0, wx, wy;
    unsigned mask;
    XQueryPointer(dpy_, root_, &r, &c, &rx, &ry, &wx, &wy, &mask);
    return {rx, ry};
}

unsigned X11Backend::LiveModifiers()
{
    Window r, c;
    int rx, ry, wx, wy;
    unsigned mask = 0;
    XQueryPointer(dpy_, root_, &r, &c, &rx, &ry, &wx, &wy, &mask);
    return ModsFromState(mask);
}
