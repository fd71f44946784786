/*
 * Builds an owner-drawn popup from a column of MenuButton rows and turns row messages, keys and
 * wheel turns into posts to its owner. Adding rows only grows mszx and nexty, the width and the
 * next row's top. Create places a popup window of that size within the main window and the screen,
 * then makes one child per row. Close resets those builder fields, so rows are added again before
 * the next Create.
 */
#include "controls/SMenu.h"

#include "controls/CtrlIds.h"
#include "controls/UiEnv.h"
#include "controls/UiText.h"
#include "imaging/Veri.h"
#include "platform/window/PaintDc.h"
#include "platform/window/VirtualKey.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <numbers>

SMenu::~SMenu()
{
    if (open) Close();
    Destroy();
}

int SMenu::RowHeight() { return UiEnv::T(20); }

// The menu is as wide as its widest row; Grow never narrows it.
void SMenu::Grow(int width) { mszx = std::max(mszx, width); }

MenuButton* SMenu::Add(int id)
{
    if (nitm >= kMaxItems) return nullptr;
    // GetItem returns the first match, so ids other than -1 should be unique. The check's result
    // is ignored and the row is added anyway.
    VERI_T("GetItem(id)==NULL", id == -1 || GetItem(id) == nullptr);
    items.push_back(std::make_unique<MenuButton>(id));
    ++nitm;
    return items.back().get();
}

int SMenu::AddText(int id, const char* text, const char* icon, int flags)
{
    MenuButton* b = Add(id);
    if (!b) return 1;
    const int R = RowHeight();
    b->InitText(text, flags, nexty, R);
    b->LoadIcon(icon);
    nexty += R;
    // The whole text, '#' and shortcut included, sets the width.
    UiText ut(0, b->text.c_str(), 0);
    int sz[2];
    ut.GetExtent(sz);
    Grow(sz[0] + 55);
    return 1;
}

int SMenu::AddSlider(int id, const char* label)
{
    // The label is its own row with id -1 placed just before the slider, which is the row
    // GetItem(id, 1) finds.
    AddText(-1, label, nullptr, MenuButton::kSliderLabel);
    MenuButton* b = Add(id);
    if (!b) return 1;
    const int R = RowHeight();
    b->InitSlider(nexty, R);
    nexty += R;
    Grow(270);
    return 1;
}

int SMenu::Separator()
{
    MenuButton* b = Add(-1);
    if (!b) return 1;
    b->InitSeparator(nexty);
    // A separator takes 10 pixels rather than a row height.
    nexty += 10;
    return 1;
}

int SMenu::AddFontList(int width, int height)
{
    MenuButton* b = Add(kFontListId);
    if (!b) return 1;
    b->InitFontList(nexty, height);
    nexty += height + 10;
    Grow(width);
    return 1;
}

Rect SMenu::Bounds() const
{
    Wnd* mw = UiEnv::MainWnd();
    // Without a main window, the empty rectangle makes Place skip the bounds.
    if (!VERI_T("mw!=NULL", mw != nullptr)) return Rect();
    const Rect c = mw->GetClientRect();
    return Rect(mw->ClientToScreen(c.TopLeft()), c.GetSize());
}

Rect SMenu::Place(Rect r, const Rect& bounds, const Rect& screen)
{
    auto shiftInto = [&r](const Rect& b) {
        if (b.IsRectEmpty()) return;
        // r (900, 500, 1100, 800) in bounds ending at (1000, 700) moves to (800, 400, 1000, 700).
        if (r.right > b.right) r.OffsetRect(b.right - r.right, 0);
        if (r.bottom > b.bottom) r.OffsetRect(0, b.bottom - r.bottom);
    };
    shiftInto(bounds);
    if (!screen.IsRectEmpty()) {
        // A menu taller than the screen keeps its top on it and scrolls its rows.
        if (r.Height() > screen.Height()) r.bottom = r.top + screen.Height();
        shiftInto(screen);
        // Left and top are corrected after right and bottom, so on a screen narrower than the menu
        // its left edge stays on screen.
        if (r.left < screen.left) r.OffsetRect(screen.left - r.left, 0);
        if (r.top < screen.top) r.OffsetRect(0, screen.top - r.top);
    }
    return r;
}

int SMenu::Create(Wnd* owner, BaseButton* btn, int flags)
{
    if (!VERI_T("btn!=NULL", btn != nullptr)) return 0;
    mszx = std::max(mszx, 100);
    nexty = std::max(nexty, 50);
    button = btn;
    joined = flags ? 1 : 0;
    const Rect b = btn->GetWindowRect();
    const Rect r(b.left, b.bottom, b.left + mszx, b.bottom + nexty + 5);
    btn->ShowPressed();
    return Create(owner, r);
}

int SMenu::Create(Wnd* owner, Point pt)
{
    mszx = std::max(mszx, 100);
    nexty = std::max(nexty, 100);
    button = nullptr;
    joined = 0;
    return Create(owner, Rect(pt.x, pt.y, pt.x + mszx, pt.y + nexty + 5));
}

int SMenu::Create(Wnd* owner, const Rect& want)
{
    if (IsWindow()) return 0;
    Rect screen;
    if (WindowSystem* ws = WindowSystem::Get()) screen = Rect(0, 0, ws->Screen().widthPx, ws->Screen().heightPx);
    const Rect r = Place(want, Bounds(), screen);
    // open is cleared again if the window cannot be made, so a failed Create leaves the menu
    // closed.
    open = 1;
    scrolly = 0;
    hot = -1;
    WndCreate c;
    c.kind = WndKind::Popup;
    c.owner = owner ? owner->Handle() : 0;
    c.rect = r;
    c.keepsPointer = true;
    if (!VERI(Wnd::Create(c))) {
        open = 0;
        return 0;
    }
    // Each row's id is IDC_MENUITM0 plus its index; WndProc subtracts it to find the row named by
    // WMU_MOUSEMOVE and WMU_CLICK.
    for (int n = 0; n < nitm; ++n) VERI(items[size_t(n)]->Create(this, &si, mszx, IDC_MENUITM0 + n));
    return 1;
}

int SMenu::Close()
{
    if (!open || !IsWindow()) return 1;
    // This is posted before the reset, and after any WMU_MENUCMD that Choose posted just before
    // closing.
    if (Wnd* o = GetOwner()) o->PostMsg(WMU_MENUCLOSED, 0, 0);
    open = 0;
    if (button) button->ShowNormal();
    button = nullptr;
    Destroy();
    items.clear();
    nitm = 0;
    mszx = 0;
    nexty = 5;
    scrolly = 0;
    hot = -1;
    return 1;
}

MenuButton* SMenu::GetItem(int id, int prev)
{
    if (id == -1) return nullptr;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i]->id == id) return prev ? (i > 0 ? items[i - 1].get() : nullptr) : items[i].get();
    return nullptr;
}

void SMenu::SetSPos(int id, int pos)
{
    if (MenuButton* b = GetItem(id)) b->SetSPos(pos);
}

void SMenu::SetText(int id, const char* text)
{
    // prev = 1 targets the row just before id, which is the label row AddSlider put above a
    // slider.
    if (MenuButton* b = GetItem(id, 1)) b->SetText(text);
}

void SMenu::ShowIcon(int show)
{
    // Only the row with id 1 is affected.
    if (MenuButton* b = GetItem(1)) b->ShowIcon(show);
}

void SMenu::OnPaint()
{
    PaintDc dc(this);
    const Rect c = dc.Client();
    if (c.IsRectEmpty()) return;
    constexpr float kDown = std::numbers::pi_v<float> / 2;
    VERI(si.Create(c.Width(), c.Height(), 0xFFFFFFFF));
    si.GradientRect(0, 0, si.w, si.h, 0x64CDDBE5, 0x0ACDDBE5, -kDown, 1.0f);
    si.ShadeFrame(c, 15, 2, 100);
    if (joined && button && button->IsWindow()) {
        // The strip under the pressed button makes the two read as one shape.
        const int right = button->GetWindowRect().right - GetWindowRect().left;
        si.GradientRect(1, 0, right - 2, 7, 0xFFFFFFE1, 0x00FFFFFF, kDown, 1.0f);
    }
    VERI(si.ToDevice(dc, 0, 0));
}

void SMenu::Choose(int n)
{
    if (!VERI_T("(ni>=0)&&(ni<nitm)", n >= 0 && n < nitm)) return;
    const MenuButton& b = *items[size_t(n)];
    // Rows with id -1, such as labels and separators, post nothing.
    if (b.id != -1)
        if (Wnd* o = GetOwner()) o->PostMsg(WMU_MENUCMD, WParam(b.id), reinterpret_cast<LParam>(this));
    // Only plain text rows close the menu; toggles, sliders and the font list keep it open.
    if (b.kind == MenuButton::kText && b.flags == MenuButton::kNormal) VERI(Close());
}

bool SMenu::Choosable(int n) const
{
    if (n < 0 || n >= nitm) return false;
    const MenuButton& b = *items[size_t(n)];
    return b.id != -1 && b.kind == MenuButton::kText && b.enabled &&
           (b.flags == MenuButton::kNormal || b.flags == MenuButton::kToggle);
}

// The keyboard's highlight is drawn as the pointer's is; one row at a time has it.
void SMenu::SetHot(int n)
{
    // The old row loses both the forced and the hover highlight, so no two rows look highlighted
    // at once.
    if (hot >= 0 && hot < nitm && hot != n) {
        MenuButton& old = *items[size_t(hot)];
        if (old.forced != -1 || old.hover) {
            old.forced = -1;
            old.hover = 0;
            old.RedrawNow();
        }
    }
    // A row that cannot be chosen clears the highlight instead.
    hot = Choosable(n) ? n : -1;
    if (hot < 0) return;
    MenuButton& b = *items[size_t(hot)];
    if (b.hover || b.forced == 1) return;
    b.forced = 1;
    b.RedrawNow();
}

void SMenu::StepHot(int dir)
{
    if (nitm <= 0) return;
    int n = hot;
    for (int i = 0; i < nitm; ++i) {
        // From no highlight, Down starts at row 0 and Up at the last row. Otherwise rows wrap:
        // with 4 rows, Down from 3 gives (3 + 1 + 4) % 4 = 0. If no row in nitm tries can be
        // chosen, hot stays as it was.
        n = n < 0 ? (dir > 0 ? 0 : nitm - 1) : (n + dir + nitm) % nitm;
        if (Choosable(n)) {
            SetHot(n);
            return;
        }
    }
}

void SMenu::HighlightFirst()
{
    // hot is cleared so the search starts at row 0 rather than after the current row.
    hot = -1;
    StepHot(1);
}

bool SMenu::OnKey(unsigned vkey, unsigned mods)
{
    // Keys with Ctrl or Alt go back unhandled.
    if (mods & (MF_CONTROL | MF_ALT)) return false;
    switch (vkey) {
    case VKEY_DOWN: StepHot(1); return true;
    case VKEY_UP: StepHot(-1); return true;
    case VKEY_RETURN:
        if (hot >= 0) Choose(hot);
        return true;
    case VKEY_ESCAPE: VERI(Close()); return true;
    case VKEY_LEFT:
    case VKEY_RIGHT:
        if (Wnd* o = GetOwner()) o->PostMsg(WMU_MENUSTEP, vkey == VKEY_LEFT ? WParam(-1) : WParam(1), reinterpret_cast<LParam>(this));
        return true;
    default: return false;
    }
}

void SMenu::Scroll(int dy)
{
    // Scrolling is clamped to the content height less the client height. With 900 and 600, scrolly
    // stays in 0..300, and a scroll of 60 from 0 gives shift -60, moving every row up by 60.
    const int content = nexty + 5, h = GetClientRect().Height();
    const int next = std::clamp(scrolly + dy, 0, std::max(0, content - h));
    if (next == scrolly) return;
    const int shift = scrolly - next;
    scrolly = next;
    for (auto& b : items) {
        if (!b->IsWindow()) continue;
        Rect r = b->GetPlacement();
        r.OffsetRect(0, shift);
        b->Move(r);
        // A row's scroll child is moved separately, by the same amount.
        if (b->scroll && b->scroll->IsWindow()) {
            Rect s = b->scroll->GetPlacement();
            s.OffsetRect(0, shift);
            b->scroll->Move(s);
        }
    }
    Invalidate();
}

LResult SMenu::WndProc(unsigned msg, WParam w, LParam l)
{
    switch (msg) {
    case MSG_PAINT:
        OnPaint();
        return 0;
    case MSG_ERASEBKGND:
        // Returning 1 skips the erase, since OnPaint fills the whole client.
        return 1;
    case MSG_ACTIVATE: {
        const LResult r = DefWndProc(msg, w, l);
        // Default handling runs first; losing activation then closes the menu unless keepopen is
        // set.
        if (w == ACTIVATE_INACTIVE && !keepopen) VERI(Close());
        return r;
    }
    case MSG_CANCELMODE:
        // The button the menu hangs from belongs to the owner, which decides what a press
        // on it does (open another menu, or keep this one).
        if (!keepopen && !(button && button->IsWindow() && WndHandle(w) == button->Handle())) VERI(Close());
        return 0;
    case MSG_KEYDOWN:
        if (OnKey(unsigned(w), unsigned(l))) return 0;
        return DefWndProc(msg, w, l);
    case WMU_MOUSEMOVE:
        SetHot(int(w) - IDC_MENUITM0);
        return 0;
    case WMU_CLICK:
        Choose(int(w) - IDC_MENUITM0);
        return 0;
    case WMU_MENUSLIDER:
        if (Wnd* o = GetOwner()) o->PostMsg(WMU_MENUSLIDER, w, l);
        return 0;
    case MSG_MOUSEWHEEL:
        // A wheel delta of WHEEL_STEP scrolls by one row height. A forward turn moves the rows
        // down, and a delta smaller than one step scrolls nothing.
        Scroll(-WheelDelta(w) / WHEEL_STEP * RowHeight());
        return 0;
    default:
        return DefWndProc(msg, w, l);
    }
}
