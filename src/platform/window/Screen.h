// The screen the windows are shown on.
#pragma once

#include <string>

struct ScreenInfo {
    int widthPx = 0, heightPx = 0;
    int widthMm = 0, heightMm = 0;
    int dpi = 96;  // logical dots per inch
};

// The logical dpi: the "Xft.dpi" value of the X resources when it is a sensible number, else
// the value the physical size gives, else 96. resources is the resource text ("name:\tvalue"
// lines), empty when there is none.
int LogicalDpi(const std::string& resources, int widthPx, int widthMm);
