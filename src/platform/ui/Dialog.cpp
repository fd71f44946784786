/*
 * Builds a dialog from its template. Dialog units are mapped to pixels through the template font's
 * base units. The window is made owned (modal or modeless) or as a child. Each item then gets a
 * control: one registered for its id if there is one, else a standard one the dialog owns. Finally
 * MSG_INITDIALOG is sent, whose default fills the controls by data exchange. Tab, Enter and Escape
 * are handled in PreTranslateMsg before the focused control sees them. Resizable dialogs move
 * anchored controls and keep a minimum size, and dialogs with STYLE_VSCROLL get a scroll bar that
 * hides itself when there is nothing to scroll.
 */
#include "platform/ui/Dialog.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/UiScale.h"
#include "platform/window/PaintDc.h"
#include "platform/window/VirtualKey.h"
#include "platform/window/WindowSystem.h"

Dialog::Dialog(DlgTemplate t) : tmpl_(std::move(t)) {}

Dialog::~Dialog()
{
    // autoDelete_ is cleared first so that OnDestroyed, run from Destroy, does not delete an
    // object whose destructor is already running.
    autoDelete_ = false;
    Destroy();
}

namespace {

int MulDiv(int v, int num, int den)
{
    // The product is 64-bit, and the result rounds half away from zero. For example, MulDiv(10, 7,
    // 4) = 18 and MulDiv(−10, 7, 4) = −18.
    const long long p = static_cast<long long>(v) * num;
    return static_cast<int>(p >= 0 ? (p + den / 2) / den : -((-p + den / 2) / den));
}

}  // namespace

// An owner not shown yet, as the main window at start-up, is not where the user looks.
// A dialog asked for over a floating panel or a menu (the window a click made active) is
// about what that popup stands for: it goes over, and in the middle of, that window.
Wnd* Dialog::OwnerWindow(Wnd* owner)
{
    WindowSystem* ws = WindowSystem::Get();
    // The answer is null without a window system or when the owner no longer has a window.
    return ws && owner && owner->IsWindow() ? ws->Lookup(ws->StandingFor(owner->Handle())) : nullptr;
}

Point Dialog::CentredOrigin(Wnd* owner, Size s)
{
    WindowSystem* ws = WindowSystem::Get();
    const ScreenInfo sc = ws->Screen();
    Wnd* top = OwnerWindow(owner);
    // The area is the visible owner window, else the screen's work area. An empty area becomes one
    // at the origin at least as large as both the screen and the dialog. For example, a
    // 400-pixel-wide dialog over an owner at x = 1700 on a 1920-pixel screen centres at 1700 and
    // is clamped back to 1520.
    Rect area = top && top->IsVisible() ? top->GetWindowRect() : sc.WorkArea();
    if (area.IsRectEmpty()) area = {0, 0, std::max(sc.widthPx, s.cx), std::max(sc.heightPx, s.cy)};
    int x = area.left + (area.Width() - s.cx) / 2, y = area.top + (area.Height() - s.cy) / 2;
    if (sc.widthPx > 0) x = std::clamp(x, 0, std::max(0, sc.widthPx - s.cx));
    if (sc.heightPx > 0) y = std::clamp(y, 0, std::max(0, sc.heightPx - s.cy));
    return {x, y};
}

Rect Dialog::MapDialogRect(const DlgRect& r) const
{
    // x values scale by base width / 4 and y values by base height / 8. With base units 8×16,
    // DlgRect {10, 4, 50, 14} becomes left 20, top 8, width 100 and height 28.
    const int x = MulDiv(r.x, base_.cx, 4), y = MulDiv(r.y, base_.cy, 8);
    return {x, y, x + MulDiv(r.cx, base_.cx, 4), y + MulDiv(r.cy, base_.cy, 8)};
}

void Dialog::MapDialogRect(Rect& r) const
{
    r = {MulDiv(r.left, base_.cx, 4), MulDiv(r.top, base_.cy, 8), MulDiv(r.right, base_.cx, 4),
         MulDiv(r.bottom, base_.cy, 8)};
}

bool Dialog::MakeWindow(const WndCreate& c)
{
    if (IsWindow() || !WindowSystem::Get()) return false;
    // MakeOwnedWindow has already set these to size the centred rectangle, but CreateAsChild
    // depends on them being set here.
    font_ = UiFont::Get(tmpl_.font);
    base_ = BaseUnitsOf(*font_);
    WndCreate wc = c;
    const Rect px = MapDialogRect(DlgRect{0, 0, tmpl_.cx, tmpl_.cy});
    // laidOut_ starts at the template size, and FollowSize measures every later size change from
    // it.
    minSize_ = laidOut_ = px.GetSize();
    wc.rect = Rect(c.rect.TopLeft(), px.GetSize());
    wc.text = tmpl_.caption;
    wc.cls.hasBackground = true;
    wc.cls.background = GetSysColor(COLOR_BTNFACE);
    if (!Wnd::Create(wc)) return false;
    CreateControls();
    // The dialog is checked again because CreateControls stops as soon as the dialog has no
    // window.
    if (!IsWindow()) return false;
    // The focus goes to the first tab stop once the dialog is shown (hidden controls take none).
    focusFirst_ = SendMsg(MSG_INITDIALOG) != 0;
    if (IsWindow() && focusFirst_ && IsVisible()) FocusFirst();
    return IsWindow();
}

bool Dialog::MakeOwnedWindow(Wnd* owner, bool modal)
{
    modal_ = modal;
    font_ = UiFont::Get(tmpl_.font);
    base_ = BaseUnitsOf(*font_);
    WndCreate c;
    c.kind = WndKind::TopLevel;
    const Wnd* top = OwnerWindow(owner);
    c.owner = top ? top->Handle() : 0;
    // The size is needed only to centre the dialog; MakeWindow replaces the empty size with the
    // template size.
    c.rect = Rect(CentredOrigin(owner, MapDialogRect(DlgRect{0, 0, tmpl_.cx, tmpl_.cy}).GetSize()), Size());
    c.visible = false;
    c.dialog = true;
    c.resizable = (tmpl_.style & DIALOG_RESIZABLE) != 0;
    return MakeWindow(c);
}

void Dialog::ShowAndFocus()
{
    Show(SHOW_NORMAL);
    if (focusFirst_) FocusFirst();
}

int Dialog::DoModal(Wnd* owner)
{
    WindowSystem* ws = WindowSystem::Get();
    // -1 means no window system or a window that could not be made.
    if (!ws || !MakeOwnedWindow(owner, true)) return -1;
    ShowAndFocus();
    const WndHandle self = Handle();
    const int result = RunModalLoop();
    // The handle is checked before destroying because the window may already be gone by the time
    // the loop returns.
    if (ws->Exists(self)) Destroy();
    return result;
}

bool Dialog::Create(Wnd* owner, bool visible)
{
    if (!MakeOwnedWindow(owner, false)) return false;
    if (visible) ShowAndFocus();
    return IsWindow();
}

void Dialog::FocusFirst()
{
    focusFirst_ = false;
    Wnd* focus = GetFocus();
    // If the focus already sits on one of the dialog's descendants, it is kept. Focus on the
    // dialog itself counts as no choice.
    for (Wnd* f = focus == this ? nullptr : focus; f; f = f->GetParent())
        if (f == this) return;  // OnInitDialog chose a control itself
    MoveTabFocus(this, false);
}

bool Dialog::CreateAsChild(Wnd* parent, Point at, int id)
{
    modal_ = false;
    // DIALOG_CHILD makes PreTranslateMsg pass keys on to the holding window and turns off the
    // minimum-size clamp.
    tmpl_.style |= DIALOG_CHILD;
    WndCreate c;
    c.kind = WndKind::Child;
    c.parent = parent ? parent->Handle() : 0;
    c.rect = Rect(at, Size());
    c.id = id;
    c.visible = !(tmpl_.style & STYLE_HIDDEN);
    return MakeWindow(c);
}

void Dialog::EndDialog(int result)
{
    if (modal_) {
        // A modal dialog only ends its loop and hides; DoModal destroys it once RunModalLoop
        // returns.
        EndModalLoop(result);
        Show(SHOW_HIDE);
        return;
    }
    Destroy();  // may delete this
}

void Dialog::OnDestroyed()
{
    // Owned controls and the bar are released once the window is gone. With autoDelete_ set, the
    // object deletes itself, so nothing may touch its members after OnDestroyed.
    owned_.clear();
    vbar_.reset();
    if (autoDelete_) delete this;
}

Control* Dialog::CustomFor(int id) const
{
    // For several registrations under one id, the first one wins.
    for (const auto& [cid, obj] : custom_)
        if (cid == id) return obj;
    return nullptr;
}

void Dialog::CreateControls()
{
    for (const DlgItem& it : tmpl_.items) {
        Control* ctl = CustomFor(it.id);
        if (!ctl) {
            // Standard controls are kept in owned_ so they live as long as the dialog's window.
            owned_.push_back(MakeStandardControl(it.kind));
            ctl = owned_.back().get();
        }
        ctl->Create(this, MapDialogRect(it.rect), it.id, it.text, it.style);
        if (!IsWindow()) return;
    }
    if (tmpl_.style & STYLE_VSCROLL) {
        vbar_ = std::make_unique<ScrollBar>(true);
        const Rect c = GetClientRect();
        const int w = ScrollBar::Thickness();
        // The bar uses id 0 and starts hidden at the client's right edge, full height;
        // SetScrollInfo shows it once there is something to scroll.
        vbar_->Create(this, {c.right - w, 0, c.right, c.bottom}, 0, {}, STYLE_HIDDEN);
        vbar_->notifyOwnBar = true;
    }
}

Wnd* Dialog::GetItem(int id) const
{
    WindowSystem* ws = WindowSystem::Get();
    if (!ws || !IsWindow()) return nullptr;
    for (WndHandle h : ws->Children(Handle()))
        if (ws->ControlId(h) == id) return ws->Lookup(h);
    return nullptr;
}

std::string Dialog::GetItemText(int id) const
{
    Wnd* w = GetItem(id);
    return w ? w->GetText() : std::string();
}

void Dialog::SetItemText(int id, const std::string& text)
{
    if (Wnd* w = GetItem(id)) w->SetText(text);
}

Control* Dialog::DefaultButton() const
{
    // The first push button marked BUTTON_DEFAULT, in template order, whose control can be found
    // is the default.
    for (const DlgItem& it : tmpl_.items)
        if (it.kind == CtlKind::PushButton && (it.style & BUTTON_DEFAULT))
            if (auto* c = Item<Control>(it.id)) return c;
    return nullptr;
}

bool Dialog::UpdateData(bool save)
{
    DataExchange dx(*this, save);
    DoDataExchange(dx);
    // This is true only if every exchange found its control.
    return !dx.Failed();
}

bool Dialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void Dialog::OnOK()
{
    // The dialog ends only if reading the controls back succeeded; otherwise it stays open.
    if (UpdateData(true)) EndDialog(ID_OK);
}

void Dialog::OnCancel() { EndDialog(ID_CANCEL); }

bool Dialog::OnCommand(int id, unsigned code, WndHandle)
{
    // Only button clicks on OK or Cancel are handled; every other code or id answers false.
    if (code != BUTTON_CLICKED) return false;
    if (id == ID_OK) {
        OnOK();
        return true;
    }
    if (id == ID_CANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

void Dialog::PaintBackground(Dc& dc) { dc.FillRect(dc.Bounds(), COLOR_BTNFACE); }

LResult Dialog::WndProc(unsigned msg, WParam w, LParam l)
{
    switch (msg) {
    case MSG_INITDIALOG:
        return OnInitDialog() ? 1 : 0;
    case MSG_COMMAND:
        // OnCommand's answer is not used; the message always returns 0.
        OnCommand(CommandId(w), CommandCode(w), static_cast<WndHandle>(l));
        return 0;
    case MSG_CLOSE:
        // Closing the window acts as Cancel, so a modal dialog returns ID_CANCEL.
        OnCancel();
        return 0;
    case MSG_PAINT: {
        PaintDc pdc(this);
        if (pdc.Surface().Empty()) return 0;
        Dc dc(pdc.Surface());
        PaintBackground(dc);
        return 0;
    }
    case MSG_ERASEBKGND:
        return 1;
    case MSG_POSCHANGING:
        if ((tmpl_.style & DIALOG_RESIZABLE) && !(tmpl_.style & DIALOG_CHILD)) {
            auto* pc = reinterpret_cast<PosChange*>(l);
            // The template's pixel size is the smallest a resizable top-level dialog can be made.
            pc->cx = std::max(pc->cx, minSize_.cx);
            pc->cy = std::max(pc->cy, minSize_.cy);
        }
        break;
    case MSG_SIZE:
        FollowSize({ParamX(l), ParamY(l)});
        if (vbar_ && vbar_->IsWindow()) {
            const Rect c = GetClientRect();
            const int bw = ScrollBar::Thickness();
            vbar_->Move({c.right - bw, 0, c.right, c.bottom});
        }
        break;
    case MSG_MOUSEWHEEL:
        if (vbar_ && vbar_->IsVisible()) {
            // Each full wheel step sends three line scrolls. For example, a delta of one step up
            // sends three SCROLL_LINEUP messages, while a delta below WHEEL_STEP gives 0 steps and
            // scrolls nothing but is still consumed.
            const int steps = WheelDelta(w) / WHEEL_STEP;
            for (int i = 0; i < std::abs(steps) * 3; ++i)
                SendMsg(MSG_VSCROLL, MakeScroll(steps > 0 ? SCROLL_LINEUP : SCROLL_LINEDOWN, 0), 0);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWndProc(msg, w, l);
}

// Each anchored control's following edges move by as much as the dialog's size changed since
// the controls were last placed.
void Dialog::FollowSize(Size now)
{
    const int dx = now.cx - laidOut_.cx, dy = now.cy - laidOut_.cy;
    laidOut_ = now;
    // laidOut_ is updated before the early return so repeated size messages never apply the same
    // change twice.
    if (dx == 0 && dy == 0) return;
    for (const auto& [id, edges] : anchors_) {
        Wnd* w = GetItem(id);
        if (!w) continue;
        Rect r = w->GetPlacement();
        // For example, widening the dialog from 300 to 340 moves a right-anchored edge 40 pixels,
        // stretching the control. A control anchored both left and right shifts whole.
        if (edges & ANCHOR_LEFT) r.left += dx;
        if (edges & ANCHOR_RIGHT) r.right += dx;
        if (edges & ANCHOR_TOP) r.top += dy;
        if (edges & ANCHOR_BOTTOM) r.bottom += dy;
        w->Move(r);
    }
}

// --- scrolling child dialogs

void Dialog::SetScrollInfo(int min, int max, int page, int pos)
{
    if (!vbar_ || !vbar_->IsWindow()) return;
    vbar_->SetRange(min, max);
    vbar_->SetPage(page);
    vbar_->SetPos(pos);
    // Auto-hide: a page that covers the range leaves nothing to scroll.
    vbar_->Show(page > 0 && max - min + 1 > page ? SHOW_NOACTIVATE : SHOW_HIDE);
}

int Dialog::GetScrollPos() const { return vbar_ ? vbar_->Pos() : 0; }

void Dialog::SetScrollPos(int pos)
{
    if (vbar_) vbar_->SetPos(pos);
}

void Dialog::ScrollContent(int dy)
{
    WindowSystem* ws = WindowSystem::Get();
    if (!ws || !IsWindow() || dy == 0) return;
    for (WndHandle h : ws->Children(Handle())) {
        // Every child except the bar moves by dy, and the dialog repaints once afterwards.
        if (vbar_ && h == vbar_->Handle()) continue;
        Rect r = ws->Placement(h);
        r.OffsetRect(0, dy);
        ws->Move(h, r, true);
    }
    Invalidate();
}

void Dialog::ScrollIntoView(const Wnd& child)
{
    if (!vbar_ || !vbar_->IsWindow() || !vbar_->IsVisible()) return;
    const Rect r = child.GetPlacement();
    const int view = ViewRect().Height();
    // With a view 200 high, a control spanning 180..230 gives d = 30. A control spanning 150..400
    // first gives d = 200, which would push its top to −50, so d becomes 150.
    int d = r.bottom > view ? r.bottom - view : 0;
    // A control taller than the view shows its top.
    if (r.top - d < 0) d = r.top;
    // Asked of the dialog as its own bar would, so a dialog that scrolls by itself keeps its state.
    if (d != 0) SendMsg(MSG_VSCROLL, MakeScroll(SCROLL_THUMBPOSITION, GetScrollPos() + d), 0);
}

Rect Dialog::ViewRect() const
{
    Rect c = GetClientRect();
    // The bar's width is taken off only while the bar is shown.
    if (vbar_ && vbar_->IsWindow() && vbar_->IsVisible()) c.right -= ScrollBar::Thickness();
    return c;
}

// --- keyboard

bool Dialog::NextTabStop(bool backwards) { return MoveTabFocus(this, backwards); }

void Dialog::PressDefault()
{
    Control* def = DefaultButton();
    // Enter does nothing when the default button is disabled. Without a default button, ID_OK is
    // sent with no handle.
    if (def && !def->IsEnabled()) return;
    const int id = def ? def->GetControlId() : ID_OK;
    SendMsg(MSG_COMMAND, MakeCommand(id, BUTTON_CLICKED), def ? static_cast<LParam>(def->Handle()) : 0);
}

void Dialog::PressCancel()
{
    Wnd* cancel = GetItem(ID_CANCEL);
    SendMsg(MSG_COMMAND, MakeCommand(ID_CANCEL, BUTTON_CLICKED), cancel ? static_cast<LParam>(cancel->Handle()) : 0);
}

bool Dialog::HandleEscape(const Msg& m)
{
    // Escape counts only without Ctrl or Alt; Shift is allowed.
    if (m.id != MSG_KEYDOWN || m.wParam != VKEY_ESCAPE || (m.lParam & (MF_CONTROL | MF_ALT))) return false;
    PressCancel();
    return true;
}

bool Dialog::HandleKey(Msg& m)
{
    if (m.id != MSG_KEYDOWN) return false;
    const auto key = static_cast<unsigned>(m.wParam);
    // Only Tab, Enter and Escape without Ctrl or Alt are taken. A focused control that wants the
    // key gets it instead of the dialog.
    if (key != VKEY_TAB && key != VKEY_RETURN && key != VKEY_ESCAPE) return false;
    if (m.lParam & (MF_CONTROL | MF_ALT)) return false;
    auto* focus = dynamic_cast<Control*>(Wnd::FromHandle(m.wnd));
    if (focus && focus->WantsKey(key)) return false;
    if (key == VKEY_TAB) return HandleTabKey(this, m);
    if (key == VKEY_ESCAPE) {
        PressCancel();
        return true;
    }
    // Enter presses the focused push button, else the default one.
    auto* button = dynamic_cast<Button*>(focus);
    if (button && button->Kind() == CtlKind::PushButton && button->IsEnabled()) {
        button->Click();
        return true;
    }
    PressDefault();
    return true;
}

bool Dialog::PreTranslateMsg(Msg& m)
{
    if (preTranslateHook && preTranslateHook(m)) return true;
    // Keys inside child dialogs belong to the window that holds them, which sees them next.
    if (tmpl_.style & DIALOG_CHILD) return false;
    return HandleKey(m);
}

// --- tab order

namespace {

void CollectTabStops(WindowSystem* ws, WndHandle h, std::vector<Control*>& out)
{
    for (WndHandle c : ws->Children(h)) {
        // A hidden or disabled window is skipped together with all its children.
        if (!ws->IsVisible(c) || !ws->IsEnabled(c)) continue;
        Wnd* w = ws->Lookup(c);
        if (auto* ctl = dynamic_cast<Control*>(w)) {
            if (ctl->IsTabStop()) out.push_back(ctl);
        } else if (dynamic_cast<Dialog*>(w)) {
            CollectTabStops(ws, c, out);  // a child dialog's controls are part of the order
        }
    }
}

}  // namespace

std::vector<Control*> TabStops(Wnd* container)
{
    std::vector<Control*> out;
    WindowSystem* ws = WindowSystem::Get();
    if (ws && container && container->IsWindow()) CollectTabStops(ws, container->Handle(), out);
    return out;
}

bool MoveTabFocus(Wnd* container, bool backwards)
{
    std::vector<Control*> stops = TabStops(container);
    if (stops.empty()) return false;
    // The focus may sit inside a control (the edit of a combo): find the stop that holds it.
    int at = -1;
    for (Wnd* f = Wnd::GetFocus(); f && at < 0; f = f->GetParent())
        for (size_t i = 0; i < stops.size(); ++i)
            if (stops[i] == f) at = static_cast<int>(i);
    const int n = static_cast<int>(stops.size());
    // For example, with 4 stops: forward from stop 3 wraps to 0, backward from stop 0 goes to 3,
    // and focus outside every stop starts at the first or, backwards, the last.
    int next = at < 0 ? (backwards ? n - 1 : 0) : (at + (backwards ? n - 1 : 1)) % n;
    Control* to = stops[static_cast<size_t>(next)];
    to->OnTabFocus();
    // A stop scrolled out of its dialog's view is brought into it, in every scrolling dialog
    // between it and the container.
    for (Wnd* w = to; w && w != container; w = w->GetParent())
        if (auto* d = dynamic_cast<Dialog*>(w->GetParent())) d->ScrollIntoView(*w);
    return true;
}

bool HandleTabKey(Wnd* container, const Msg& m)
{
    if (m.id != MSG_KEYDOWN || m.wParam != VKEY_TAB || (m.lParam & (MF_CONTROL | MF_ALT))) return false;
    // Shift reverses the direction; Ctrl or Alt leaves the key alone.
    return MoveTabFocus(container, (m.lParam & MF_SHIFT) != 0);
}
