// The backend-independent core of the window system: the window table, the message queue,
// timers, input routing (capture, leave tracking, double clicks, activation, focus), painting
// and composition of child windows into their top-level window, and the message loops.
// One instance exists while the program has windows; Wnd reaches it through Get().
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/Backend.h"
#include "platform/window/MsgQueue.h"
#include "platform/window/PixelBuffer.h"
#include "platform/window/Timers.h"
#include "platform/window/VirtualKey.h"
#include "platform/window/Wnd.h"

enum MouseButton { MOUSE_LEFT, MOUSE_RIGHT, MOUSE_MIDDLE };

class WindowSystem {
public:
    explicit WindowSystem(std::unique_ptr<Backend> backend);
    ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    // The running instance, nullptr when none.
    static WindowSystem* Get() { return current_; }
    // The display backend: X11 when a display is reachable. Otherwise nullptr, with the
    // reason in error.
    static std::unique_ptr<WindowSystem> StartOnDisplay(std::string& error);

    Backend& GetBackend() { return *backend_; }

    // Windows.
    WndHandle Create(Wnd* obj, const WndCreate& c);
    void Destroy(WndHandle h);
    Wnd* Lookup(WndHandle h) const;
    bool Exists(WndHandle h) const { return Find(h) != nullptr; }
    // Destroying this window posts MSG_QUIT, which ends the main loop.
    void SetMainWindow(WndHandle h) { mainWnd_ = h; }
    std::vector<WndHandle> Children(WndHandle h) const;

    // Messages.
    bool Post(WndHandle h, unsigned msg, WParam w = 0, LParam l = 0);
    LResult Send(WndHandle h, unsigned msg, WParam w = 0, LParam l = 0);
    void PostQuit(int code);
    // Runs until MSG_QUIT and returns its code (or -1 when nothing can ever arrive).
    int RunMessageLoop();
    int RunModalLoop(WndHandle h);
    void EndModalLoop(WndHandle h, int result);
    // Handles every posted message, due timer and pending paint, without waiting.
    void PumpUntilIdle();
    // The next message to dispatch: posted messages first, then paints, then due timers.
    bool GetMsg(Msg& m, bool wait);
    // The pre-translation hooks from the target up to its top-level window (key messages).
    bool PreTranslate(Msg& m);
    void Dispatch(const Msg& m);
    bool QuitPosted() const { return quitPosted_; }
    uint64_t NextTimerDue() const { return timers_.NextDue(); }

    // Input from the backend: screen pixels, MF_* modifier flags.
    void InputMouseMove(Point screen, unsigned mods);
    void InputMouseButton(Point screen, MouseButton b, bool down, unsigned mods);
    void InputWheel(Point screen, int delta, unsigned mods);
    void InputPointerGone();
    void InputKey(unsigned vkey, bool down, unsigned mods, uint32_t ch);
    void InputCloseRequest(WndHandle h);
    void InputNativeMoved(WndHandle h, const Rect& screenRect);
    void InputExpose(WndHandle h);
    void InputActivate(WndHandle h);
    void InputAppDeactivated();

    // State.
    uint64_t Now() { return backend_->NowMs(); }
    Point CursorPos() { return backend_->CursorPos(); }
    bool IsKeyDown(unsigned vkey);
    ScreenInfo Screen() { return backend_->Screen(); }
    Cursor CurrentCursor() const { return cursor_; }
    Cursor AddCursor(const CursorBitmap& bits);
    const CursorBitmap* CursorBits(int id) const;
    void SetCursor(Cursor c);
    WndHandle Capture() const { return capture_; }
    WndHandle Focus() const { return focus_; }
    WndHandle Active() const { return active_; }
    // The deepest visible window under a screen point, 0 when none.
    WndHandle HitTest(Point screen) const;
    static constexpr unsigned kDoubleClickMs = 500;
    static constexpr int kDoubleClickSlop = 4;

    // Operations behind Wnd.
    Rect Placement(WndHandle h) const;
    Rect ScreenRect(WndHandle h) const;
    void Move(WndHandle h, const Rect& r, bool repaint);
    void Show(WndHandle h, unsigned how);
    bool IsVisible(WndHandle h) const;
    void Enable(WndHandle h, bool on);
    bool IsEnabled(WndHandle h) const;
    void SetText(WndHandle h, const std::string& t);
    std::string Text(WndHandle h) const;
    void SetIcon(WndHandle h, const PixelBuffer& icon);
    WndHandle Parent(WndHandle h) const;
    WndHandle Owner(WndHandle h) const;
    void SetOwner(WndHandle h, WndHandle owner);
    int ControlId(WndHandle h) const;
    WndHandle TopLevel(WndHandle h) const;
    const WndClass& Class(WndHandle h) const;
    void Invalidate(WndHandle h, const Rect& r, bool erase);
    void UpdateNow(WndHandle h);
    void SetTimer(WndHandle h, unsigned id, unsigned periodMs);
    void KillTimer(WndHandle h, unsigned id);
    void SetCapture(WndHandle h);
    void ReleaseCapture();
    void TrackLeave(WndHandle h);
    void SetFocus(WndHandle h);
    void Activate(WndHandle h, unsigned how = ACTIVATE_ACTIVE);

    // Painting (PaintDc).
    // Hands out the surface and the dirty part and validates the window; erase tells whether
    // the invalidation asked for erasing.
    PixelBuffer* BeginPaint(WndHandle h, Rect& dirty, bool& erase);
    void EndPaint(WndHandle h);
    // The composited image of a top-level or popup window as last presented.
    const PixelBuffer* Frame(WndHandle h) const;

private:
    struct Node {
        Wnd* obj = nullptr;
        WndHandle h = 0;
        WndKind kind = WndKind::Child;
        WndHandle parent = 0, owner = 0;
        std::vector<WndHandle> children;  // bottom to top
        Rect rect;                         // parent client (child) or screen (others)
        int id = 0;
        std::string text;
        WndClass cls;
        bool shown = false, enabled = true, destroying = false, keepsPointer = false;
        PixelBuffer surface;
        Rect invalid;
        bool erase = false;
        bool composeDirty = false;  // native windows: the frame must be rebuilt
        PixelBuffer frame;
        uint64_t z = 0;             // native windows: higher is above
        WndHandle lastFocus = 0;
    };
    struct ModalFrame {
        WndHandle wnd;
        bool done = false;
        int result = -1;
    };

    Node* Find(WndHandle h) const;
    bool IsNative(const Node* n) const { return n->kind != WndKind::Child; }
    Node* NativeOf(WndHandle h) const;
    bool IsWithin(WndHandle h, WndHandle ancestor) const;
    bool OwnedBy(WndHandle h, WndHandle owner) const;
    void DestroyTree(WndHandle h);
    void Resize(Node* n, Size s);
    bool InputAllowed(WndHandle h) const;
    WndHandle HitNative(const Node* n, Point screen) const;
    WndHandle HitChild(WndHandle h, Point client) const;
    void UpdateLeave(WndHandle hit);
    void PostMouse(WndHandle target, unsigned msg, Point screen, unsigned flags);
    unsigned MouseFlags(unsigned mods) const;
    void SendSetCursor(WndHandle hit);
    void UpdateGrab();
    void ActivateAfterLoss(WndHandle gone);
    Size MinSize(WndHandle h);
    bool AnyPaintPending() const;
    void PaintAll();
    void PaintTree(WndHandle h);
    void ComposeAndPresent();
    void ComposeChildren(Node* top, WndHandle h, Point origin, const Rect& clip);
    int RunLoop(ModalFrame* frame);

    static WindowSystem* current_;
    std::unique_ptr<Backend> backend_;
    std::map<WndHandle, std::unique_ptr<Node>> nodes_;
    WndHandle nextHandle_ = 1;
    uint64_t nextZ_ = 1;
    MsgQueue queue_;
    Timers timers_;
    std::list<ModalFrame> modal_;
    bool quitPosted_ = false;
    int quitCode_ = 0;
    WndHandle mainWnd_ = 0;
    WndHandle capture_ = 0, focus_ = 0, active_ = 0;
    std::vector<WndHandle> leaveTracked_;
    unsigned buttons_ = 0;  // MF_*BUTTON held, from input
    bool keys_[VKEY_COUNT] = {};
    Cursor cursor_;
    std::vector<CursorBitmap> customCursors_;
    WndHandle lastDownWnd_ = 0;
    uint64_t lastDownTime_ = 0;
    Point lastDownPt_;
    bool grabbing_ = false;
    WndHandle grabWnd_ = 0;
};
