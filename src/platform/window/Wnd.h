// The window base class. A Wnd object is the program's side of one window; the window itself
// lives in the window system's table under a handle, so messages reach it by handle and a
// message to a window that is gone is dropped. The object may be deleted once its window is
// destroyed (also from OnDestroyed, the last call a window makes on its object).
#pragma once

#include <string>

#include "platform/Rect.h"
#include "platform/window/Msg.h"
#include "platform/window/WndClass.h"

struct PixelBuffer;

enum class WndKind { TopLevel, Popup, Child };

enum : unsigned {
    SHOW_HIDE = 0,
    SHOW_NORMAL = 1,      // shows and activates a top-level or popup window
    SHOW_NOACTIVATE = 2,  // shows without changing the active window
    // Shows and activates a top-level window maximised by the desktop's window manager, or
    // over the whole screen where none runs; the window hears the size it gets (MSG_SIZE).
    SHOW_MAXIMIZED = 3,
};

// Everything needed to create a window. rect is in screen pixels for top-level and popup
// windows and in the parent's client pixels for child windows; it is the client area.
struct WndCreate {
    WndKind kind = WndKind::Child;
    WndHandle parent = 0;  // child windows
    WndHandle owner = 0;   // popups: the window they stay above; children: their parent unless set
    Rect rect;
    int id = 0;            // control id of a child window
    std::string text;
    WndClass cls;
    bool visible = true;
    // Popups: while shown, the pointer stays with the application, and a press outside all
    // of its windows deactivates the active window (menus close on that).
    bool keepsPointer = false;
    // Top-level windows: a dialog, kept over its owner by the desktop, which offers no
    // minimise, maximise or resize for it (the program still sizes it).
    bool dialog = false;
    // Dialogs: the desktop offers resize after all, down to the size MSG_POSCHANGING allows.
    bool resizable = false;
};

class Wnd {
public:
    Wnd() = default;
    virtual ~Wnd();
    Wnd(const Wnd&) = delete;
    Wnd& operator=(const Wnd&) = delete;

    // Each returns nonzero on success. A window that refuses MSG_CREATE is destroyed again.
    int Create(const WndCreate& c);
    int CreateTopLevel(const std::string& title, const Rect& screenRect, const WndClass& cls = {}, bool visible = false);
    int CreatePopup(Wnd* owner, const Rect& screenRect, const WndClass& cls = {}, bool visible = true);
    int CreateChild(Wnd* parent, const Rect& rect, int id, const WndClass& cls = {}, bool visible = true);
    // Destroys the window (children and owned windows with it). Safe inside the window's own
    // handler and on a window that is already gone.
    void Destroy();

    WndHandle Handle() const { return handle_; }
    bool IsWindow() const;
    static Wnd* FromHandle(WndHandle h);

    // The window procedure; everything it does not handle goes to DefWndProc.
    virtual LResult WndProc(unsigned msg, WParam w, LParam l);
    LResult DefWndProc(unsigned msg, WParam w, LParam l);
    // Called for key messages on the target window and then on each parent up to the
    // top-level window, before dispatch; answer true to swallow the message.
    virtual bool PreTranslateMsg(Msg& m);
    // Called after the window is gone; the object may delete itself here.
    virtual void OnDestroyed() {}

    LResult SendMsg(unsigned msg, WParam w = 0, LParam l = 0);
    bool PostMsg(unsigned msg, WParam w = 0, LParam l = 0);

    // Geometry. The client rectangle is (0, 0, width, height); the window rectangle is the
    // client area in screen pixels (the frame, if any, belongs to the desktop).
    Rect GetClientRect() const;
    Rect GetWindowRect() const;
    // Position in the parent's client area (child) or on the screen (others).
    Rect GetPlacement() const;
    Point ClientToScreen(Point p) const;
    Point ScreenToClient(Point p) const;
    // Moves and resizes through MSG_POSCHANGING; rect as in GetPlacement. A move keeps the
    // window's image and shows it at the new place; a resize repaints the window. Without
    // repaint the screen stays as it is where the window was and is, until the caller
    // repaints (after moving many windows, by invalidating their parent once).
    void Move(const Rect& r, bool repaint = true);

    void Show(unsigned how);
    bool IsVisible() const;  // shown itself and all its parents
    void Enable(bool on);
    bool IsEnabled() const;
    void SetText(const std::string& text);
    std::string GetText() const;
    // Top-level windows: the icon shown by the desktop.
    void SetIcon(const PixelBuffer& icon);

    Wnd* GetParent() const;
    Wnd* GetOwner() const;
    void SetOwner(Wnd* owner);
    int GetControlId() const;
    Wnd* GetTopLevel() const;
    const WndClass& GetClass() const;

    // Painting: MSG_PAINT arrives (parents before children) when the message queue is empty.
    void Invalidate(bool erase = true);
    void InvalidateRect(const Rect& r, bool erase = true);
    // Paints now if anything is invalid, this window first, then its children.
    void UpdateNow();
    // Invalidate and update now.
    void Redraw() { Invalidate(true); UpdateNow(); }

    // Timers fire MSG_TIMER with their id; setting an id again restarts it.
    void SetTimer(unsigned id, unsigned periodMs);
    void KillTimer(unsigned id);

    // Mouse capture: all mouse messages come to this window, also from outside it.
    void SetCapture();
    static void ReleaseCapture();
    static Wnd* GetCapture();
    // Asks for one MSG_MOUSELEAVE when the cursor leaves this window.
    void TrackLeave();

    void SetFocus();
    static Wnd* GetFocus();
    static Wnd* GetActive();

    // Runs messages until EndModalLoop on this window (or its destruction, which gives -1).
    int RunModalLoop();
    void EndModalLoop(int result);

private:
    friend class WindowSystem;
    WndHandle handle_ = 0;
};
