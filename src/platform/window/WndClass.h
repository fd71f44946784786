// What windows of one kind share: double-click synthesis, cursor and background.
#pragma once

#include <cstdint>

#include "platform/window/Cursor.h"

enum : unsigned {
    CLASS_DBLCLKS = 0x01,  // a second left press close in time and place is MSG_LBUTTONDBLCLK
};

struct WndClass {
    unsigned style = 0;
    Cursor cursor = CURSOR_ARROW;
    // Colour that default erasing fills with (0xAARRGGBB); erasing does nothing when unset.
    bool hasBackground = false;
    uint32_t background = 0;
};
