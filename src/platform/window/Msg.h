// Messages of the window system: ids, parameter types and the records some messages point to.
//
// Naming: every message id is MSG_<NAME>; the application's own messages start at MSG_USER
// (1024). Both parameters are pointer-sized so that a message can carry an address.
#pragma once

#include <cstdint>

#include "platform/Rect.h"

using WndHandle = uint32_t;  // 0 is "no window"; handles are never reused
using WParam = uintptr_t;
using LParam = intptr_t;
using LResult = intptr_t;

enum : unsigned {
    MSG_NULL = 0,
    MSG_CREATE = 1,           // lParam: const WndCreate*; answer -1 to refuse
    MSG_DESTROY = 2,          // the window still exists; its children are destroyed after it
    MSG_MOVE = 3,             // lParam: MakePointParam(client origin in parent or screen)
    MSG_SIZE = 5,             // lParam: MakePointParam(client width, height)
    MSG_ACTIVATE = 6,         // wParam: ACTIVATE_* state; lParam: the other window's handle
    MSG_SETFOCUS = 7,         // wParam: the window that lost the focus
    MSG_KILLFOCUS = 8,        // wParam: the window that gets the focus
    MSG_ENABLE = 10,          // wParam: new enabled state
    MSG_SETTEXT = 12,
    MSG_PAINT = 15,           // open a PaintDc to draw; default processing just validates
    MSG_CLOSE = 16,           // default processing destroys the window; handle it to veto
    MSG_QUIT = 18,            // ends the main message loop; wParam: exit code
    MSG_ERASEBKGND = 20,      // wParam: PaintDc*; answer nonzero when erased
    MSG_SHOWWINDOW = 24,      // wParam: shown
    MSG_CANCELMODE = 31,      // a press outside a shown popup that keeps the pointer; wParam: the
                              // window pressed (0: none of the application's)
    MSG_SETCURSOR = 32,       // wParam: handle of the window under the cursor; answer nonzero to stop
    MSG_MOUSEACTIVATE = 33,   // wParam: top-level window; answer a MOUSEACT_* value
    MSG_POSCHANGING = 70,     // lParam: PosChange*; the handler may rewrite the proposal
    MSG_KEYDOWN = 256,        // wParam: VKEY_*; lParam: MF_* modifier flags
    MSG_KEYUP = 257,
    MSG_CHAR = 258,           // wParam: Unicode code point; lParam: MF_* modifier flags
    MSG_TIMER = 275,          // wParam: timer id
    MSG_MOUSEMOVE = 512,      // wParam: MF_* flags; lParam: MakePointParam(client x, y)
    MSG_LBUTTONDOWN = 513,
    MSG_LBUTTONUP = 514,
    MSG_LBUTTONDBLCLK = 515,  // only for classes with CLASS_DBLCLKS
    MSG_RBUTTONDOWN = 516,
    MSG_RBUTTONUP = 517,
    MSG_MBUTTONDOWN = 519,
    MSG_MBUTTONUP = 520,
    MSG_MOUSEWHEEL = 522,     // wParam: (delta << 16) | MF_* flags; lParam: screen point
    MSG_CAPTURECHANGED = 533, // lParam: the window that now holds the capture (or 0)
    MSG_MOUSELEAVE = 675,     // once per TrackLeave request
    MSG_USER = 1024,
};

// Mouse and modifier flags in wParam of mouse messages and lParam of key messages.
enum : unsigned {
    MF_LBUTTON = 0x01,
    MF_RBUTTON = 0x02,
    MF_SHIFT = 0x04,
    MF_CONTROL = 0x08,
    MF_MBUTTON = 0x10,
    MF_ALT = 0x20,
};

enum : unsigned { ACTIVATE_INACTIVE = 0, ACTIVATE_ACTIVE = 1, ACTIVATE_CLICK = 2 };

enum : LResult {
    MOUSEACT_ACTIVATE = 1,
    MOUSEACT_ACTIVATEANDEAT = 2,
    MOUSEACT_NOACTIVATE = 3,
    MOUSEACT_NOACTIVATEANDEAT = 4,
};

// One step of the wheel.
constexpr int WHEEL_STEP = 120;

// Proposed position (parent client or screen coordinates) and client size of a move or resize.
struct PosChange {
    int x = 0, y = 0, cx = 0, cy = 0;
    bool moving = false, sizing = false;
};

struct Msg {
    WndHandle wnd = 0;
    unsigned id = MSG_NULL;
    WParam wParam = 0;
    LParam lParam = 0;
    uint64_t time = 0;       // milliseconds on the window system's clock
    Point pt;                // screen point of the pointer when the message was made
    uint32_t character = 0;  // MSG_KEYDOWN: the character the key types, sent as MSG_CHAR
                             // after the key unless the pre-translation hooks swallow it
};

// Two signed 16-bit values packed as mouse messages carry them.
constexpr LParam MakePointParam(int x, int y)
{
    return static_cast<LParam>((static_cast<uint32_t>(y & 0xffff) << 16) | static_cast<uint32_t>(x & 0xffff));
}
constexpr int ParamX(LParam l) { return static_cast<int16_t>(static_cast<uint16_t>(l & 0xffff)); }
constexpr int ParamY(LParam l) { return static_cast<int16_t>(static_cast<uint16_t>((l >> 16) & 0xffff)); }
constexpr Point ParamPoint(LParam l) { return {ParamX(l), ParamY(l)}; }
constexpr int WheelDelta(WParam w) { return static_cast<int16_t>(static_cast<uint16_t>((w >> 16) & 0xffff)); }
