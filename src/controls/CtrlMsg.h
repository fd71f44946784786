// The control messages: what the owner-drawn controls post to their owners. Every one is
// posted, never sent, so the owner acts after the control's own handler has returned. The
// first parameter is the sender's control id unless a message says otherwise; both are
// pointer-sized, so a message may carry an address.
#pragma once

#include "platform/window/Msg.h"

enum : unsigned {
    WMU_CLICK = MSG_USER + 1,         // left press and each auto-repeat tick; colour grids: lParam Vec3*
    WMU_DBLCLK = MSG_USER + 2,        // left double click (classes with CLASS_DBLCLKS only)
    WMU_DRAG = MSG_USER + 3,          // lParam 0 on the press, then DragParam(dx, dy) per captured move
    WMU_MOUSEMOVE = MSG_USER + 4,     // every mouse move over an enabled control
    WMU_RELEASE = MSG_USER + 5,       // the left button came up (or the capture was lost) after a press
    WMU_SCROLL = MSG_USER + 6,        // a scroll bar's position changed; wParam and lParam 0
    WMU_SELCHANGE = MSG_USER + 8,     // combo lists: the current string changed
    WMU_LIBPICK = MSG_USER + 9,       // galleries: an item was picked
    WMU_MENUCMD = MSG_USER + 11,      // wParam row id, lParam the SMenu*
    WMU_MENUSLIDER = MSG_USER + 12,   // wParam row id, lParam position 0..200 (100 neutral)
    WMU_SELECTION = MSG_USER + 13,    // the main window's own messages, +13 to +15, +20, +22 to +24, +26
    WMU_SCENECHANGED = MSG_USER + 14,
    WMU_CANVASDOWN = MSG_USER + 15,
    WMU_MENUCLOSED = MSG_USER + 17,   // a popup menu closed
    WMU_FORMVALUE = MSG_USER + 18,    // wParam address of the property path, lParam the value
    WMU_VALUECHANGED = MSG_USER + 19, // passed on by every control to its parent with its own id
    WMU_EDITSTYLES = MSG_USER + 20,
    WMU_MENUEDIT = MSG_USER + 22,
    WMU_SAVESTYLE = MSG_USER + 23,
    WMU_MENUFILE = MSG_USER + 24,
    WMU_RBUTTON = MSG_USER + 25,      // right press on an enabled control
    WMU_REFRESHRECENT = MSG_USER + 26,
    WMU_MENUSTEP = MSG_USER + 27,     // Left or Right in a menu: wParam -1 or +1, lParam the SMenu*
};

// The movement of one drag step in screen pixels, two signed 16-bit values: dy in the high
// half, dx in the low half.
constexpr LParam DragParam(int dx, int dy) { return MakePointParam(dx, dy); }
constexpr int DragDx(LParam l) { return ParamX(l); }
constexpr int DragDy(LParam l) { return ParamY(l); }
