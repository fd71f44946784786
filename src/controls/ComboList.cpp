/*
 * The category chooser's logic: Create makes the field in the middle and a 25-pixel arrow at each
 * end, and hands the field the strings by address. Arrow clicks and field choices arrive as
 * WMU_CLICK and WMU_SELCHANGE, update cur and post WMU_SELCHANGE (0, 0) to the parent.
 */
#include "controls/ComboList.h"

#include "controls/CtrlIds.h"
#include "imaging/Veri.h"

ComboList::~ComboList() { Destroy(); }

int ComboList::Create(Wnd* parent, const Rect& r, int, int param)
{
    if (!VERI(CreateChild(parent, r, IDC_COMBO_LIST1))) return 0;
    // The field reads strings through this pointer, so later changes to strings show at its next
    // paint.
    edit.sa = &strings;
    const int w = r.Width(), h = r.Height();
    VERI(edit.Create(this, Rect(25, 0, w - 25, h), IDC_COMBO_EDIT, param));
    VERI(btn1.Create(this, Rect(0, 0, 25, h), IDC_SCROLL_BTN1, ARR_LEFT));
    VERI(btn2.Create(this, Rect(w - 25, 0, w, h), IDC_SCROLL_BTN2, ARR_RIGHT));
    created = 1;
    return 1;
}

void ComboList::Layout(int w, int h)
{
    edit.Move(Rect(25, 0, w - 25, h));
    btn1.Move(Rect(0, 0, 25, h));
    btn2.Move(Rect(w - 25, 0, w, h));
}

int ComboList::SetCurSel(int n)
{
    cur = n;
    edit.SetCurSel(n);
    if (IsWindow()) Redraw();
    return 0;
}

void ComboList::Changed()
{
    if (Wnd* p = GetParent(); VERI_T("prnt!=NULL", p != nullptr)) p->PostMsg(WMU_SELCHANGE, 0, 0);
}

void ComboList::Step(int by)
{
    const int n = int(strings.size());
    // Nothing to step through in an empty list; no modulo by zero.
    if (n == 0) return;
    // The second modulo wraps negatives: cur 0, by -1 and n 5 give ((-1 % 5) + 5) % 5 = 4.
    cur = ((cur + by) % n + n) % n;
    edit.SetCurSel(cur);
    Changed();
}

void ComboList::SelectNext() { Step(1); }
void ComboList::SelectPrev() { Step(-1); }

LResult ComboList::WndProc(unsigned msg, WParam w, LParam l)
{
    switch (msg) {
    case MSG_SIZE: {
        const LResult r = DefWndProc(msg, w, l);
        // Until Create sets created the children have no windows to move.
        if (created) Layout(ParamX(l), ParamY(l));
        return r;
    }
    case MSG_ERASEBKGND:
        return 1;
    case WMU_CLICK:
        if (int(w) == IDC_SCROLL_BTN1) SelectPrev();
        else if (int(w) == IDC_SCROLL_BTN2) SelectNext();
        return 0;
    case WMU_SELCHANGE:
        if (int(w) == IDC_COMBO_EDIT) {
            // The field has already set its own cur to the chosen index; the list copies it.
            cur = edit.cur;
            Changed();
        }
        return 0;
    default:
        return DefWndProc(msg, w, l);
    }
}
