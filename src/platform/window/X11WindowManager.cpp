#include "platform/window/X11WindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace {

// The _MOTIF_WM_HINTS fields managers read for the functions a frame offers.
constexpr long kMotifFunctions = 1;
constexpr long kMotifFuncResize = 2, kMotifFuncMove = 4, kMotifFuncClose = 32;

// _NET_WM_STATE requests: what to do with the atoms, and who asks (a normal application).
constexpr long kStateRemove = 0, kStateAdd = 1, kSourceApplication = 1;

}  // namespace

X11WindowManager::X11WindowManager(_XDisplay* dpy, XId root) : dpy_(dpy), root_(root)
{
    auto atom = [&](const char* n) { return XInternAtom(dpy_, n, False); };
    check_ = atom("_NET_SUPPORTING_WM_CHECK");
    workArea_ = atom("_NET_WORKAREA");
    wmState_ = atom("_NET_WM_STATE");
    maxVert_ = atom("_NET_WM_STATE_MAXIMIZED_VERT");
    maxHorz_ = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    modal_ = atom("_NET_WM_STATE_MODAL");
    skipTaskbar_ = atom("_NET_WM_STATE_SKIP_TASKBAR");
    skipPager_ = atom("_NET_WM_STATE_SKIP_PAGER");
    activeWindow_ = atom("_NET_ACTIVE_WINDOW");
    frameExtents_ = atom("_NET_FRAME_EXTENTS");
    clientStacking_ = atom("_NET_CLIENT_LIST_STACKING");
    clientList_ = atom("_NET_CLIENT_LIST");
    wmType_ = atom("_NET_WM_WINDOW_TYPE");
    typeDialog_ = atom("_NET_WM_WINDOW_TYPE_DIALOG");
    motifHints_ = atom("_MOTIF_WM_HINTS");
}

X11WindowManager::XId X11WindowManager::WindowProperty(XId on, XId property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XId out = 0;
    // A window that is gone gives BadWindow, which the backend's error handler takes.
    if (XGetWindowProperty(dpy_, on, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        data && type == XA_WINDOW && format == 32 && count == 1)
        out = *reinterpret_cast<Window*>(data);
    if (data) XFree(data);
    return out;
}

bool X11WindowManager::Runs()
{
    const XId w = WindowProperty(root_, check_);
    return w && WindowProperty(w, check_) == w;
}

// A manager lists the windows it manages once its start-up is done; it announces itself
// before, as soon as it holds the screen.
bool X11WindowManager::Ready() { return Runs() && HasProperty(root_, clientList_, XA_WINDOW, 0); }

Rect X11WindowManager::WorkArea()
{
    if (!Runs()) return {};
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Rect r;
    if (XGetWindowProperty(dpy_, root_, workArea_, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 32 && count == 4) {
        const long* v = reinterpret_cast<const long*>(data);
        r = Rect(int(v[0]), int(v[1]), int(v[0] + v[2]), int(v[1] + v[3]));
    }
    if (data) XFree(data);
    return r;
}

void X11WindowManager::MarkDialog(XId w, XId owner, bool resizable)
{
    Atom type = typeDialog_;
    XChangeProperty(dpy_, w, wmType_, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&type), 1);
    const long functions = kMotifFuncMove | kMotifFuncClose | (resizable ? kMotifFuncResize : 0);
    long hints[5] = {kMotifFunctions, functions, 0, 0, 0};
    XChangeProperty(dpy_, w, motifHints_, motifHints_, 32, PropModeReplace, reinterpret_cast<unsigned char*>(hints), 5);
    if (owner) XSetTransientForHint(dpy_, w, owner);
}

void X11WindowManager::FixSize(XId w, Size size)
{
    XSizeHints sh{};
    long supplied = 0;
    XGetWMNormalHints(dpy_, w, &sh, &supplied);
    sh.flags |= PMinSize | PMaxSize;
    sh.min_width = sh.max_width = std::max(size.cx, 1);
    sh.min_height = sh.max_height = std::max(size.cy, 1);
    XSetWMNormalHints(dpy_, w, &sh);
}

// Some managers (i3) place a floating window from its size hints rather than from the
// window, and read them again when it is mapped: the hints follow every move and resize.
void X11WindowManager::SetPlaceHints(XId w, const Rect& r)
{
    XSizeHints sh{};
    long supplied = 0;
    XGetWMNormalHints(dpy_, w, &sh, &supplied);
    // The size too, which a manager may keep for a restore. The position is the client
    // area's, as everywhere in the window system: the frame a manager adds goes round it.
    sh.flags |= PPosition | USPosition | PSize | PWinGravity;
    sh.x = r.left;
    sh.y = r.top;
    sh.width = std::max(r.Width(), 1);
    sh.height = std::max(r.Height(), 1);
    sh.win_gravity = StaticGravity;
    XSetWMNormalHints(dpy_, w, &sh);
}

std::vector<X11WindowManager::XId> X11WindowManager::StateAtoms(unsigned states) const
{
    std::vector<XId> atoms;
    if (states & STATE_MAXIMIZED) {
        atoms.push_back(maxVert_);
        atoms.push_back(maxHorz_);
    }
    if (states & STATE_MODAL) atoms.push_back(modal_);
    if (states & STATE_SKIP) {
        atoms.push_back(skipTaskbar_);
        atoms.push_back(skipPager_);
    }
    return atoms;
}

void X11WindowManager::SetStates(XId w, unsigned states, unsigned changed, bool mapped)
{
    if (!mapped || !Runs()) {
        // A window that is not mapped yet (or that no manager looks after) owns its state
        // property; a manager reads it when it takes the window on.
        std::vector<long> atoms;
        for (XId a : StateAtoms(states)) atoms.push_back(long(a));
        XChangeProperty(dpy_, w, wmState_, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(atoms.data()),
                        int(atoms.size()));
        return;
    }
    for (unsigned bit : {unsigned(STATE_MAXIMIZED), unsigned(STATE_MODAL), unsigned(STATE_SKIP)}) {
        if (!(changed & bit)) continue;
        const std::vector<XId> atoms = StateAtoms(bit);
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = wmState_;
        e.xclient.format = 32;
        e.xclient.data.l[0] = (states & bit) ? kStateAdd : kStateRemove;
        e.xclient.data.l[1] = long(atoms[0]);
        e.xclient.data.l[2] = atoms.size() > 1 ? long(atoms[1]) : 0;
        e.xclient.data.l[3] = kSourceApplication;
        XSendEvent(dpy_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }
    XFlush(dpy_);
}

void X11WindowManager::Activate(XId w, unsigned long time, XId current)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = activeWindow_;
    e.xclient.format = 32;
    e.xclient.data.l[0] = kSourceApplication;
    e.xclient.data.l[1] = long(time);
    e.xclient.data.l[2] = long(current);
    XSendEvent(dpy_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(dpy_);
}

bool X11WindowManager::FrameKnown(XId w) { return HasProperty(w, frameExtents_, XA_CARDINAL, 4); }

bool X11WindowManager::HasProperty(XId on, XId property, XId type, unsigned long count)
{
    Atom got = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool has = XGetWindowProperty(dpy_, on, property, 0, long(count), False, type, &got, &format, &items, &after,
                                        &data) == Success &&
                     got == type && (count == 0 || (data && format == 32 && items == count));
    if (data) XFree(data);
    return has;
}

std::vector<X11WindowManager::XId> X11WindowManager::Stacking()
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<XId> out;
    if (XGetWindowProperty(dpy_, root_, clientStacking_, 0, 4096, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        data && type == XA_WINDOW && format == 32) {
        const Window* w = reinterpret_cast<const Window*>(data);
        out.assign(w, w + count);
    }
    if (data) XFree(data);
    return out;
}
