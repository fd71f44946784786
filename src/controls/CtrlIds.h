// Control ids of the children that composite controls create for themselves. An owner finds
// which part of a control spoke by the id in the first parameter of a control message.
#pragma once

enum : int {
    IDC_SCROLL_BTN1 = 1101,    // first arrow of a scroll bar or combo list (up or left)
    IDC_SCROLL_BTN2 = 1102,    // second arrow (down or right)
    IDC_SCROLL_SLIDER = 1103,  // the thumb track of a scroll bar
    IDC_COMBO_EDIT = 1104,     // the field of a combo list
    IDC_COMBO_LIST1 = 1105,    // every combo list
    IDC_TEXT_FLIST = 1106,     // the font list's scroll bar
    IDC_MENUITM0 = 1200,       // row n of a popup menu is IDC_MENUITM0 + n
};
