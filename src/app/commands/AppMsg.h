// The commands of the main window's menus, by row id. Start-up and the template library post
// File commands to the main window with WMU_MENUFILE, the canvas Edit commands with
// WMU_MENUEDIT (the messages themselves are the controls', controls/CtrlMsg.h).
#pragma once

#include "controls/CtrlMsg.h"

enum : unsigned {
    FILE_NEW = 2,
    FILE_TEMPLATES = 3,
    FILE_OPEN = 4,
    FILE_SAVE = 5,
    FILE_SAVEPROJAS = 6,
    FILE_IMPORT = 9,
    FILE_PRINTSETUP = 11,
    FILE_PRINT = 12,
    FILE_EXIT = 13,
    FILE_SAVEWEB = 14,
    FILE_SAVEPRINT = 15,
    FILE_SAVEAS = 16,
};

enum : unsigned {
    EDIT_NEWTEXT = 1,
    EDIT_NEWSHAPE = 2,
    EDIT_IMPORT = 3,
    EDIT_UNDO = 4,
    EDIT_REDO = 5,
    EDIT_COPY = 6,
    EDIT_IMGOPT = 7,
    EDIT_PASTE = 8,
};

enum : unsigned {
    HELP_HELP = 1,
    HELP_HOME = 2,
    HELP_UPDATES = 4,
    HELP_ABOUT = 5,
    HELP_FONTS = 10,
};
