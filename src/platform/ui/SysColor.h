// The interface's colours, named by the part of a control they paint. Values are opaque
// 0xAARRGGBB pixels, so they can be filled straight into a drawing context.
#pragma once

#include <cstdint>

enum SysColor {
    COLOR_BTNFACE,       // faces of dialogs, buttons and other controls
    COLOR_BTNTEXT,       // text on faces
    COLOR_BTNSHADOW,     // the dark side of a one-pixel bevel
    COLOR_BTNHILIGHT,    // the light side of a one-pixel bevel
    COLOR_BTNDKSHADOW,   // frames of default buttons and sunken fields
    COLOR_GRAYTEXT,      // text of disabled controls
    COLOR_HOTLIGHT,      // links
    COLOR_WINDOW,        // inside of edits and lists
    COLOR_WINDOWTEXT,
    COLOR_HIGHLIGHT,     // selected items and text
    COLOR_HIGHLIGHTTEXT,
    COLOR_SCROLLBAR,     // the trough of scroll bars and trackbars
    COLOR_ACTIVECAPTION,            // accents drawn in the title colour (drop-down arrows)
    COLOR_GRADIENTINACTIVECAPTION,  // light accent faces (the colour swatch's drop-down box)
    COLOR_COUNT
};

uint32_t GetSysColor(SysColor c);
