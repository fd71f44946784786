/*
 * Implements the fraction scroll bar. Create builds a vertical slider and two arrow buttons as
 * children, and CalcLayout stacks them with square arrows at each end and the track between.
 * WndProc turns the children's WMU_CLICK and WMU_DRAG notices into a new pos, then posts
 * WMU_SCROLL to the owner.
 */
#include "controls/VScrollCtrl.h"

#include "controls/CtrlIds.h"
#include "imaging/Veri.h"

#include <algorithm>

VScrollCtrl::~VScrollCtrl() { Destroy(); }

int VScrollCtrl::Create(Wnd* parent, const Rect& r)
{
    if (!VERI(CreateChild(parent, r, IDC_TEXT_FLIST))) return 0;
    slider.vertical = 1;
    VERI(slider.Create(this, Rect(), IDC_SCROLL_SLIDER));
    VERI(btn1.Create(this, Rect(), IDC_SCROLL_BTN1, ARR_UP));
    VERI(btn2.Create(this, Rect(), IDC_SCROLL_BTN2, ARR_DOWN));
    btn1.SetSides(13);
    btn2.SetSides(14);
    // created is set last, so a MSG_SIZE that arrives during creation does not lay out children
    // that are not there yet.
    CalcLayout(r.Width(), r.Height());
    created = 1;
    return 1;
}

void VScrollCtrl::CalcLayout(int w, int h)
{
    // The arrows are squares of the bar's width: a 16 × 200 bar has arrows at 0..16 and 184..200
    // and a track from 16 to 184.
    slider.Move(Rect(0, w, w, h - w));
    btn1.Move(Rect(0, 0, w, w));
    btn2.Move(Rect(0, h - w, w, h));
}

void VScrollCtrl::SetPos(float p)
{
    pos = std::clamp(p, 0.0f, 1.0f);
    slider.SetPos(0, pos);
}

void VScrollCtrl::Changed()
{
    if (Wnd* o = GetOwner(); VERI_T("prnt!=NULL", o != nullptr)) o->PostMsg(WMU_SCROLL, 0, 0);
}

LResult VScrollCtrl::WndProc(unsigned msg, WParam w, LParam l)
{
    switch (msg) {
    case MSG_SIZE:
        if (created) CalcLayout(ParamX(l), ParamY(l));
        return 1;
    case MSG_ERASEBKGND:
        return 1;
    case MSG_MOUSEWHEEL:
        // The wheel over the bar scrolls what the bar scrolls.
        if (Wnd* o = GetOwner()) return o->SendMsg(msg, w, l);
        return DefWndProc(msg, w, l);
    case WMU_CLICK: {
        const int id = int(w);
        if (id != IDC_SCROLL_BTN1 && id != IDC_SCROLL_BTN2) return 0;
        // SetPos clamps the result, so clicks at an end leave pos at 0 or 1 but are still
        // reported.
        const float s = stepsrc ? *stepsrc : stepval;
        SetPos(id == IDC_SCROLL_BTN1 ? pos - s : pos + s);
        Changed();
        return 0;
    }
    case WMU_DRAG:
        if (int(w) == IDC_SCROLL_SLIDER) {
            // The slider's own fraction is taken as it is; the thumb is not moved back, since the
            // user is dragging it.
            pos = std::clamp(slider.ny, 0.0f, 1.0f);
            Changed();
        }
        return 0;
    default:
        return DefWndProc(msg, w, l);
    }
}
