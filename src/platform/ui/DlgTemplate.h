// A dialog described in code: caption, size and font, and its controls in tab order, each with
// its kind, id, text, style bits and rectangle. Positions and sizes are dialog units of the
// template's font: a horizontal unit is a quarter of the font's average character width, a
// vertical unit an eighth of its height, so a dialog keeps its proportions with any font.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/UiFont.h"

enum class CtlKind {
    Static,
    PushButton,
    CheckBox,   // an automatic check box: a click toggles it
    GroupBox,
    OwnerDraw,  // a button its owner (or a subclass) draws
    Edit,
    DropList,   // a drop-down list
    ComboEdit,  // an editable combo
    ListBox,
    Trackbar,
    UpDown,
    Progress,
    ScrollBar,
};

// A rectangle in dialog units: position and size.
struct DlgRect {
    int x = 0, y = 0, cx = 0, cy = 0;
};

struct DlgItem {
    CtlKind kind = CtlKind::Static;
    int id = 0;  // -1 for controls nobody addresses
    std::string text;
    DlgRect rect;
    unsigned style = 0;  // STYLE_* and the kind's own bits (UiMsg.h)
};

struct DlgTemplate {
    std::string caption;
    int cx = 0, cy = 0;  // client size in dialog units
    FontSpec font;       // face and point size (the dpi is the screen's)
    unsigned style = 0;  // DIALOG_CHILD, STYLE_VSCROLL
    std::vector<DlgItem> items;
};
