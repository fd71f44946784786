/*
 * Implements the integer scroll bar of a view, horizontal or vertical: a slider track between two
 * arrow buttons, laid out to suit the orientation. pos stays within min..max. SetPos maps it to
 * the slider's fraction, with min at 1 and max at 0, and a drag maps back the same way. An arrow
 * click moves pos by step, and every change the user makes posts WMU_SCROLL to the owner. SetRange
 * widens the range to hold pos, and disables the whole bar when the range shrinks to one value.
 */
#include "controls/ViewScroll.h"

#include "controls/CtrlIds.h"
#include "imaging/Veri.h"

#include <algorithm>
#include <cmath>

ViewScroll::~ViewScroll() { Destroy(); }

int ViewScroll::Create(Wnd* parent, const Rect& r, int id, int vert)
{
    vertical = vert ? 1 : 0;
    if (!VERI(CreateChild(parent, r, id))) return 0;
    slider.vertical = vertical;
    VERI(slider.Create(this, Rect(), IDC_SCROLL_SLIDER));
    VERI(btn1.Create(this, Rect(), IDC_SCROLL_BTN1, vertical ? ARR_UP : ARR_LEFT));
    VERI(btn2.Create(this, Rect(), IDC_SCROLL_BTN2, vertical ? ARR_DOWN : ARR_RIGHT));
    btn1.SetSides(vertical ? 13 : 15);
    btn2.SetSides(vertical ? 14 : 15);
    created = 1;
    // An empty rectangle leaves the layout to the first MSG_SIZE with a real size.
    if (!r.IsRectEmpty()) CalcLayout(r.Width(), r.Height());
    return 1;
}

void ViewScroll::CalcLayout(int w, int h)
{
    if (vertical) {
        slider.Move(Rect(0, w, w, h - w));
        btn1.Move(Rect(0, 0, w, w));
        btn2.Move(Rect(0, h - w, w, h));
    } else {
        // When horizontal, the arrows are squares of the bar's height, with the track between
        // them.
        slider.Move(Rect(h, 0, w - h, h));
        btn1.Move(Rect(0, 0, h, h));
        btn2.Move(Rect(w - h, 0, w, h));
    }
}

int ViewScroll::Clamp(int p) const
{
    if (p < min) p = min;
    if (p > max) p = max;
    return p;
}

void ViewScroll::SetPos(int p)
{
    pos = Clamp(p);
    // With min = max the bar is disabled and the thumb rests at the start.
    const float t = max > min ? 1.0f - float(double(pos) - min) / float(double(max) - min) : 0.0f;
    slider.SetPos(t);
}

void ViewScroll::SetRange(int r1, int r2, int s)
{
    step = s;
    VERI_T("_r2>=_r1", r2 >= r1);
    // The step is stored even when the range is unchanged; an unchanged range returns early
    // without moving the thumb.
    if (r1 == min && r2 == max) return;
    min = r1;
    max = r2;
    // The range grows to hold the current pos rather than moving pos: pos 300 with a range of
    // 0..200 gives 0..300.
    if (pos < min) min = pos;
    if (pos > max) max = pos;
    if (min == max) {
        Enable(0);
        return;
    }
    // The span is computed in 64 bits and capped at 2^30 so that it fits the slider's int.
    slider.range = int(std::min<long long>(static_cast<long long>(max) - min, 1LL << 30));
    SetPos(pos);
    Enable(1);
}

void ViewScroll::Enable(int on)
{
    on = on ? 1 : 0;
    // Setting the same state again does not touch the children.
    if (on == enabled) return;
    enabled = on;
    btn1.Enable(on);
    btn2.Enable(on);
    slider.Enable(on);
}

void ViewScroll::Changed()
{
    if (Wnd* o = GetOwner(); VERI_T("prnt!=NULL", o != nullptr)) o->PostMsg(WMU_SCROLL, 0, 0);
}

LResult ViewScroll::WndProc(unsigned msg, WParam w, LParam l)
{
    switch (msg) {
    case MSG_SIZE:
        if (created && ParamX(l) && ParamY(l)) CalcLayout(ParamX(l), ParamY(l));
        return 1;
    case MSG_ERASEBKGND:
        return 1;
    case WMU_CLICK: {
        // The track's own click (after the WMU_DRAG of its press) changes nothing: one press,
        // one notice.
        const int id = int(w);
        if (id != IDC_SCROLL_BTN1 && id != IDC_SCROLL_BTN2) return 0;
        // btn1 adds step and btn2 subtracts it. The sum is taken in 64 bits so that a position
        // near the int limits cannot wrap before the clamp.
        long long next = static_cast<long long>(pos) + (id == IDC_SCROLL_BTN1 ? step : -step);
        if (next < min) next = min;
        if (next > max) next = max;
        SetPos(int(next));
        Changed();
        return 0;
    }
    case WMU_DRAG:
        if (int(w) == IDC_SCROLL_SLIDER) {
            const float t = vertical ? slider.ny : slider.nx;
            // Example: min 0, max 200 and t 0.25 give 0 × 0.25 + 200 × 0.75 = 150, truncated and
            // then clamped. Unlike SetPos, this leaves the thumb where the user put it.
            pos = Clamp(int(std::trunc(float(min) * t + float(max) * (1.0f - t))));
            Changed();
        }
        return 0;
    default:
        return DefWndProc(msg, w, l);
    }
}
