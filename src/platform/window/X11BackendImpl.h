// The X11 backend's class and its record of a window, for the files that hold its parts:
// X11Backend.cpp the display, the windows and the event loop; X11Placement.cpp where windows
// are and how large; X11Focus.cpp focus and activation; X11Input.cpp keys, pointer, grabs and
// cursors; X11InputMethod.cpp the locale and the input method; X11Present.cpp the images the
// frames are put on the screen through (MIT-SHM where the server offers it).
#pragma once

// Our cursor type comes before Xlib, whose headers would take its names.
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

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/window/PixelBuffer.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/X11Clipboard.h"
#include "platform/window/X11KeyMap.h"
#include "platform/window/X11WindowManager.h"

// What every window of the program listens to (an input method may ask for more).
constexpr long kWindowEvents = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                               ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask |
                               FocusChangeMask;


// The code of the latest X error; a request whose failure matters clears it first.
extern int g_lastXError;

// The program's modifier and button flags of an X event's state.
unsigned ModsFromState(unsigned state);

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
    void HandleMotion(const XMotionEvent& e);
    void HandleButton(const Native& n, const XButtonEvent& e);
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
