// An integer-range scroll bar, vertical or horizontal: two arrows and a thumb track. The
// thumb runs against the position: pos = max puts it at the start (top or left), and the
// first arrow (up or left) increases pos. Every change of position is reported to the owner
// (the owner window, else the parent) with WMU_SCROLL (0, 0); the owner then reads pos.
#pragma once

#include "controls/ArrBtn.h"
#include "controls/ScrollSlider.h"
#include "platform/window/Wnd.h"

class ViewScroll : public Wnd {
public:
    ~ViewScroll() override;

    int Create(Wnd* parent, const Rect& r, int id, int vertical);
    void CalcLayout(int w, int h);
    void SetPos(int p);
    // A reversed range is reported and then taken as given; the range always widens to hold
    // the position, which a range change never moves. An empty range disables the bar.
    void SetRange(int r1, int r2, int step);
    void Enable(int on);
    LResult WndProc(unsigned msg, WParam w, LParam l) override;

    int enabled = 1;
    int created = 0;
    int vertical = -1;
    int pos = 0;
    int min = -1, max = 1;
    int step = 100;
    ArrBtn btn1, btn2;
    ScrollSlider slider;

private:
    int Clamp(int p) const;
    void Changed();
};
