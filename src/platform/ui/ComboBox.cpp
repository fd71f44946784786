/*
 * Implements a drop-down combo: a one-line control whose items live in a ListBox that sits in a
 * ComboPopup window only while the list is open, and, when editable, an Edit child that holds the
 * text. sel_ is the combo's own selection; the ListBox's selection is only the highlight while
 * open, and Choose copies it back through SetCurSel, which notifies COMBO_SELCHANGE. syncing_
 * stops the edit and the combo echoing text to each other, and eatingPress_ lets a press beside
 * the open list close it without reaching the control under it. Keys reach KeyDown from WndProc
 * or, in an editable combo, from the edit's key hook.
 */
#include "platform/ui/ComboBox.h"

#include <algorithm>

#include "platform/Str.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UiScale.h"
#include "platform/window/PaintDc.h"
#include "platform/window/VirtualKey.h"
#include "platform/window/WindowSystem.h"

// The opened list: an undecorated popup below the combo that never takes the activation, so
// the focus (and the keys) stay with the combo.
class ComboPopup : public Wnd {
public:
    explicit ComboPopup(ComboBox& combo) : combo_(combo) {}
    LResult WndProc(unsigned msg, WParam w, LParam l) override
    {
        // Refusing activation keeps the owner window active and the combo focused while the list
        // is clicked.
        if (msg == MSG_MOUSEACTIVATE) return MOUSEACT_NOACTIVATE;
        if (msg == MSG_CANCELMODE) {
            // The window handle in w is passed on, so the combo can tell where the press landed.
            combo_.PressOutside(static_cast<WndHandle>(w));
            return 0;
        }
        if (msg == MSG_PAINT) {
            PaintDc pdc(this);
            Dc dc(pdc.Surface());
            dc.FrameRect(dc.Bounds(), GetSysColor(COLOR_WINDOWTEXT));
            return 0;
        }
        return DefWndProc(msg, w, l);
    }

private:
    ComboBox& combo_;
};

ComboBox::ComboBox(bool editable) : editable_(editable), items_(std::make_unique<ListBox>()) {}

ComboBox::~ComboBox()
{
    // The popup goes first because it holds a reference to this combo.
    popup_.reset();
    Destroy();
}

void ComboBox::OnCreated()
{
    // The template's height is the opened list's; the control itself is one line high.
    const Rect r = GetPlacement();
    // A 13-pixel font at unit scale gives a 21-pixel line, so a template height of 120 leaves 99
    // for the list.
    const int line = Font()->Height() + UiScaled(8);
    droppedHeight_ = std::max(line, r.Height() - line);
    Move({r.left, r.top, r.right, r.top + line}, false);
    // The list calls back on a pick, so a click in it chooses and closes.
    items_->onPick = [this](int i) { Choose(i); };
    if (!editable_) return;
    edit_ = std::make_unique<Edit>();
    const Rect c = GetClientRect();
    // The edit's id 1001 is how MSG_COMMAND below recognises its notices, and the edit stops short
    // of the arrow.
    edit_->Create(this, {3, 3, ArrowRect().left - 1, c.bottom - 3}, 1001, GetText(), EDIT_AUTOHSCROLL);
    // The edit forwards its keys here first, so the list keys work while it has the focus.
    edit_->keyHook = [this](unsigned vkey, unsigned mods) { return KeyDown(vkey, mods); };
}

Rect ComboBox::ArrowRect() const
{
    const Rect c = GetClientRect();
    const int w = UiScaled(16);
    return {c.right - 2 - w, 2, c.right - 2, c.bottom - 2};
}

int ComboBox::AddString(const std::string& text)
{
    int at = GetCount();
    if (HasStyle(COMBO_SORT)) {
        // A sorted combo inserts after every item that compares equal or less, ignoring case, so
        // equal texts keep the order they were added in.
        at = 0;
        while (at < GetCount() && CompareNoCase(items_->GetItemText(at), text) <= 0) ++at;
    }
    return InsertString(at, text);
}

int ComboBox::InsertString(int index, const std::string& text)
{
    const int at = items_->InsertString(index, text);
    // An insert at or before the selection moves it down one, so the same item stays selected.
    if (sel_ >= at) ++sel_;
    return at;
}

void ComboBox::DeleteString(int index)
{
    if (index < 0 || index >= GetCount()) return;
    items_->DeleteString(index);
    // Deleting the selected item leaves no selection and clears the shown text; deleting one above
    // it shifts the index.
    if (sel_ == index) {
        sel_ = -1;
        SyncText();
    } else if (sel_ > index) {
        --sel_;
    }
}

void ComboBox::ResetContent()
{
    ShowDropDown(false);
    items_->ResetContent();
    sel_ = -1;
    // An editable combo's typed text is left as it is.
    if (!editable_) SyncText();
}

int ComboBox::GetCount() const { return items_->GetCount(); }
std::string ComboBox::GetItemText(int index) const { return items_->GetItemText(index); }
void ComboBox::SetItemData(int index, intptr_t data) { items_->SetItemData(index, data); }
intptr_t ComboBox::GetItemData(int index) const { return items_->GetItemData(index); }
int ComboBox::FindStringExact(int start, const std::string& text) const { return items_->FindStringExact(start, text); }

bool ComboBox::SetCurSel(int index)
{
    // -1 is accepted and clears the selection; an index out of range changes nothing and answers
    // false.
    if (index < -1 || index >= GetCount()) return false;
    sel_ = index;
    items_->SetCurSel(index);
    SyncText();
    Invalidate();
    // The notice goes out even when the index is unchanged and when code rather than the user sets
    // it.
    Notify(COMBO_SELCHANGE);
    return true;
}

void ComboBox::SyncText()
{
    const std::string t = sel_ >= 0 ? GetItemText(sel_) : std::string();
    syncing_ = true;
    // In an editable combo, no selection leaves the typed text alone; syncing_ keeps the edit's
    // EDIT_CHANGE and MSG_SETTEXT from copying text back.
    if (edit_ && (sel_ >= 0 || !editable_)) {
        edit_->SetText(t);
        edit_->SetSel(0, -1);
    }
    if (!editable_ || sel_ >= 0) SetText(t);
    syncing_ = false;
}

void ComboBox::Choose(int index)
{
    ShowDropDown(false);
    // Picking the selected item again, or -1, only closes the list and sends no COMBO_SELCHANGE.
    if (index >= 0 && index != sel_) SetCurSel(index);
}

// A press beside the open list, elsewhere in the combo's window, only closes the list: the
// combo takes that press and its release (a button under it is not pressed). A press on the
// combo itself toggles the list as ever; one outside the window closes it as the focus goes.
void ComboBox::PressOutside(WndHandle hit)
{
    WindowSystem* ws = WindowSystem::Get();
    if (!hit || ws->TopLevel(hit) != ws->TopLevel(Handle())) return;
    // Walks from the pressed window up through its parents; a press on the combo or its edit
    // returns and is left to the combo's own press handling.
    for (Wnd* w = Wnd::FromHandle(hit); w; w = w->GetParent())
        if (w == this) return;
    eatingPress_ = true;
    // Capture sends the next press and release here: the press closes the list and the release
    // ends the capture.
    SetCapture();
}

bool ComboBox::IsDropped() const { return popup_ && popup_->IsWindow(); }

void ComboBox::ShowDropDown(bool show)
{
    if (show == IsDropped() || !IsWindow()) return;
    if (!show) {
        popup_.reset();  // the list's window goes with it; the items stay
        Notify(COMBO_CLOSEUP);
        return;
    }
    // COMBO_DROPDOWN goes out before the list is measured, so items added in response count in its
    // size.
    Notify(COMBO_DROPDOWN);
    const Rect me = GetWindowRect();
    items_->SetFont(Font());
    // The height is the items' height plus the 2-pixel frame, at least one item and at most
    // droppedHeight_: 3 items of 15 pixels give 47, and 20 items with droppedHeight_ 99 give 99.
    const int h = std::clamp(GetCount() * items_->ItemHeight() + 2, items_->ItemHeight() + 2, std::max(droppedHeight_, items_->ItemHeight() + 2));
    const int w = std::max(me.Width(), DroppedWidth(h));
    Rect r{me.left, me.bottom, me.left + w, me.bottom + h};
    const ScreenInfo sc = WindowSystem::Get()->Screen();
    // A list that would run off the bottom of the screen opens above the combo when there is room
    // there.
    if (sc.heightPx > 0 && r.bottom > sc.heightPx && me.top - h >= 0) r = {me.left, me.top - h, me.left + w, me.top};
    // A list wider than the combo keeps to the screen, shifted left as far as it must.
    if (sc.widthPx > 0 && r.right > sc.widthPx) r.OffsetRect(std::max(-r.left, sc.widthPx - r.right), 0);
    popup_ = std::make_unique<ComboPopup>(*this);
    WndCreate c;
    c.kind = WndKind::Popup;
    c.owner = GetTopLevel()->Handle();
    c.rect = r;
    c.keepsPointer = true;
    // Created hidden and shown without activation once the list is inside it.
    c.visible = false;
    if (!popup_->Create(c)) {
        // If the popup cannot be created, the list stays closed with COMBO_DROPDOWN already sent.
        popup_.reset();
        return;
    }
    items_->Create(popup_.get(), {1, 1, r.Width() - 1, r.Height() - 1}, 0, {}, 0);
    // The highlight starts on the combo's selection.
    items_->SetCurSel(sel_);
    popup_->Show(SHOW_NOACTIVATE);
}

Rect ComboBox::TextRect() const
{
    const Rect c = GetClientRect();
    return {2 + UiScaled(2), 2, ArrowRect().left, c.bottom - 2};
}

int ComboBox::DroppedWidth(int height) const
{
    int widest = 0;
    for (int i = 0; i < GetCount(); ++i) widest = std::max(widest, Font()->TextWidth(GetItemText(i)));
    // The popup's frame, the text's margin each side and the scroll bar of a list that overflows.
    const bool bar = GetCount() * items_->ItemHeight() > height - 2;
    return widest + 2 + 2 * UiScaled(2) + (bar ? ScrollBar::Thickness() : 0);
}

void ComboBox::OnTabFocus()
{
    // Tabbing into an editable combo focuses the edit with all its text selected.
    if (edit_) {
        edit_->SetFocus();
        edit_->SetSel(0, -1);
        return;
    }
    SetFocus();
}

bool ComboBox::WantsKey(unsigned vkey) const
{
    // Return and Escape are claimed only while the list is open.
    return IsDropped() && (vkey == VKEY_RETURN || vkey == VKEY_ESCAPE);
}

bool ComboBox::KeyDown(unsigned vkey, unsigned mods)
{
    // VKEY_F1 + 3, Alt+Up and Alt+Down toggle the list.
    if (vkey == VKEY_F1 + 3 || ((mods & MF_ALT) && (vkey == VKEY_DOWN || vkey == VKEY_UP))) {
        ShowDropDown(!IsDropped());
        return true;
    }
    if (IsDropped()) {
        // While the list is open, the arrows move only its highlight, and sel_ changes on Return.
        const int cur = items_->GetCurSel();
        switch (vkey) {
        case VKEY_UP: items_->SetCurSel(std::max(0, cur - 1)); return true;
        case VKEY_DOWN: items_->SetCurSel(std::min(GetCount() - 1, cur + 1)); return true;
        case VKEY_RETURN: Choose(items_->GetCurSel()); return true;
        case VKEY_ESCAPE: ShowDropDown(false); return true;
        default: return false;
        }
    }
    // When closed, the arrows step sel_ and stop at the ends while still taking the key; Home and
    // End are left to an editable combo's field.
    if (GetCount() == 0) return false;
    switch (vkey) {
    case VKEY_UP: if (sel_ > 0) SetCurSel(sel_ - 1); return true;
    case VKEY_DOWN: if (sel_ < GetCount() - 1) SetCurSel(sel_ + 1); return true;
    case VKEY_HOME: if (!editable_) SetCurSel(0); return !editable_;
    case VKEY_END: if (!editable_) SetCurSel(GetCount() - 1); return !editable_;
    default: return false;
    }
}

LResult ComboBox::WndProc(unsigned msg, WParam w, LParam l)
{
    switch (msg) {
    case MSG_LBUTTONDOWN:
    case MSG_LBUTTONDBLCLK:
        // A press while eating only closes the list, and the release below ends the capture.
        if (eatingPress_) {
            ShowDropDown(false);
            return 0;
        }
        // In an editable combo, presses outside the arrow go on to Control; the arrow, and all of
        // a non-editable combo, toggle the list.
        if (edit_ && !ArrowRect().PtInRect(ParamPoint(l))) break;
        if (!edit_ && !HasFocus()) SetFocus();
        if (edit_ && Wnd::GetFocus() != edit_.get()) edit_->SetFocus();
        ShowDropDown(!IsDropped());
        return 0;
    case MSG_LBUTTONUP:
        if (!eatingPress_) break;
        eatingPress_ = false;
        ReleaseCapture();
        return 0;
    case MSG_CAPTURECHANGED:
        // Capture lost to another window ends the eating, so a later press works normally.
        if (static_cast<WndHandle>(l) != Handle()) eatingPress_ = false;
        break;
    case MSG_KEYDOWN:
        if (keyHook && keyHook(static_cast<unsigned>(w), static_cast<unsigned>(l))) return 0;
        if (KeyDown(static_cast<unsigned>(w), static_cast<unsigned>(l))) return 0;
        break;
    case MSG_SETFOCUS:
        if (edit_) edit_->SetFocus();
        Invalidate();
        return 0;
    case MSG_KILLFOCUS: {
        // The list closes when the focus leaves the combo (and its field).
        Wnd* to = Wnd::FromHandle(static_cast<WndHandle>(w));
        if (!(edit_ && to == edit_.get())) ShowDropDown(false);
        Invalidate();
        return 0;
    }
    case MSG_COMMAND:
        if (edit_ && CommandId(w) == 1001) {
            const unsigned code = CommandCode(w);
            // Typing copies the edit's text into the combo's own text, guarded so MSG_SETTEXT does
            // not write it back, then tells the parent.
            if (code == EDIT_CHANGE && !syncing_) {
                syncing_ = true;
                SetText(edit_->GetText());
                syncing_ = false;
                Notify(COMBO_EDITCHANGE);
            } else if (code == EDIT_KILLFOCUS) {
                Wnd* f = Wnd::GetFocus();
                // The edit losing the focus closes the list unless the focus went to the combo
                // itself.
                if (f != this) ShowDropDown(false);
            }
        }
        return 0;
    case MSG_SETTEXT:
        // Text set from outside is copied into the edit; while syncing, the edit is the source, so
        // the copy is skipped.
        if (!syncing_ && edit_) {
            syncing_ = true;
            edit_->SetText(l ? reinterpret_cast<const char*>(l) : "");
            syncing_ = false;
        }
        Invalidate();
        return 0;
    case MSG_DESTROY:
        // The popup goes with the window, so no list outlives it.
        popup_.reset();
        break;
    default:
        break;
    }
    return Control::WndProc(msg, w, l);
}

void ComboBox::Paint(Dc& dc)
{
    const Rect all = dc.Bounds();
    dc.FillRect(all, IsEnabled() ? COLOR_WINDOW : COLOR_BTNFACE);
    DrawSunken(dc, all);
    const Rect arrow = ArrowRect();
    dc.FillRect(arrow, COLOR_BTNFACE);
    DrawRaised(dc, arrow, IsDropped());
    DrawArrow(dc, arrow, 1, TextColorFor(COLOR_BTNTEXT));
    if (edit_) return;
    Rect text{2, 2, arrow.left, all.bottom - 2};
    // The selected text is shown highlighted only while the combo has the focus and the list is
    // closed.
    const bool focused = HasFocus() && !IsDropped();
    if (focused) dc.FillRect(Rect{text.left + 1, text.top + 1, text.right - 1, text.bottom - 1}, COLOR_HIGHLIGHT);
    dc.SetTextColor(focused ? GetSysColor(COLOR_HIGHLIGHTTEXT) : TextColorFor(COLOR_WINDOWTEXT));
    dc.DrawText(sel_ >= 0 ? GetItemText(sel_) : std::string(), TextRect(), DT_VCENTER);
    if (focused) dc.DrawFocusRect(Rect{text.left + 1, text.top + 1, text.right - 1, text.bottom - 1}, GetSysColor(COLOR_HIGHLIGHTTEXT));
}
