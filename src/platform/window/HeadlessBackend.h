// A backend without a display, for tests: windows are framebuffers that tests read back, input
// is injected, and time is a virtual clock that only moves when asked (or when a loop waits
// for a timer), so timers fire deterministically.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "platform/window/Backend.h"
#include "platform/window/PixelBuffer.h"
#include "platform/window/WindowSystem.h"

class HeadlessBackend : public Backend {
public:
    HeadlessBackend();

    // A window system on a fresh headless backend; backend receives the backend's address.
    static std::unique_ptr<WindowSystem> Start(HeadlessBackend** backend = nullptr);

    const char* Name() const override { return "headless"; }
    void CreateNative(const NativeWindow& w) override;
    void DestroyNative(WndHandle w) override;
    void ShowNative(WndHandle w, bool show) override;
    void MoveNative(WndHandle w, const Rect& screenRect) override;
    void SetNativeTitle(WndHandle w, const std::string& title) override;
    void SetNativeIcon(WndHandle w, const PixelBuffer& icon) override;
    void SetNativeMinSize(WndHandle w, Size min) override;
    bool MaximizeNative(WndHandle) override { return false; }  // no window manager here
    void SetNativeModal(WndHandle w, bool modal) override;
    FrameMemory NativeFrame(WndHandle w, Size size) override;
    void Present(WndHandle w, const Rect& dirty) override;
    void SetNativeCursor(WndHandle w, Cursor c) override;
    void GrabPointer(WndHandle w, bool grab) override;
    void FocusNative(WndHandle) override {}
    uint64_t NowMs() override { return now_; }
    Point CursorPos() override { return cursor_; }
    unsigned LiveModifiers() override { return mods_ | buttons_; }
    ScreenInfo Screen() override { return screen_; }
    void PollEvents() override {}
    bool WaitEvents(uint64_t deadlineMs) override;

    // How many of a window's latest presented rectangles are kept.
    static constexpr size_t kPresentRecord = 64;
    // What a native window looks like on this fake desktop.
    struct Window {
        NativeWindow info;
        bool shown = false;
        bool grabbed = false;
        bool modal = false;
        Size minSize;
        PixelBuffer framebuffer;  // the frame memory: what the window system composed there
        int presents = 0;
        // The latest presented rectangles, not yet taken: a ring, so that a present costs no
        // allocation. The next one goes at presentedNext.
        std::array<Rect, kPresentRecord> presented;
        size_t presentedNext = 0, presentedCount = 0;
        Cursor cursor;
    };
    const Window* Native(WndHandle w) const;
    // The rectangles presented on a window since the last call, oldest first (at most the
    // latest kPresentRecord of them).
    std::vector<Rect> TakePresented(WndHandle w);
    // The presented pixel at a screen point of a window's client area (0 when outside).
    uint32_t PixelAt(WndHandle w, Point client) const;

    // Input, delivered to the window system at once (handled when its messages are pumped).
    void MoveMouse(Point screen);
    void Press(MouseButton b, Point screen);
    void Release(MouseButton b, Point screen);
    void Click(Point screen) { Press(MOUSE_LEFT, screen); Release(MOUSE_LEFT, screen); }
    void Wheel(Point screen, int delta);
    void SetModifiers(unsigned mods) { mods_ = mods; }
    void KeyDown(unsigned vkey, uint32_t ch = 0);
    void KeyUp(unsigned vkey);
    // The user asks the desktop to close a window; another application takes the focus.
    void RequestClose(WndHandle w);
    void FocusOtherApp();

    // Moves the virtual clock forward, firing every timer on the way in order and handling
    // what they cause, then pumps until idle.
    void Advance(uint64_t ms);
    // Steps a waiting message loop runs, one per wait (injected input for modal loops).
    void Script(std::function<void()> step) { script_.push_back(std::move(step)); }
    // Drops the steps no wait has taken (meant for a window that did not open).
    void DropScript() { script_.clear(); }
    void SetScreen(const ScreenInfo& s) { screen_ = s; }

private:
    WindowSystem* ws() { return WindowSystem::Get(); }
    // Every repaint asks for its window's frame and presents it, so the window last looked
    // up is kept (map entries stay where they are until erased).
    Window* Find(WndHandle w);
    std::map<WndHandle, Window> windows_;
    WndHandle lastWnd_ = 0;
    Window* last_ = nullptr;
    std::deque<std::function<void()>> script_;
    uint64_t now_ = 1000;
    Point cursor_{-10000, -10000};
    unsigned mods_ = 0, buttons_ = 0;
    ScreenInfo screen_;
};
