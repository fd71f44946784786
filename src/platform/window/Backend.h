// What the window system needs from a display: native windows for top-level and popup
// windows (child windows are regions composited by the core), blits, input, time and the
// screen. A backend feeds input back through the WindowSystem's Input* calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Rect.h"
#include "platform/window/Cursor.h"
#include "platform/window/Msg.h"
#include "platform/window/Screen.h"

struct PixelBuffer;

// Pixels in rows stride pixels apart, each 0xAARRGGBB as in PixelBuffer.
struct FrameMemory {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;
    bool Empty() const { return !pixels || width <= 0 || height <= 0; }
    uint32_t* Row(int y) const { return pixels + static_cast<size_t>(y) * stride; }
};

struct NativeWindow {
    WndHandle wnd = 0;
    WndHandle owner = 0;   // native owner (a top-level or popup), 0 for none
    bool popup = false;    // undecorated, stays above its owner
    bool keepsPointer = false;  // a menu-like popup: the desktop does not manage it
    bool dialog = false;   // a dialog: kept over its owner, of a size only the program changes
    bool resizable = false;  // a dialog the user may resize too, down to its minimum size
    Rect rect;             // client area in screen pixels
    std::string title;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;

    virtual void CreateNative(const NativeWindow& w) = 0;
    virtual void DestroyNative(WndHandle w) = 0;
    virtual void ShowNative(WndHandle w, bool show) = 0;
    virtual void MoveNative(WndHandle w, const Rect& screenRect) = 0;
    virtual void SetNativeTitle(WndHandle w, const std::string& title) = 0;
    virtual void SetNativeIcon(WndHandle w, const PixelBuffer& icon) = 0;
    virtual void SetNativeMinSize(WndHandle w, Size min) = 0;
    // Asks the desktop's window manager to maximise the window, before or after it is shown;
    // the size it gets arrives as a move of the native window. Answers false when no window
    // manager runs, and the window system places the window itself.
    virtual bool MaximizeNative(WndHandle w) = 0;
    // Tells the desktop that a window runs modally over its owner (or no longer does).
    virtual void SetNativeModal(WndHandle w, bool modal) = 0;
    // The memory the window system composes a native window's client image in, of the given
    // size. It stays the same while the size does (what was composed there stays too); a new
    // size gives new memory with undefined content. Empty when the window is unknown.
    virtual FrameMemory NativeFrame(WndHandle w, Size size) = 0;
    // Puts the part dirty of the window's frame memory on the screen. The window system does
    // not touch the memory again before the next NativeFrame call, which waits for the
    // display to have taken the pixels.
    virtual void Present(WndHandle w, const Rect& dirty) = 0;
    virtual void SetNativeCursor(WndHandle w, Cursor c) = 0;
    // Keeps all pointer input with the application (capture, open popups).
    virtual void GrabPointer(WndHandle w, bool grab) = 0;
    virtual void FocusNative(WndHandle w) = 0;

    virtual uint64_t NowMs() = 0;
    virtual Point CursorPos() = 0;
    // MF_SHIFT, MF_CONTROL, MF_ALT and the MF_*BUTTON flags as they are right now.
    virtual unsigned LiveModifiers() = 0;
    virtual ScreenInfo Screen() = 0;

    // Delivers what has arrived, without waiting.
    virtual void PollEvents() = 0;
    // Waits until input arrives or until the clock reaches deadlineMs (UINT64_MAX: no
    // deadline). Answers false when nothing can ever arrive.
    virtual bool WaitEvents(uint64_t deadlineMs) = 0;
    // True when keyboard text comes through an input method (dead keys, compose sequences).
    virtual bool HasInputMethod() const { return false; }
};
