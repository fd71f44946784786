// The backend-independent core of the window system: the window table, the message queue,
// timers, input routing (capture, leave tracking, double clicks, activation, focus), painting
// and composition of child windows into their top-level window, and the message loops.
// One instance exists while the program has windows; Wnd reaches it through Get().
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/Backend.h"
#include "platform/window/CompositionMap.h"
#include "platform/window/MsgQueue.h"
#include "platform/window/PixelBuffer.h"
#include "platform/window/Timers.h"
#include "platform/window/VirtualKey.h"
#include "platform/window/Wnd.h"

enum MouseButton { MOUSE_LEFT, MOUSE_RIGHT, MOUSE_MIDDLE };

// Answers of a fault handler, as the fatal-error report gives them.
enum : int { FAULT_RETRY = 1, FAULT_CANCEL = 2 };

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

    // Faults. An exception that escapes a window procedure, a timer or a paint while a message
    // loop runs (or PumpUntilIdle) is caught there and handed to the fault handler with a
    // description: the exception's type and message, and the message being handled. The
    // handler answers FAULT_RETRY to go on with the next message or FAULT_CANCEL to end the
    // program with status 1. The default handler writes the description to standard error
    // and answers FAULT_CANCEL. The application installs one that shows the fatal-error
    // report (its Retry and Cancel are these answers). An empty handler restores the default.
    using FaultHandler = std::function<int(const std::string& description)>;
    void SetFaultHandler(FaultHandler h) { faultHandler_ = std::move(h); }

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
    // Runs messages until EndModalLoop on h. Meanwhile h's owner and the owner's other owned
    // windows take no mouse or keyboard input (h, its children and its own owned windows do);
    // their enabled state is left alone, so what the program enables or disables meanwhile
    // holds after the loop. A popup that keeps the pointer (a menu) blocks nothing: a press
    // outside it must still reach the application.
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
    // shown, when the backend knows it, is the top-level window the display shows under the
    // pointer: it wins over the program's own idea of the stacking, which a window manager
    // may not have followed.
    void InputMouseButton(Point screen, MouseButton b, bool down, unsigned mods, WndHandle shown = 0);
    void InputWheel(Point screen, int delta, unsigned mods, WndHandle shown = 0);
    void InputPointerGone();
    void InputKey(unsigned vkey, bool down, unsigned mods, uint32_t ch);
    // Text without a key of its own (the result of a compose sequence or an input method).
    void InputChar(uint32_t ch, unsigned mods);
    void InputCloseRequest(WndHandle h);
    void InputNativeMoved(WndHandle h, const Rect& screenRect);
    void InputExpose(WndHandle h);
    void InputActivate(WndHandle h);
    void InputAppDeactivated();

    // State.
    uint64_t Now() { return backend_->NowMs(); }
    Point CursorPos() { return backend_->CursorPos(); }
    // Where the pointer was when the message being handled was made (a mouse message: its
    // point; a message posted from a handler: its cause's), else where input last saw it.
    // Drags follow this rather than the live cursor, which a slow handler sees steps ahead.
    Point MessagePos() const { return dispatching_ ? msgPos_ : pointer_; }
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
    // Inline: a paint asks for both, a control's paint often more than once.
    Rect Placement(WndHandle h) const
    {
        const Node* n = Find(h);
        return n ? n->rect : Rect();
    }
    Rect ScreenRect(WndHandle h) const;
    void Move(WndHandle h, const Rect& r, bool repaint = true);
    void Show(WndHandle h, unsigned how);
    bool IsVisible(WndHandle h) const
    {
        const Node* n = Find(h);
        return n && n->visible;
    }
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
    // The window a popup stands for: h's top-level window, or for a popup (a floating panel,
    // a menu) its owner's, up the chain. What is asked or said over a popup belongs there.
    WndHandle StandingFor(WndHandle h) const;
    const WndClass& Class(WndHandle h) const;
    void Invalidate(WndHandle h, const Rect& r, bool erase);
    void InvalidateAll(WndHandle h, bool erase);  // the whole client area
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
    // Within a paint, what the window changed when that is not its dirty part: a window that
    // draws frames of its own knows better what a frame changed than what was invalidated to
    // ask for it. Only r (client pixels) reaches the screen.
    void SetPainted(WndHandle h, const Rect& r);
    // A window that keeps an image of its own client size (a canvas that draws whole frames)
    // shows it instead of its surface, read where it is whenever the window system composes:
    // each frame then reaches the screen without a copy into the surface first. The pixels
    // must stay as long as they are shown; null pixels, or any other size, show the surface
    // again. A resize shows the surface until the window hands its pixels again.
    void ShowOwnPixels(WndHandle h, const LayerImage& pixels);
    // The composited image of a top-level or popup window (its image with its children over
    // it, as the screen shows it once composition is done), made anew on each call for
    // inspection; nullptr for other windows.
    const PixelBuffer* Frame(WndHandle h);
    // True while a modal loop keeps input from the window (its top-level window is blocked).
    bool IsBlockedByModal(WndHandle h) const;

private:
    struct Node {
        Wnd* obj = nullptr;
        WndHandle h = 0;
        WndKind kind = WndKind::Child;
        WndHandle parent = 0, owner = 0;
        Node* up = nullptr;         // the parent's node: children go before their parent
        // Bottom to top. Nodes leave their parent's list before they go, so these stay valid;
        // code that calls handlers while walking them walks a copy of the handles instead.
        std::vector<Node*> children;
        Rect rect;                         // parent client (child) or screen (others)
        int id = 0;
        std::string text;
        WndClass cls;
        bool shown = false, enabled = true, destroying = false, keepsPointer = false;
        bool visible = false;       // shown, and so are all its parents
        PixelBuffer surface;
        LayerImage own;             // what it shows instead of the surface (ShowOwnPixels)
        Rect invalid;
        Rect painting;              // what the open PaintDc was handed
        bool erase = false;
        bool paintListed = false;   // on paintPending_ or paintParked_
        // Native windows: the part of the frame to compose and present, in client pixels;
        // the window whose paint made all of it (0 when none or several did), whose image
        // may then go straight into the frame; and the size of the frame memory composed last.
        Rect damage;
        WndHandle damageFrom = 0;
        Size frameSize;
        int modalBlocks = 0;        // native windows: modal loops that keep input from it
        PixelBuffer snapshot;       // native windows: what Frame handed out last
        WndHandle lastFocus = 0;
        CompositionMap map;         // native windows: where its visible windows lie
        int layer = -1;             // its layer in its native window's map, as last built
    };
    struct ModalFrame {
        WndHandle wnd;
        bool done = false;
        int result = -1;
        std::vector<WndHandle> blocked;  // native windows this loop keeps input from
    };

    Node* Find(WndHandle h) const { return h < index_.size() ? index_[h] : nullptr; }
    bool IsNative(const Node* n) const { return n->kind != WndKind::Child; }
    Node* NativeOf(WndHandle h) const;
    bool IsWithin(WndHandle h, WndHandle ancestor) const;
    bool OwnedBy(WndHandle h, WndHandle owner) const;
    void DestroyTree(WndHandle h);
    void Resize(Node* n, Size s);
    void ApplyPosition(WndHandle h, const Rect& want, bool fromDesktop, bool repaint);
    void Raise(WndHandle h);
    void Maximize(WndHandle h);
    WndHandle RootOwner(WndHandle h) const;
    bool OwnerChainShown(const Node* n) const;
    void BlockOwners(ModalFrame& f);
    void Unblock(ModalFrame& f);
    template <class F>
    bool Guarded(const Msg* m, F&& f);
    void Fault(const std::string& what, const Msg* m);
    bool InputAllowed(WndHandle h) const;
    WndHandle HitChild(WndHandle h, Point client) const;
    void UpdateLeave(WndHandle hit);
    bool CancelPopups(WndHandle hit);
    // The window under a screen point within top-level shown when it lies there, else HitTest.
    WndHandle HitShown(Point screen, WndHandle shown) const;
    // Whether the press of button b (down) or its release is the one that closed a popup.
    bool SwallowsClosingClick(WndHandle hit, unsigned button, bool down);
    void PostMouse(WndHandle target, unsigned msg, Point screen, unsigned flags);
    void PostAt(WndHandle h, unsigned msg, WParam w, LParam l, Point pt);
    unsigned MouseFlags(unsigned mods) const;
    void SendSetCursor(WndHandle hit);
    void UpdateGrab();
    void ActivateAfterLoss(WndHandle gone);
    Size MinSize(WndHandle h);
    void ListPaint(Node* n);
    static bool Paintable(const Node* n) { return n && n->visible && !n->invalid.IsRectEmpty(); }
    bool AnyPaintPending();
    void PaintPending(WndHandle within);
    void PaintOne(WndHandle h);
    void Damage(Node* from, Rect r, WndHandle painter = 0);
    void DamageUnder(const Node* n);
    void ComposeAndPresent();
    void ComposeOne(Node* top);
    void Compose(Node* top, const Rect& r, const FrameMemory& f, WndHandle painter = 0);
    void UpdateVisible(Node* n);
    void LayoutChanged(const Node* n);
    void BuildMap(Node* top);
    void AddLayers(CompositionMap& map, Node* n, Point origin, const Rect& clip);
    int RunLoop(ModalFrame* frame);

    static WindowSystem* current_;
    std::unique_ptr<Backend> backend_;
    std::map<WndHandle, std::unique_ptr<Node>> nodes_;
    // The nodes by handle, for lookups on every message and paint. Handles are never used
    // again, so this grows by a pointer for each window ever made.
    std::vector<Node*> index_;
    WndHandle nextHandle_ = 1;
    std::vector<WndHandle> stacking_;  // native windows, bottom to top; owned above owners
    std::vector<WndHandle> paintPending_, paintParked_;  // invalid windows; parked: hidden
    int paintDepth_ = 0;  // paints under way, one inside another when a paint redraws a window
    MsgQueue queue_;
    Timers timers_;
    std::list<ModalFrame> modal_;
    bool quitPosted_ = false;
    int quitCode_ = 0;
    WndHandle mainWnd_ = 0;
    WndHandle capture_ = 0, focus_ = 0, active_ = 0;
    std::vector<WndHandle> leaveTracked_;
    unsigned buttons_ = 0;  // MF_*BUTTON held, from input
    unsigned swallowed_ = 0;  // MF_*BUTTON whose press closed a popup: its release goes too
    bool keys_[VKEY_COUNT] = {};
    Cursor cursor_;
    std::vector<CursorBitmap> customCursors_;
    Point pointer_;           // the pointer's latest screen point seen in input
    Point msgPos_;            // the point of the message being dispatched
    int dispatching_ = 0;
    WndHandle lastDownWnd_ = 0;
    uint64_t lastDownTime_ = 0;
    Point lastDownPt_;
    bool grabbing_ = false;
    WndHandle grabWnd_ = 0;
    FaultHandler faultHandler_;
};
