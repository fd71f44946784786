#include "platform/window/X11Backend.h"

#define Cursor XlibCursor
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#ifdef QUILLANE_HAVE_XSHM
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif
#undef Cursor

#include <langinfo.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

#include "platform/EndSignals.h"
#include "platform/Process.h"
#include "platform/window/PixelBuffer.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/X11Clipboard.h"
#include "platform/window/X11KeyMap.h"
#include "platform/window/X11Keys.h"
#include "platform/window/X11WindowManager.h"

namespace {

// What every window of the program listens to (an input method may ask for more).
constexpr long kWindowEvents = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                               ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask |
                               FocusChangeMask;

int g_lastXError = 0;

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

bool IsPrintable(uint32_t c) { return c >= 0x20 && c != 0x7f && !(c >= 0x80 && c < 0xa0); }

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

// Images whose pixels are laid out as ours are composed into directly.
bool IsDirect(const XImage* img)
{
    return img->bits_per_pixel == 32 && img->red_mask == 0xff0000 && img->green_mask == 0xff00 &&
           img->blue_mask == 0xff && img->byte_order == LSBFirst && img->bytes_per_line % 4 == 0;
}

struct Native {
    WndHandle wnd = 0;
    Window xw = 0;
    bool popup = false, overrideRedirect = false, mapped = false;
    bool dialog = false;
    bool panel = false;         // a floating panel: a popup the window manager frames
    WndHandle owner = 0;
    bool fixedSize = false;     // a dialog the user may not resize: min = max size hints
    int border = 0;             // the server's border round a dialog no window manager frames
    bool mapAsked = false;      // shown: the window manager may have taken it on already
    unsigned states = 0;        // X11WindowManager::State bits it asks for
    XImage* image = nullptr;
    bool imageShm = false;
    bool direct = false;        // the image holds 0xAARRGGBB pixels: composed in place
    bool putPending = false;    // the server may still read the shared image
    PixelBuffer staging;        // composed here when the image has another pixel format
#ifdef QUILLANE_HAVE_XSHM
    XShmSegmentInfo shmInfo{};
#endif
    XIC ic = nullptr;
    unsigned long lastMoveSerial = 0;
    Point asked;                // where the program last put the client area
    bool checkPlace = false;    // a panel placed by the program: see where the manager put it
    int placeTries = 0;         // the times it was asked again for that place
};

class X11Backend : public Backend {
public:
    explicit X11Backend(Display* dpy);
    ~X11Backend() override;

    const char* Name() const override { return "x11"; }
    void CreateNative(const NativeWindow& w) override;
    void DestroyNative(WndHandle w) override;
    void ShowNative(WndHandle w, bool show) override;
    void MoveNative(WndHandle w, const Rect& screenRect) override;
    void SetNativeTitle(WndHandle w, const std::string& title) override;
    void SetNativeIcon(WndHandle w, const PixelBuffer& icon) override;
    void SetNativeMinSize(WndHandle w, Size min) override;
    bool MaximizeNative(WndHandle w) override;
    void SetNativeModal(WndHandle w, bool modal) override;
    FrameMemory NativeFrame(WndHandle w, Size size) override;
    void Present(WndHandle w, const Rect& dirty) override;
    void SetNativeCursor(WndHandle w, Cursor c) override;
    void GrabPointer(WndHandle w, bool grab) override;
    void FocusNative(WndHandle w) override;
    uint64_t NowMs() override;
    Point CursorPos() override;
    unsigned LiveModifiers() override;
    ScreenInfo Screen() override;
    void PollEvents() override;
    bool WaitEvents(uint64_t deadlineMs) override;
    // Opens the input method when nothing has yet.
    bool HasInputMethod() const override
    {
        const_cast<X11Backend*>(this)->EnsureInputMethod();
        return im_ != nullptr;
    }

    Display* GetDisplay() { return dpy_; }
    // The clipboard whose windows' events go to it first.
    void AttachClipboard(X11Clipboard* c) { clip_ = c; }
    void DetachClipboard(X11Clipboard* c)
    {
        if (clip_ == c) clip_ = nullptr;
    }

private:
    Native* Find(WndHandle w);
    Native* FindX(Window xw);
    void HandleEvent(XEvent& e);
    void HandleKey(XKeyEvent& e, bool down);
    KeySym LookUpText(Native* n, XKeyEvent& e, std::u32string& text);
    WndHandle ShownUnder(const Native& n, bool press) const;
    void RemappedText(const XKeyEvent& e, KeySym& sym, std::u32string& text) const;
    void PrepareLocale();
    void EnsureInputMethod();
    void CreateInputContext(Native& n);
    void AwaitPut(Native& n);
    void HandleConfigure(Native& n, const XConfigureEvent& e);
    void CheckFocus();
    bool EnsureImage(Native& n, int w, int h);
    void FreeImage(Native& n);
    void FillImage(Native& n, const Rect& r);
    XlibCursor XCursorFor(Cursor c);
    void TryGrab(Native& n);
    void TryFocus(Native& n);
    void SetState(Native& n, unsigned bit, bool on);
    void AwaitMaximised(WndHandle w);
    // Handles events until done answers true for the window (or it is gone), at most a while.
    void AwaitUntil(WndHandle w, const std::function<bool(Native&)>& done);
    bool Placed(const Native& n);
    void ReadPosition(Native& n);
    void SetWindowHints(Native& n);
    void RaisePanelsOver(const Native& owner);
    void NoteTime(const XEvent& e);
    unsigned long EventTime();
    void CheckPanelsShown();
    bool CorrectPlace(Native& n);
    void SettleUnmap(const Native& n);
    void HandFocusBack(const Native& popup);
    bool RefocusAfterPopup(Window fw);
    static constexpr uint64_t kAwaitMapMs = 1000;
    WindowSystem* ws() { return WindowSystem::Get(); }

    Display* dpy_;
    int screen_;
    Window root_;
    Visual* visual_;
    int depth_;
    GC gc_ = nullptr;
    bool shm_ = false;
    Atom wmProtocols_, wmDelete_, netWmName_, netWmIcon_, utf8_, motifHints_, netWmType_, typeUtility_,
        typeDropdown_, netWmPid_, netWmIconName_, netWmUserTime_, clientLeader_;
    // The group leader: an unmapped window that stands for the program (ICCCM's client leader),
    // whose property changes also tell the server's time.
    Window leader_ = 0;
    unsigned long lastTime_ = 0;  // the server time of the latest input or property event
    bool panelCheck_ = false;     // a panel was unmapped, not by the program
    std::map<WndHandle, std::unique_ptr<Native>> natives_;
    std::map<int, XlibCursor> cursors_;
    WndHandle focusWanted_ = 0;
    WndHandle grabWanted_ = 0;
    bool grabbed_ = false;
    bool focusCheck_ = false;
    bool refocus_ = false;        // a popup closed: see that the focus stayed with the program
    WndHandle refocusTo_ = 0;     // the window the popup came from
    uint64_t refocusUntil_ = 0;   // the time by which the manager has settled the focus
    X11Clipboard* clip_ = nullptr;
    std::unique_ptr<X11KeyMap> keymap_;  // keys remapped while the program runs
    XIM im_ = nullptr;
    bool imTried_ = false;  // the input method has been opened, or failed to open
    int shmCompletion_ = -1;  // the event type of a finished shared-memory put
    std::unique_ptr<X11WindowManager> wm_;
};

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

// Keyboard text goes through an input method, so that dead keys, compose sequences and the
// text of an input method server arrive as characters. The input method reads the character
// set of the locale: a program still in the "C" locale takes its environment's for LC_CTYPE
// (which formats no numbers). The program's text is UTF-8 whatever the environment says, and
// an input method in another set (plain "C", Latin-1) composes only that set's letters, so
// such a locale gives way to C.UTF-8. Without an input method, keys are looked up one by one.
void X11Backend::PrepareLocale()
{
    const char* ctype = std::setlocale(LC_CTYPE, nullptr);
    if (!ctype || !std::strcmp(ctype, "C") || !std::strcmp(ctype, "POSIX")) std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// The input method opens with the first key, not at start-up: the one built into Xlib reads
// and parses the locale's whole compose table as it opens, a good part of the time to the
// first frame, for a window that may never be typed into.
void X11Backend::EnsureInputMethod()
{
    if (imTried_) return;
    imTried_ = true;
    if (!XSupportsLocale()) return;
    // XMODIFIERS names a server; when it cannot be reached, the one built into Xlib composes.
    if (XSetLocaleModifiers("")) im_ = XOpenIM(dpy_, nullptr, nullptr, nullptr);
    if (!im_ && XSetLocaleModifiers("@im=none")) im_ = XOpenIM(dpy_, nullptr, nullptr, nullptr);
    if (!im_) return;
    XIMStyles* styles = nullptr;
    bool plain = false;
    if (!XGetIMValues(im_, XNQueryInputStyle, &styles, nullptr) && styles) {
        for (int i = 0; i < styles->count_styles; i++)
            if (styles->supported_styles[i] == (XIMPreeditNothing | XIMStatusNothing)) plain = true;
        XFree(styles);
    }
    if (!plain) {
        XCloseIM(im_);
        im_ = nullptr;
        return;
    }
    for (auto& [h, n] : natives_) CreateInputContext(*n);
}

void X11Backend::CreateInputContext(Native& n)
{
    n.ic = XCreateIC(im_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, n.xw, XNFocusWindow,
                     n.xw, nullptr);
    long filtered = 0;
    if (n.ic && !XGetICValues(n.ic, XNFilterEvents, &filtered, nullptr) && filtered)
        XSelectInput(dpy_, n.xw, kWindowEvents | filtered);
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

// A popup that holds the keyboard focus (a menu, a drop-down list) gives it back to the window
// it came from before it goes: unmapped with the focus, it would leave the focus to the
// root window (bare X, and managers that revert it there), and the keys to no window of ours.
// Where the focus is once the popup is gone is looked at again (CheckFocus).
void X11Backend::HandFocusBack(const Native& popup)
{
    const Native* to = Find(popup.owner);
    // A panel takes no focus under a manager: the window it belongs to holds it.
    while (to && to->panel && wm_->Runs()) to = Find(to->owner);
    refocus_ = true;
    refocusTo_ = to ? to->wnd : 0;
    refocusUntil_ = NowMs() + kAwaitMapMs;
    Window fw = 0;
    int revert = 0;
    XGetInputFocus(dpy_, &fw, &revert);
    if (fw != popup.xw || !to || !to->mapped) return;
    // At the time of the input that closed it: a focus the manager gave since (to a dialog
    // the closing menu opened) stays.
    g_lastXError = 0;
    XSetInputFocus(dpy_, to->xw, RevertToParent, lastTime_ ? lastTime_ : CurrentTime);
}

// Just after a popup of ours closed, the focus belongs to the window the program holds active
// by now (a dialog the closing menu opened), else to the one the popup came from. It went to
// no window (or the root), or it is still where the popup handed it while the program has
// moved on to another window: that window is asked for it. Answers whether it was.
bool X11Backend::RefocusAfterPopup(Window fw)
{
    refocus_ = false;
    if (NowMs() > refocusUntil_) return false;
    Native* n = ws() ? Find(ws()->TopLevel(ws()->Active())) : nullptr;
    while (n && n->panel && wm_->Runs()) n = Find(n->owner);
    if (!n || n->overrideRedirect) n = Find(refocusTo_);
    const Native* handedTo = Find(refocusTo_);
    const bool lost = fw == None || fw == PointerRoot || fw == root_;
    const bool behind = handedTo && fw == handedTo->xw && n != handedTo;
    if (!n || !n->mapped || (!lost && !behind)) return false;
    if (!n->overrideRedirect && wm_->Runs()) wm_->Activate(n->xw, EventTime(), lost ? 0 : fw);
    else XSetInputFocus(dpy_, n->xw, RevertToParent, CurrentTime);
    XFlush(dpy_);
    return true;
}

// Without a window manager the server sends the windows a dialog uncovered their exposures at
// once; waiting for them here lets the next look at the queue (a long job's first pump) redraw
// those windows instead of leaving the dialog's picture on the screen.
void X11Backend::SettleUnmap(const Native& n)
{
    if (n.border) XSync(dpy_, False);
    else XFlush(dpy_);
}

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

void X11Backend::SetNativeModal(WndHandle w, bool modal)
{
    if (Native* n = Find(w); n && !n->overrideRedirect) SetState(*n, X11WindowManager::STATE_MODAL, modal);
}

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

// Under a window manager the manager gives the focus, asked the way the desktop conventions
// say (a focus set behind its back leaves its frames drawn wrongly, and may be taken back);
// the panels over the window come up with it. Without one, the program sets it itself.
void X11Backend::TryFocus(Native& n)
{
    g_lastXError = 0;
    if (!n.overrideRedirect && wm_->Runs()) {
        // An active panel: the focus is with its owner, or goes there from another program.
        const Native* target = n.panel ? Find(n.owner) : &n;
        if (!target) return;
        Window fw = 0;
        int revert = 0;
        XGetInputFocus(dpy_, &fw, &revert);
        const Native* current = FindX(fw);
        if (n.panel ? !current : fw != target->xw)
            wm_->Activate(target->xw, EventTime(), current ? current->xw : 0);
        RaisePanelsOver(*target);
        return;
    }
    XSetInputFocus(dpy_, n.xw, RevertToParent, CurrentTime);
    XFlush(dpy_);
}

// Only the panels the manager stacks below their owner are raised: a raise request is more
// than a restack to some managers (one that may not focus the window marks it as asking for
// attention).
void X11Backend::RaisePanelsOver(const Native& owner)
{
    if (owner.popup) return;
    const std::vector<X11WindowManager::XId> order = wm_->Stacking();
    const auto at = [&](Window w) { return std::find(order.begin(), order.end(), w); };
    for (auto& [h, p] : natives_) {
        if (!p->panel || !p->mapped || p->owner != owner.wnd) continue;
        if (order.empty() || at(p->xw) < at(owner.xw)) XRaiseWindow(dpy_, p->xw);
    }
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

// A panel the manager unmapped (iconified on its own, from a taskbar or a key) while its
// owner stays on the screen is hidden for the program too, which shows it again; a panel
// unmapped with its owner comes back with it. The owner may follow in the same batch of events.
void X11Backend::CheckPanelsShown()
{
    panelCheck_ = false;
    std::vector<WndHandle> hidden;
    for (auto& [h, p] : natives_) {
        if (!p->panel || p->mapped || !p->mapAsked) continue;
        const Native* o = Find(p->owner);
        if (o && o->mapped) hidden.push_back(h);
    }
    for (WndHandle h : hidden) {
        Wnd* w = ws() ? ws()->Lookup(h) : nullptr;
        if (w && w->IsVisible()) w->Show(SHOW_HIDE);
    }
}

void X11Backend::FocusNative(WndHandle w)
{
    focusWanted_ = w;
    Native* n = Find(w);
    if (n && n->mapped) TryFocus(*n);
}

uint64_t X11Backend::NowMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec / 1000000);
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

// The key symbol of a press and the text it types: through the input context when there is
// one (a dead key or a compose step is filtered before this and types nothing yet).
KeySym X11Backend::LookUpText(Native* n, XKeyEvent& e, std::u32string& text)
{
    KeySym sym = NoSymbol;
    if (!n || !n->ic) {
        char buf[16];
        XLookupString(&e, buf, sizeof buf, &sym, nullptr);
        if (uint32_t c = CharFromKeysym(sym)) text.push_back(c);
        return sym;
    }
    std::string buf(64, '\0');
    Status st = 0;
    int len = Xutf8LookupString(n->ic, &e, buf.data(), static_cast<int>(buf.size()), &sym, &st);
    if (st == XBufferOverflow) {
        buf.resize(static_cast<size_t>(len));
        len = Xutf8LookupString(n->ic, &e, buf.data(), len, &sym, &st);
    }
    if (st != XLookupKeySym && st != XLookupBoth) sym = NoSymbol;
    if (uint32_t c = CharFromKeysym(sym)) {
        text.push_back(c);  // keys with a character of their own type it as they always did
    } else if (st == XLookupChars || st == XLookupBoth) {
        for (char32_t c : CodePointsFromUtf8(buf.data(), static_cast<size_t>(std::max(len, 0))))
            if (IsPrintable(c)) text.push_back(c);
    }
    return sym;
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

// The focus moved; once the events of the moment are handled, see where it is.
void X11Backend::CheckFocus()
{
    focusCheck_ = false;
    Window fw = 0;
    int revert;
    XGetInputFocus(dpy_, &fw, &revert);
    if (refocus_ && RefocusAfterPopup(fw)) return;
    if (fw == PointerRoot) return;
    if (Native* n = FindX(fw)) {
        // A window a modal dialog blocks passes the focus on to the dialog.
        if (ws() && ws()->IsBlockedByModal(n->wnd)) {
            Native* a = Find(ws()->TopLevel(ws()->Active()));
            if (a && a != n && a->mapped && !ws()->IsBlockedByModal(a->wnd)) TryFocus(*a);
            return;
        }
        if (ws()) ws()->InputActivate(n->wnd);
    } else if (ws()) {
        ws()->InputAppDeactivated();
    }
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
        if (XPending(dpy_)) {
            // Only the latest position of a burst matters.
            XEvent next;
            XPeekEvent(dpy_, &next);
            if (next.type == MotionNotify && next.xany.window == e.xany.window) break;
        }
        s->InputMouseMove({e.xmotion.x_root, e.xmotion.y_root}, ModsFromState(e.xmotion.state));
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
    case ButtonRelease: {
        bool down = e.type == ButtonPress;
        Point p{e.xbutton.x_root, e.xbutton.y_root};
        unsigned mods = ModsFromState(e.xbutton.state);
        const WndHandle shown = ShownUnder(*n, down);
        switch (e.xbutton.button) {
        case Button1: s->InputMouseButton(p, MOUSE_LEFT, down, mods, shown); break;
        case Button2: s->InputMouseButton(p, MOUSE_MIDDLE, down, mods, shown); break;
        case Button3: s->InputMouseButton(p, MOUSE_RIGHT, down, mods, shown); break;
        case Button4: if (down) s->InputWheel(p, WHEEL_STEP, mods, shown); break;
        case Button5: if (down) s->InputWheel(p, -WHEEL_STEP, mods, shown); break;
        default: break;
        }
        break;
    }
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

}  // namespace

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
