/*
 * Lays out the Objects Library panel and keeps its gallery and scroll bar in step. Create fills
 * the combo from the library's categories and anchors the combo, the gallery and a scroll bar
 * beside it. UpdateScroll resets the position and range whenever the category or the size changes.
 * Wheel moves and scroll-bar moves both set the gallery's offset from scroll.pos.
 */
#include "app/panels/ToolObjects.h"

#include "controls/CtrlIds.h"
#include "controls/UiEnv.h"
#include "imaging/Veri.h"
#include "platform/Settings.h"
#include "scene/ShapeLib.h"
#include "scene/StBase.h"

#include <algorithm>

int ToolObjects::Create(Wnd* p, const Rect& r)
{
    if (!VERI_T("BaseToolWnd::Create(p,\"Objects Library\",r,BSZ_ALL,\"application_view_gallery.png\")",
                BaseToolWnd::Create(p, "Objects Library", r, BSZ_ALL, "application_view_gallery.png")))
        return 0;
    const int a = 5 + UiEnv::T(20);
    combo.strings.clear();
    for (int c = 0; c < StBase::slib.CountCats(); ++c) combo.strings.push_back(StBase::slib.GetCatName(c));
    // The combo spans the top a pixels. The gallery runs from below it to 21 pixels from the right
    // edge, where the 20-pixel-wide scroll bar begins.
    const Rect tr1 = AddAnchor(Rect(0, 0, -1, a), &combo, 0);
    VERI_T("combo.Create(this,tr1,IDC_COMBO_LIST1,1)", combo.Create(this, tr1, IDC_COMBO_LIST1, 1));
    const Rect tr2 = AddAnchor(Rect(0, a, -21, -1), &libctrl, 0);
    VERI_T("libctrl.Create(this,tr2,IDC_OBJ_LIB_CTRL)", libctrl.Create(this, tr2, IDC_OBJ_LIB_CTRL));
    const Rect tr3 = AddAnchor(Rect(-21, a, -1, -1), &scroll, 0);
    VERI_T("scroll.Create(this,tr3,IDC_SCROLL_BAR1,1)", scroll.Create(this, tr3, IDC_SCROLL_BAR1, 1));
    // A saved category the library no longer has falls back to 0.
    int c = Settings::GetInt("Objs", "cat", kDefaultCategory);
    if (c < 0 || c >= StBase::slib.CountCats()) c = 0;
    combo.SetCurSel(c);
    libctrl.SetCategory(c);
    UpdateScroll();
    return 1;
}

// With cells of 60, n 25 in 250 by 200 gives 4 columns and 7 rows, so 420 - 200 and -220. n 10
// gives 3 rows, and 180 fits in 200, so the result is 0.
int ToolObjects::ScrollMin(int n, int w, int h)
{
    const int b = ObjLibCtrl::CellSize();
    // A gallery narrower than one cell still lays its shapes out one to a row.
    const int cols = std::max(w / b, 1);
    const int rows = (n + cols - 1) / cols;
    return -std::max(rows * b - h, 0);
}

void ToolObjects::UpdateScroll()
{
    if (!IsWindow() || !libctrl.IsWindow()) return;
    // The gallery's own size: the panel's would count its margins, combo and scroll bar as
    // room for shapes and leave the last rows out of reach.
    const Rect c = libctrl.GetClientRect();
    const int n = StBase::slib.CountShapes(libctrl.category);
    scroll.SetPos(0);
    libctrl.SetScrollPos(0);
    scroll.SetRange(ScrollMin(n, c.Width(), c.Height()), 0, ObjLibCtrl::CellSize());
}

int ToolObjects::OnMouseWheel(WParam w, LParam l)
{
    const Point pt = ParamPoint(l);
    if (!libctrl.GetWindowRect().PtInRect(pt) && !scroll.GetWindowRect().PtInRect(pt)) return 0;
    // 30 pixels per wheel step of 120.
    scroll.SetPos(((WheelDelta(w) + 4 * scroll.pos) * 30) / 120);
    libctrl.SetScrollPos(scroll.pos);
    return 1;
}

LResult ToolObjects::WndProc(unsigned msg, WParam w, LParam l)
{
    switch (msg) {
    case MSG_SIZE:
        // Children are placed first so that UpdateScroll reads the gallery's new size.
        BaseToolWnd::WndProc(msg, w, l);
        UpdateScroll();
        return 0;
    case MSG_MOUSEWHEEL:
        return OnMouseWheel(w, l);
    case WMU_SCROLL:
        libctrl.SetScrollPos(scroll.pos);
        return 0;
    case WMU_SELCHANGE:
        libctrl.SetCategory(combo.cur);
        Settings::WriteInt("Objs", "cat", combo.cur);
        UpdateScroll();
        return 0;
    case WMU_LIBPICK: {
        Wnd* o = GetOwner();
        // A pick goes on to the owner with the same parameters.
        return o ? o->PostMsg(msg, w, l) : 0;
    }
    default:
        return BaseToolWnd::WndProc(msg, w, l);
    }
}
