// A vertical scroll bar over a fraction 0..1 (the font list of the popup menu): two arrows
// that step by a set amount and a thumb track. Every change is reported to the owner (the
// owner window, else the parent) with WMU_SCROLL (0, 0); the owner then reads pos.
#pragma once

#include "controls/ArrBtn.h"
#include "controls/ScrollSlider.h"
#include "platform/window/Wnd.h"

class VScrollCtrl : public Wnd {
public:
    ~VScrollCtrl() override;

    // The bar always takes the id IDC_TEXT_FLIST.
    int Create(Wnd* parent, const Rect& r);
    void CalcLayout(int w, int h);
    // Sets the position (clamped to 0..1) and moves the thumb; reports nothing.
    void SetPos(float p);
    LResult WndProc(unsigned msg, WParam w, LParam l) override;

    const float* stepsrc = nullptr;  // read at every arrow click when set
    float stepval = 0.1f;
    float pos = 0;
    int created = 0;
    ArrBtn btn1, btn2;
    ScrollSlider slider;

private:
    void Changed();
};
