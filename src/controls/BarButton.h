// The buttons of the main window's menu bar and of the edit panel: a glossy bar with an icon
// and a caption (the window text). Pressing one never activates its window, so a menu bar
// button opens its menu without taking the focus from the canvas.
#pragma once

#include "controls/BaseButton.h"

#include <string>

class BarButton : public BaseButton {
public:
    LResult WndProc(unsigned msg, WParam w, LParam l) override;
    void Draw(PaintDc& dc, const Rect& client) override;

    // The hot look: a light gradient framed on every side, or (fullframe 0) on top, left and
    // right only, so that the button joins the menu opened below it.
    static void DrawHot(SImage& si, int fullframe);
    // The resting look's upper-half gloss.
    static void DrawGloss(SImage& si);
    // The caption of bar and dialog buttons, left-aligned in r.
    static void DrawCaption(SImage& si, const std::string& text, const Rect& r, int hot);
};
