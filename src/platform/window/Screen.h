// The screen the windows are shown on.
#pragma once

#include <string>

#include "platform/Rect.h"

struct ScreenInfo {
    int widthPx = 0, heightPx = 0;
    int widthMm = 0, heightMm = 0;
    int dpi = 96;  // logical dots per inch
    // What panels and docks of the desktop leave of the screen; empty when they are unknown.
    Rect workArea;
    Rect WorkArea() const { return workArea.IsRectEmpty() ? Rect(0, 0, widthPx, heightPx) : workArea; }
};

// The logical dpi: the "Xft.dpi" value of the X resources when it is a sensible number, else
// the value the physical size gives, else 96. resources is the resource text ("name:\tvalue"
// lines), empty when there is none.
int LogicalDpi(const std::string& resources, int widthPx, int widthMm);
