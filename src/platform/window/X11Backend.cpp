#include "platform/window/X11Backend.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/EndSignals.h"
#include "platform/Process.h"
#include "platform/window/X11BackendImpl.h"

int g_lastXError = 0;

namespace {

int RecordXError(Display*, XErrorEvent* e)
{
    g_lastXError = e->error_code;
    return 0;
}

// Xlib cannot go on without its server; say so, keep what can be kept and end instead of
// dying silently.
int LostServer(Display* dpy)
{
    std::fprintf(stderr, "quillane: the connection to the X server (display \"%s\") was lost\n",
                 dpy ? DisplayString(dpy) : "");
    std::fflush(nullptr);
    RunLastChance();
    std::fflush(nullptr);
    _exit(1);
}

}  // namespace

X11Backend::X11Backend(Display* dpy) : dpy_(dpy)
{
    XSetErrorHandler(RecordXError);
    XSetIOErrorHandler(LostServer);
    screen_ = DefaultScreen(dpy_);
    root_ = RootWindow(dpy_, screen_);
    visual_ = DefaultVisual(dpy_, screen_);
    depth_ = DefaultDepth(dpy_, screen_);
    gc_ = XCreateGC(dpy_, root_, 0, nullptr);
    auto atom = [&](const char* n) { return XInternAtom(dpy_, n, False); };
    wmProtocols_ = atom("WM_PROTOCOLS");
    wmDelete_ = atom("WM_DELETE_WINDOW");
    netWmName_ = atom("_NET_WM_NAME");
    netWmIcon_ = atom("_NET_WM_ICON");
    utf8_ = atom("UTF8_STRING");
    motifHints_ = atom("_MOTIF_WM_HINTS");
    netWmType_ = atom("_NET_WM_WINDOW_TYPE");
    typeUtility_ = atom("_NET_WM_WINDOW_TYPE_UTILITY");
    typeDropdown_ = atom("_NET_WM_WINDOW_TYPE_DROPDOWN_MENU");
    netWmPid_ = atom("_NET_WM_PID");
    netWmIconName_ = atom("_NET_WM_ICON_NAME");
    netWmUserTime_ = atom("_NET_WM_USER_TIME");
    clientLeader_ = atom("WM_CLIENT_LEADER");
#ifdef QUILLANE_HAVE_XSHM
    // Shared memory works only when the server runs on this machine; a remote display says
    // yes to the query and fails the attach, which EnsureImage notices.
    shm_ = XShmQueryExtension(dpy_) && !std::getenv("QUILLANE_NO_SHM");
    if (shm_) shmCompletion_ = XShmGetEventBase(dpy_) + ShmCompletion;
#endif
    PrepareLocale();
    wm_ = std::make_unique<X11WindowManager>(dpy_, root_);
    leader_ = XCreateSimpleWindow(dpy_, root_, 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(dpy_, leader_, PropertyChangeMask);
}

X11Backend::~X11Backend()
{
    if (clip_) clip_->Detach();
    for (auto& [h, n] : natives_) {
        if (n->ic) XDestroyIC(n->ic);
        FreeImage(*n);
        XDestroyWindow(dpy_, n->xw);
    }
    if (im_) XCloseIM(im_);
    for (auto& [id, c] : cursors_) XFreeCursor(dpy_, c);
    if (gc_) XFreeGC(dpy_, gc_);
    XDestroyWindow(dpy_, leader_);
    XCloseDisplay(dpy_);
}

Native* X11Backend::Find(WndHandle w)
{
    auto it = natives_.find(w);
    return it == natives_.end() ? nullptr : it->second.get();
}

Native* X11Backend::FindX(Window xw)
{
    for (auto& [h, n] : natives_)
        if (n->xw == xw) return n.get();
    return nullptr;
}

void X11Backend::CreateNative(const NativeWindow& w)
{
    auto n = std::make_unique<Native>();
    n->wnd = w.wnd;
    n->popup = w.popup;
    n->overrideRedirect = w.popup && w.keepsPointer;
    n->dialog = w.dialog;
    n->panel = w.popup && !n->overrideRedirect;
    n->owner = w.owner;
    n->asked = w.rect.TopLeft();
    // A panel stays out of the taskbar and the pager: the main window stands for the program.
    if (n->panel) n->states |= X11WindowManager::STATE_SKIP;
    n->fixedSize = w.dialog && !w.resizable;
    // Without a window manager nothing frames a dialog: a message box over a dialog of the same
    // face would not stand apart from it. The server's own border does; the window is placed so
    // that the client area stays where it was asked for.
    n->border = w.dialog && !wm_->Runs() ? 1 : 0;
    XSetWindowAttributes a{};
    a.background_pixmap = None;  // every paint covers the window; no flash of a colour
    a.bit_gravity = NorthWestGravity;
    a.override_redirect = n->overrideRedirect;
    a.event_mask = kWindowEvents;
    a.border_pixel = BlackPixel(dpy_, DefaultScreen(dpy_));
    unsigned long mask = CWBackPixmap | CWBitGravity | CWOverrideRedirect | CWEventMask | CWBorderPixel;
    n->xw = XCreateWindow(dpy_, root_, w.rect.left - n->border, w.rect.top - n->border, std::max(w.rect.Width(), 1),
                          std::max(w.rect.Height(), 1), unsigned(n->border), CopyFromParent, InputOutput, CopyFromParent,
                          mask, &a);
    XSetWMProtocols(dpy_, n->xw, &wmDelete_, 1);
    SetWindowHints(*n);
    if (w.popup) {
        // Undecorated, kept above the owner by the desktop.
        long hints[5] = {2, 0, 0, 0, 0};  // flags: decorations given; decorations: none
        XChangeProperty(dpy_, n->xw, motifHints_, motifHints_, 32, PropModeReplace, reinterpret_cast<unsigned char*>(hints), 5);
        Atom type = n->overrideRedirect ? typeDropdown_ : typeUtility_;
        XChangeProperty(dpy_, n->xw, netWmType_, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&type), 1);
        if (Native* o = Find(w.owner)) XSetTransientForHint(dpy_, n->xw, o->xw);
    }
    wm_->SetPlaceHints(n->xw, w.rect);
    if (w.dialog) {
        Native* o = Find(w.owner);
        wm_->MarkDialog(n->xw, o ? o->xw : 0, w.resizable);
        if (n->fixedSize) wm_->FixSize(n->xw, w.rect.GetSize());
    }
    if (n->panel) {
        // A panel comes up without taking the focus from the window the user works in.
        long never = 0;
        XChangeProperty(dpy_, n->xw, netWmUserTime_, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&never), 1);
    }
    if (im_) CreateInputContext(*n);
    natives_[w.wnd] = std::move(n);
    SetNativeTitle(w.wnd, w.title);
}

// What every window of the program says of itself: the program's class, process and machine
// (the process id names a process only together with the machine), the group of all its
// windows and whether the manager gives it the keyboard focus.
void X11Backend::SetWindowHints(Native& n)
{
    XClassHint cls;
    char name[] = "quillane", klass[] = "Quillane";
    cls.res_name = name;
    cls.res_class = klass;
    for (Window xw : {n.xw, leader_}) {
        XSetClassHint(dpy_, xw, &cls);
        long pid = static_cast<long>(getpid());
        XChangeProperty(dpy_, xw, netWmPid_, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
        char host[256] = {};
        if (gethostname(host, sizeof host - 1) == 0 && host[0]) {
            XTextProperty tp{};
            char* list[] = {host};
            if (XStringListToTextProperty(list, 1, &tp)) {
                XSetWMClientMachine(dpy_, xw, &tp);
                XFree(tp.value);
            }
        }
        XChangeProperty(dpy_, xw, clientLeader_, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&leader_), 1);
    }
    XWMHints wm{};
    wm.flags = InputHint | WindowGroupHint;
    // A panel takes no focus of its own: the main window keeps it and the program hands the
    // keys on to the panel, so that a manager never focuses a panel as it maps (nor marks one
    // that it did not focus as asking for attention, which puts it in a taskbar).
    wm.input = !n.panel;
    wm.window_group = leader_;
    XSetWMHints(dpy_, n.xw, &wm);
}

void X11Backend::DestroyNative(WndHandle w)
{
    Native* n = Find(w);
    if (!n) return;
    if (grabWanted_ == w) GrabPointer(w, false);
    if (focusWanted_ == w) focusWanted_ = 0;
    if (n->overrideRedirect && n->mapped) HandFocusBack(*n);
    if (n->ic) XDestroyIC(n->ic);
    FreeImage(*n);
    XDestroyWindow(dpy_, n->xw);
    SettleUnmap(*n);
    natives_.erase(w);
}

void X11Backend::ShowNative(WndHandle w, bool show)
{
    Native* n = Find(w);
    if (!n) return;
    if (show) {
        const unsigned max = X11WindowManager::STATE_MAXIMIZED;
        // The states go on the window before it is mapped, as the desktop conventions say: a
        // manager still starting (or none yet) takes the window on later and reads them then,
        // and would miss a request sent before. A manager that is up is asked to maximise
        // the window once it is mapped instead: some keep the size a window was mapped at
        // maximised as the one a restore gives back.
        const bool askMax = !n->mapAsked && (n->states & max) && !n->overrideRedirect && wm_->Ready();
        if (!n->overrideRedirect) wm_->SetStates(n->xw, askMax ? n->states & ~max : n->states, 0, false);
        n->mapAsked = true;
        n->checkPlace = n->panel;
        n->placeTries = 0;
        XMapRaised(dpy_, n->xw);
        if (askMax) AwaitMaximised(w);
    } else {
        if (n->overrideRedirect) HandFocusBack(*n);
        n->mapped = n->mapAsked = false;
        // Withdrawn rather than only unmapped: an iconified window is unmapped already, and
        // the manager hears of its end only from the notice this also sends.
        if (n->overrideRedirect) XUnmapWindow(dpy_, n->xw);
        else XWithdrawWindow(dpy_, n->xw, screen_);
        SettleUnmap(*n);
    }
    XFlush(dpy_);
}

// Without a window manager the server sends the windows a dialog uncovered their exposures at
// once; waiting for them here lets the next look at the queue (a long job's first pump) redraw
// those windows instead of leaving the dialog's picture on the screen.
void X11Backend::SettleUnmap(const Native& n)
{
    if (n.border) XSync(dpy_, False);
    else XFlush(dpy_);
}

void X11Backend::SetNativeTitle(WndHandle w, const std::string& title)
{
    Native* n = Find(w);
    if (!n) return;
    // The old properties in the text encoding every manager reads (Latin-1, or compound
    // text for what Latin-1 lacks), the _NET_ ones in UTF-8.
    XTextProperty tp{};
    char* list[] = {const_cast<char*>(title.c_str())};
    if (Xutf8TextListToTextProperty(dpy_, list, 1, XStdICCTextStyle, &tp) >= Success) {
        XSetWMName(dpy_, n->xw, &tp);
        XSetWMIconName(dpy_, n->xw, &tp);
        XFree(tp.value);
    } else {
        for (Atom a : {Atom(XA_WM_NAME), Atom(XA_WM_ICON_NAME)})
            XChangeProperty(dpy_, n->xw, a, utf8_, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    }
    for (Atom a : {netWmName_, netWmIconName_})
        XChangeProperty(dpy_, n->xw, a, utf8_, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                        static_cast<int>(title.size()));
}

void X11Backend::SetNativeIcon(WndHandle w, const PixelBuffer& icon)
{
    Native* n = Find(w);
    if (!n || icon.Empty() || icon.width > 512 || icon.height > 512) return;
    // The property holds width, height and the ARGB pixels, each in a C long.
    std::vector<long> data;
    data.reserve(2 + icon.pixels.size());
    data.push_back(icon.width);
    data.push_back(icon.height);
    for (uint32_t p : icon.pixels) data.push_back(static_cast<long>(p));
    XChangeProperty(dpy_, n->xw, netWmIcon_, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(data.data()), static_cast<int>(data.size()));
}

void X11Backend::SetNativeModal(WndHandle w, bool modal)
{
    if (Native* n = Find(w); n && !n->overrideRedirect) SetState(*n, X11WindowManager::STATE_MODAL, modal);
}

uint64_t X11Backend::NowMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec / 1000000);
}

ScreenInfo X11Backend::Screen()
{
    ScreenInfo s;
    s.widthPx = DisplayWidth(dpy_, screen_);
    s.heightPx = DisplayHeight(dpy_, screen_);
    s.widthMm = DisplayWidthMM(dpy_, screen_);
    s.heightMm = DisplayHeightMM(dpy_, screen_);
    const char* res = XResourceManagerString(dpy_);
    s.dpi = LogicalDpi(res ? res : "", s.widthPx, s.widthMm);
    s.workArea = wm_->WorkArea();
    return s;
}

void X11Backend::HandleEvent(XEvent& e)
{
    if (e.type == shmCompletion_) {
        if (Native* done = FindX(e.xany.window)) done->putPending = false;
        return;
    }
    if (e.type == MappingNotify) {
        if (!keymap_) keymap_ = std::make_unique<X11KeyMap>(dpy_);
        keymap_->Changed(e.xmapping);
        return;
    }
    NoteTime(e);
    if (clip_ && clip_->HandleEvent(e)) return;
    Native* n = FindX(e.xany.window);
    if (!n) return;
    WindowSystem* s = ws();
    if (!s) return;
    switch (e.type) {
    case Expose:
        if (e.xexpose.count == 0) s->InputExpose(n->wnd);
        break;
    case MapNotify:
        n->mapped = true;
        CorrectPlace(*n);
        if (grabWanted_ == n->wnd && !grabbed_) TryGrab(*n);
        if (focusWanted_ == n->wnd) TryFocus(*n);
        break;
    case UnmapNotify:
        n->mapped = false;
        if (n->panel && n->mapAsked) panelCheck_ = true;
        break;
    case ConfigureNotify:
        HandleConfigure(*n, e.xconfigure);
        break;
    case MotionNotify:
        HandleMotion(e.xmotion);
        break;
    case EnterNotify:
        s->InputMouseMove({e.xcrossing.x_root, e.xcrossing.y_root}, ModsFromState(e.xcrossing.state));
        break;
    case LeaveNotify:
        // Into another of our windows or out of all of them: whatever shows the pointer goes;
        // the window it enters (if ours) takes it on with the crossing's move. A grab starting
        // moves no pointer; its end (an ungrab) may have left it anywhere.
        if (e.xcrossing.mode != NotifyGrab) s->InputPointerGone();
        break;
    case ButtonPress:
    case ButtonRelease:
        HandleButton(*n, e.xbutton);
        break;
    case KeyPress:
    case KeyRelease:
        // A key that comes in the same batch as a focus change is for the window that has
        // just been given the focus: settle the focus first, or the key would go to the
        // window that had it before (or, with none of ours active, be dropped).
        if (focusCheck_) CheckFocus();
        HandleKey(e.xkey, e.type == KeyPress);
        break;
    case FocusIn:
    case FocusOut:
        if (e.xfocus.mode != NotifyGrab && e.xfocus.mode != NotifyUngrab) focusCheck_ = true;
        if (n->ic) {
            if (e.type == FocusIn) XSetICFocus(n->ic);
            else XUnsetICFocus(n->ic);
        }
        break;
    case ClientMessage:
        if (e.xclient.message_type == wmProtocols_ && static_cast<Atom>(e.xclient.data.l[0]) == wmDelete_)
            s->InputCloseRequest(n->wnd);
        break;
    default:
        break;
    }
}

void X11Backend::PollEvents()
{
    while (XPending(dpy_)) {
        XEvent e;
        XNextEvent(dpy_, &e);
        if ((e.type == KeyPress || e.type == KeyRelease) && !imTried_) {
            EnsureInputMethod();
            // The window this key is for has had the focus since before its context was made.
            if (Native* n = FindX(e.xkey.window); n && n->ic) XSetICFocus(n->ic);
        }
        if (XFilterEvent(&e, None)) continue;  // a step of a compose sequence
        HandleEvent(e);
        // One key at a time: keys typed ahead (on a loaded machine they all wait here at once)
        // are read only after the loop has taken this one, so that they go where it moved the
        // focus: a Tab to the check box, then the Space that ticks it. The loop reads input
        // again before each message it takes.
        if (e.type == KeyPress || e.type == KeyRelease) break;
    }
    if (panelCheck_) CheckPanelsShown();
    if (focusCheck_) CheckFocus();
}

bool X11Backend::WaitEvents(uint64_t deadlineMs)
{
    XFlush(dpy_);
    if (XPending(dpy_)) return true;
    int timeout = -1;
    if (deadlineMs != UINT64_MAX) {
        uint64_t now = NowMs();
        timeout = deadlineMs <= now ? 0 : static_cast<int>(std::min<uint64_t>(deadlineMs - now, 60000));
    }
    // An end signal wakes the wait; the loop acts on it next.
    pollfd p[2] = {{ConnectionNumber(dpy_), POLLIN, 0}, {EndSignalFd(), POLLIN, 0}};
    if (EndSignalPending()) return true;
    poll(p, p[1].fd >= 0 ? 2 : 1, timeout);
    return true;
}

std::unique_ptr<Backend> OpenX11Backend(std::string& error)
{
    const char* name = std::getenv("DISPLAY");
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        error = name && *name ? "cannot connect to the X display \"" + std::string(name) + "\""
                              : "no X display is set (DISPLAY is empty)";
        return nullptr;
    }
    Visual* v = DefaultVisual(dpy, DefaultScreen(dpy));
    if (v->c_class != TrueColor || DefaultDepth(dpy, DefaultScreen(dpy)) < 24) {
        XCloseDisplay(dpy);
        error = "the X display has no true-colour visual of 24 bits or more";
        return nullptr;
    }
    return std::make_unique<X11Backend>(dpy);
}

std::unique_ptr<WindowSystem> WindowSystem::StartOnDisplay(std::string& error)
{
    std::unique_ptr<Backend> b = OpenX11Backend(error);
    if (!b) return nullptr;
    return std::make_unique<WindowSystem>(std::move(b));
}

std::unique_ptr<X11Clipboard> CreateX11Clipboard(WindowSystem& ws, ClipImageCodec codec)
{
    auto* b = dynamic_cast<X11Backend*>(&ws.GetBackend());
    if (!b) return nullptr;
    auto clip = std::make_unique<X11Clipboard>(b->GetDisplay(), std::move(codec));
    b->AttachClipboard(clip.get());
    clip->SetOnDestroy([b, c = clip.get()] { b->DetachClipboard(c); });
    return clip;
}
