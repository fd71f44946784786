/*
 * A floating popup panel whose title bar and three border strips are children placed by anchor
 * rectangles, resolved again against the client size on each resize. Dragging the title moves the
 * panel, and dragging the right or bottom strip resizes it when the flags allow. Each step applies
 * the pointer's whole offset since the drag began to the rectangle recorded then, and redraws the
 * owner. SetLimits' range clamps each position change, and closing only hides the panel.
 */
#include "app/panels/BaseToolWnd.h"

#include "app/main/MainWnd.h"
#include "controls/UiEnv.h"
#include "imaging/Veri.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>

BaseToolWnd::BaseToolWnd() = default;

BaseToolWnd::~BaseToolWnd() { Destroy(); }

int BaseToolWnd::TitleHeight() { return UiEnv::T(25); }

int BaseToolWnd::Create(Wnd* parent, const char* title, const Rect& r, int flags, const char* iname)
{
    WndCreate c;
    c.kind = WndKind::Popup;
    c.owner = parent ? parent->Handle() : 0;
    c.rect = r;
    c.text = title ? title : "";
    c.cls.cursor = CURSOR_ARROW;
    // Shown once its children are there, without taking the activation from the main window.
    c.visible = false;
    if (!VERI_T("CWnd::CreateEx(0,wndcls,t,WS_POPUP|WS_VISIBLE|WS_CLIPCHILDREN,r,p,0)", Wnd::Create(c))) return 0;
    bsz = flags;
    const int th = TitleHeight();
    // The title spans the full width; the side strips run from below it down to h - 10, where the
    // bottom strip starts, all with exact edges.
    Rect tr = AddAnchor(Rect(0, 0, -1, th), &ttl, 1);
    VERI_T("ttl.LoadIcon(iname)", ttl.LoadIcon(iname));
    ttl.RegisterWndClass(0, CURSOR_HAND);
    if (!VERI_T("ttl.Create(this,tr,IDC_TITLE_CTRL)", ttl.Create(this, tr, IDC_TITLE_CTRL))) return 0;
    tr = AddAnchor(Rect(0, th, 10, -11), &tb1, 1);
    tb1.RegisterWndClass(0, CURSOR_ARROW);
    if (!VERI_T("tb1.Create(this,tr,IDC_BORDER_CTRL1,bsz,1)", tb1.Create(this, tr, IDC_BORDER_CTRL1, bsz, 1))) return 0;
    tr = AddAnchor(Rect(-11, th, -1, -11), &tb2, 1);
    // Bit 1 of the flags lets the right strip change the width, bit 2 the bottom strip the height;
    // the cursor shows which.
    tb2.RegisterWndClass(0, (bsz & 1) ? CURSOR_SIZEWE : CURSOR_ARROW);
    if (!VERI_T("tb2.Create(this,tr,IDC_BORDER_CTRL2,bsz,2)", tb2.Create(this, tr, IDC_BORDER_CTRL2, bsz, 2))) return 0;
    tr = AddAnchor(Rect(0, -11, -1, -1), &tb3, 1);
    tb3.RegisterWndClass(0, (bsz & 2) ? CURSOR_SIZENS : CURSOR_ARROW);
    if (!VERI_T("tb3.Create(this,tr,IDC_BORDER_CTRL3,bsz,3)", tb3.Create(this, tr, IDC_BORDER_CTRL3, bsz, 3))) return 0;
    Show(SHOW_NOACTIVATE);
    return 1;
}

// Negative edges count from the far side: with w = 200, right = -1 gives 200 and left = -11 gives
// 190, a strip 10 wide. Unless exact, every edge first moves 10 inward, or by the title height for
// top and bottom counted from the top.
Rect BaseToolWnd::PlaceAnchor(Rect a, int exact, int w, int h)
{
    if (!exact) {
        const int th = TitleHeight();
        a.left += a.left >= 0 ? 10 : -10;
        a.right += a.right >= 0 ? 10 : -10;
        a.top += a.top >= 0 ? th : -10;
        a.bottom += a.bottom >= 0 ? th : -10;
    }
    if (a.left < 0) a.left = w + a.left + 1;
    if (a.right < 0) a.right = w + a.right + 1;
    if (a.top < 0) a.top = h + a.top + 1;
    if (a.bottom < 0) a.bottom = h + a.bottom + 1;
    return a;
}

Rect BaseToolWnd::AnchorRect(int n, int w, int h) const
{
    if (n < 0 || n >= nanchors) return Rect();
    const Rect r0 = PlaceAnchor(anchors[n].r, anchors[n].exact, w, h);
    VERI_T("r0.IsRectEmpty()==FALSE", !r0.IsRectEmpty());
    return r0;
}

Rect BaseToolWnd::AddAnchor(const Rect& r, Wnd* child, int exact)
{
    // A full table records no child and answers an empty rectangle.
    if (!VERI_T("nanc<MAX_ANCHORS", nanchors < kMaxAnchors)) return Rect();
    anchors[nanchors] = {r, child, exact};
    ++nanchors;
    const Rect c = GetClientRect();
    return AnchorRect(nanchors - 1, c.Width(), c.Height());
}

void BaseToolWnd::SetLimits(int w0, int h0, int w1, int h1)
{
    minw = w0;
    minh = h0;
    maxw = w1;
    maxh = h1;
}

void BaseToolWnd::PlaceChildren(int w, int h)
{
    for (int n = 0; n < nanchors; ++n)
        if (anchors[n].child && anchors[n].child->IsWindow()) anchors[n].child->Move(AnchorRect(n, w, h));
}

void BaseToolWnd::RedrawMain()
{
    Wnd* owner = GetOwner();
    if (!VERI_T("mwnd!=NULL", owner != nullptr)) return;
    if (MainWnd* mw = dynamic_cast<MainWnd*>(owner)) mw->RedrawAll();
    else owner->UpdateNow();
}

void BaseToolWnd::OnDrag(int id, LParam delta)
{
    const bool move = id == IDC_TITLE_CTRL;
    const bool width = id == IDC_BORDER_CTRL2 && (bsz & 1);
    const bool height = id == IDC_BORDER_CTRL3 && (bsz & 2);
    if (!move && !width && !height) return;
    // The pointer where the step was made: read live, a late step would see the pointer
    // already further on (or the press the whole drag), and the panel would lag behind.
    const Point cursor = WindowSystem::Get()->MessagePos();
    // A step with delta 0 for a control not yet dragging starts the drag; steps for any other
    // control are ignored until WMU_RELEASE clears dragid.
    if (delta == 0 && dragid != id) {
        dragid = id;
        dragcursor = cursor;
        dragrect = GetWindowRect();
        return;
    }
    if (dragid != id) return;
    // Offsets are taken from the drag's start, not the last step: a pointer 30 right of the press
    // puts the panel 30 right of where it began.
    const Point d = cursor - dragcursor;
    Rect r = dragrect;
    if (move) r.OffsetRect(d);
    if (width) r.right = std::max(r.left, r.right + d.x);
    if (height) r.bottom = std::max(r.top, r.bottom + d.y);
    if (r == GetWindowRect()) return;
    Move(r, true);
    RedrawMain();
}

// Messages go to the owner's pre-translation; a panel without an owner translates none.
bool BaseToolWnd::PreTranslateMsg(Msg& m)
{
    Wnd* owner = GetOwner();
    return owner && owner->PreTranslateMsg(m);
}

LResult BaseToolWnd::WndProc(unsigned msg, WParam w, LParam l)
{
    switch (msg) {
    case MSG_SIZE:
        PlaceChildren(ParamX(l), ParamY(l));
        return 0;
    case MSG_POSCHANGING: {
        PosChange* pc = reinterpret_cast<PosChange*>(l);
        // Limits 300..1000 turn a proposed height of 250 into 300.
        pc->cx = std::min(std::max(pc->cx, minw), maxw);
        pc->cy = std::min(std::max(pc->cy, minh), maxh);
        return 0;
    }
    case MSG_ERASEBKGND:
        // Reports the background erased without painting it.
        return 1;
    case MSG_CLOSE:
        // Closed from the desktop (its close button, a close key): the panel lives as long as
        // the main window, which shows it again.
        Show(SHOW_HIDE);
        return 0;
    case WMU_DRAG:
        OnDrag(int(w), l);
        return 0;
    case WMU_RELEASE:
        if (int(w) == dragid) dragid = 0;
        return 0;
    default:
        return DefWndProc(msg, w, l);
    }
}
