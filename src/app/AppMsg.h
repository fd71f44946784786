// The File commands that start-up and the template library post to the main window with
// WMU_MENUFILE (the messages themselves are the controls', controls/CtrlMsg.h).
#pragma once

#include "controls/CtrlMsg.h"

enum : unsigned { FILE_NEW = 2, FILE_TEMPLATES = 3, FILE_OPEN = 4, FILE_SAVE = 5, FILE_EXIT = 13 };
