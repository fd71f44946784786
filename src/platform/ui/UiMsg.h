// Messages, styles and notification codes of the dialogs and standard controls.
//
// Controls tell their parent what happened with MSG_COMMAND, sent (not posted) at once, also
// when the program itself changed the text or selection, so the parent sees the change before
// the call that caused it returns. Notification codes keep the numbers the callers compare
// with (0 click, 1 selection change, 0x300 text change).
#pragma once

#include <cstdint>

#include "platform/Rect.h"
#include "platform/window/Msg.h"

class Dc;
class Wnd;

enum : unsigned {
    MSG_DRAWITEM = 43,      // wParam: control id; lParam: DrawItem*; answer nonzero when drawn
    MSG_INITDIALOG = 272,   // sent once all controls exist; answer nonzero to focus the first tab stop
    MSG_COMMAND = 273,      // wParam: MakeCommand(id, code); lParam: the control's handle
    MSG_HSCROLL = 276,      // wParam: MakeScroll(code, pos); lParam: the control's handle,
    MSG_VSCROLL = 277,      //   0 for a window's own scroll bar
};

constexpr WParam MakeCommand(int id, unsigned code) { return (static_cast<WParam>(code & 0xffff) << 16) | (id & 0xffff); }
constexpr int CommandId(WParam w) { return static_cast<int>(w & 0xffff); }
constexpr unsigned CommandCode(WParam w) { return static_cast<unsigned>((w >> 16) & 0xffff); }
constexpr WParam MakeScroll(unsigned code, int pos) { return (static_cast<WParam>(pos & 0xffff) << 16) | (code & 0xffff); }
constexpr unsigned ScrollCode(WParam w) { return static_cast<unsigned>(w & 0xffff); }
constexpr int ScrollPos(WParam w) { return static_cast<int16_t>(static_cast<uint16_t>((w >> 16) & 0xffff)); }

// Dialog results and the ids of the standard buttons.
enum : int { ID_OK = 1, ID_CANCEL = 2 };

// Notification codes.
enum : unsigned {
    BUTTON_CLICKED = 0,
    STATIC_CLICKED = 0,  // a static with STATIC_NOTIFY was clicked
    LIST_SELCHANGE = 1,
    LIST_DBLCLK = 2,
    COMBO_SELCHANGE = 1,
    COMBO_DBLCLK = 2,
    COMBO_EDITCHANGE = 5,
    COMBO_DROPDOWN = 7,
    COMBO_CLOSEUP = 8,
    EDIT_SETFOCUS = 0x100,
    EDIT_KILLFOCUS = 0x200,
    EDIT_CHANGE = 0x300,
};

// Scroll requests in MSG_HSCROLL / MSG_VSCROLL (scroll bars, trackbars and up-downs).
enum : unsigned {
    SCROLL_LINEUP = 0,
    SCROLL_LINEDOWN = 1,
    SCROLL_PAGEUP = 2,
    SCROLL_PAGEDOWN = 3,
    SCROLL_THUMBPOSITION = 4,
    SCROLL_THUMBTRACK = 5,
    SCROLL_TOP = 6,
    SCROLL_BOTTOM = 7,
    SCROLL_END = 8,
};

// Style bits. The high bits hold for every control; the low bits mean something per kind.
enum : unsigned {
    STYLE_TABSTOP = 0x00010000,
    STYLE_HIDDEN = 0x00020000,    // created invisible
    STYLE_DISABLED = 0x00040000,  // created disabled
    STYLE_BORDER = 0x00080000,    // a one-pixel dark frame
    STYLE_CLIENTEDGE = 0x00100000,  // a sunken two-pixel edge
    STYLE_VSCROLL = 0x00200000,   // a vertical scroll bar

    STATIC_LEFT = 0x0,
    STATIC_CENTER = 0x1,
    STATIC_RIGHT = 0x2,
    STATIC_VCENTER = 0x4,      // one line, centred vertically
    STATIC_ETCHEDLINE = 0x8,   // a horizontal etched line instead of text
    STATIC_WORDWRAP = 0x10,    // several lines, broken at blanks and line breaks
    STATIC_NOTIFY = 0x20,      // a click tells the parent STATIC_CLICKED (a column heading)

    BUTTON_DEFAULT = 0x1,      // push buttons: the default button Enter presses

    EDIT_AUTOHSCROLL = 0x1,
    EDIT_READONLY = 0x2,
    EDIT_MULTILINE = 0x4,

    COMBO_SORT = 0x1,

    LIST_SORT = 0x1,
    LIST_NOTIFY = 0x2,

    TRACK_NOTICKS = 0x1,

    UPDOWN_ARROWKEYS = 0x1,
    UPDOWN_SETBUDDYINT = 0x2,
    UPDOWN_ALIGNRIGHT = 0x4,
    UPDOWN_AUTOBUDDY = 0x8,
    UPDOWN_NOTHOUSANDS = 0x10,

    DIALOG_CHILD = 0x1,        // borderless child dialog that holds controls of its own
    DIALOG_RESIZABLE = 0x2,    // the user may resize the dialog, down to its template's size
};

// State bits of an owner-drawn item.
enum : unsigned { ITEM_SELECTED = 0x1, ITEM_DISABLED = 0x4, ITEM_FOCUS = 0x10 };

// What an owner-drawn button hands its drawer.
struct DrawItem {
    int id = 0;
    Wnd* control = nullptr;
    Dc* dc = nullptr;
    Rect item;          // the whole client area
    unsigned state = 0; // ITEM_*
};
