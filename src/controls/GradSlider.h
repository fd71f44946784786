// A stop bar of the gradient editor: the colour stops (below the preview strip, tips up) or
// the opacity stops (above it, tips down) of a gradient as small framed boxes. A press on a
// stop selects it, a press beside the stops adds a black, opaque stop there, a drag moves the
// selected stop along the bar (pinned at the ends), and a double click on the colour bar opens
// the colour picker on the selected stop. The selected stop blinks.
//
// The bar posts the base's WMU_CLICK on each press and WMU_DRAG while dragging, and passes the
// picker's WMU_VALUECHANGED on to its parent.
#pragma once

#include "controls/BaseButton.h"
#include "imaging/GradData.h"

#include <memory>
#include <vector>

class ColorPick;

class GradSlider : public BaseButton {
public:
    static constexpr unsigned kBlinkTimer = 2, kBlinkMs = 250;

    GradSlider();
    ~GradSlider() override;

    // A bar over stops (kept by the owner) at r of parent; opacity 1 for the opacity bar.
    int Create(Wnd* parent, const Rect& r, std::vector<GradStop>* stops, int opacity, int id);

    // The stop geometry of a bar w pixels wide: a stop's centre column, and the position a
    // column stands for (outside 0..1 beyond the ends).
    static int StopX(float pos, int w, int m);
    static float PosAt(int x, int w, int m);
    // The stop a column lies on (closer than the margin), -1 for none.
    int StopAt(int x) const;
    // The selected stop, else the first; null for an empty list.
    GradStop* Selected() const;
    // Closes the colour picker, which points into the stop list, before the list changes.
    void ClosePicker();

    int OnLButtonDown(unsigned flags, int x, int y) override;
    int OnLButtonDblClk(unsigned flags, int x, int y) override;
    int OnMouseMove(unsigned flags, int x, int y) override;
    void OnTimer(unsigned id) override;
    void Draw(PaintDc& dc, const Rect& client) override;
    LResult WndProc(unsigned msg, WParam w, LParam l) override;

    int m = 5;               // margin: half a stop box, and the bar's inset at both ends
    int blinking = 0;        // the blink timer runs
    int blink = 0;
    std::unique_ptr<ColorPick> cbar;
    std::vector<GradStop>* stops = nullptr;
    int opac = 0;            // 1: the opacity bar

private:
    void DrawStop(SImage& si, const GradStop& s, int delta) const;
    Cursor CursorAt(int x) const;
};
