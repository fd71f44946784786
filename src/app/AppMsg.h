// The messages the main window receives from its canvas, panels and dialogs (numbered from
// MSG_USER). The controls' own notices (clicks, drags, menu commands) are the controls'.
#pragma once

#include "platform/window/Msg.h"

enum : unsigned {
    WMU_SELECTION = MSG_USER + 13,      // the canvas changed the selection
    WMU_SCENECHANGED = MSG_USER + 14,   // wParam: 1 for a new document, else 0
    WMU_CANVASDOWN = MSG_USER + 15,     // a press on the canvas
    WMU_EDITSTYLES = MSG_USER + 20,     // wParam: the style page to open
    WMU_MENUEDIT = MSG_USER + 22,       // wParam: an Edit command
    WMU_SAVESTYLE = MSG_USER + 23,      // store the selection's style under a name
    WMU_MENUFILE = MSG_USER + 24,       // wParam: a File command
    WMU_REFRESHRECENT = MSG_USER + 26,  // the recent styles may have changed
};

// File commands that start-up and the template library post.
enum : unsigned { FILE_NEW = 2, FILE_TEMPLATES = 3, FILE_OPEN = 4, FILE_SAVE = 5 };

// The notices of the owner-drawn controls that the main window acts on.
enum : unsigned {
    WMU_CLICK = MSG_USER + 1,      // wParam: the control's id
    WMU_DRAG = MSG_USER + 3,       // wParam: id; lParam: 0 on the press, then (dy << 16) | (dx & 0xffff)
    WMU_MOUSEMOVE = MSG_USER + 4,  // wParam: id
    WMU_RELEASE = MSG_USER + 5,    // wParam: id
    WMU_SCROLL = MSG_USER + 6,
    WMU_LIBPICK = MSG_USER + 9,    // wParam: (index << 16) | category
    WMU_MENUCMD = MSG_USER + 11,   // wParam: row id; lParam: the menu
};
