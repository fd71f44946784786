/*
 * Implements every button kind in one class that switches on kind_. Mouse input uses tracking_
 * (the press began here and capture is held) and pushed_ (the pointer is over the button now), so
 * only a release over the button clicks; Space clicks at once. Painting picks a routine by kind.
 * Owner-drawn buttons fill a DrawItem and go through the virtual DrawItemNow. Group boxes ignore
 * every message but painting.
 */
#include "platform/ui/Button.h"

#include "platform/ui/UiFont.h"
#include "platform/ui/UiScale.h"
#include "platform/window/VirtualKey.h"

// A group box is never a tab stop, whatever its style.
bool Button::IsTabStop() const { return kind_ != CtlKind::GroupBox && Control::IsTabStop(); }

void Button::SetCheck(bool on)
{
    // An unchanged state skips the repaint; SetCheck never notifies, only Click does.
    if (checked_ == on) return;
    checked_ = on;
    Invalidate();
}

void Button::Click()
{
    if (kind_ == CtlKind::GroupBox) return;
    // The check box toggles before the notice so the parent reads the new state.
    if (kind_ == CtlKind::CheckBox) SetCheck(!checked_);
    Notify(BUTTON_CLICKED);
}

LResult Button::WndProc(unsigned msg, WParam w, LParam l)
{
    // A group box passes all but its paint messages to Control, so it never tracks, takes capture
    // or clicks.
    if (kind_ == CtlKind::GroupBox && msg != MSG_PAINT && msg != MSG_ERASEBKGND) return Control::WndProc(msg, w, l);
    switch (msg) {
    case MSG_LBUTTONDOWN:
    case MSG_LBUTTONDBLCLK:
        tracking_ = pushed_ = true;
        // Capture keeps the moves and the release coming here even when the pointer leaves the
        // button.
        SetCapture();
        if (!HasFocus()) SetFocus();
        Invalidate();
        return 0;
    case MSG_MOUSEMOVE:
        if (tracking_) {
            const bool inside = GetClientRect().PtInRect(ParamPoint(l));
            // Dragging out shows the button raised and dragging back shows it pressed, so the
            // state at the release decides.
            if (inside != pushed_) {
                pushed_ = inside;
                Invalidate();
            }
        }
        return 0;
    case MSG_LBUTTONUP: {
        if (!tracking_) return 0;
        // Read before the reset, since it decides whether the release clicks.
        const bool click = pushed_;
        tracking_ = pushed_ = false;
        ReleaseCapture();
        Invalidate();
        // Click comes last, after capture is released and the state reset, so the parent's handler
        // sees the button released.
        if (click) Click();
        return 0;
    }
    case MSG_CAPTURECHANGED:
        // Losing capture to another window cancels the press without a click; a change that names
        // this window is ignored.
        if (tracking_ && static_cast<WndHandle>(l) != Handle()) {
            tracking_ = pushed_ = false;
            Invalidate();
        }
        return 0;
    case MSG_KEYDOWN:
        // The key hook sees the key first, and a true answer stops the button's own handling.
        if (keyHook && keyHook(static_cast<unsigned>(w), static_cast<unsigned>(l))) return 0;
        if (w == VKEY_SPACE) {
            Click();
            return 0;
        }
        break;
    default:
        break;
    }
    return Control::WndProc(msg, w, l);
}

void Button::Paint(Dc& dc)
{
    switch (kind_) {
    case CtlKind::CheckBox: PaintCheck(dc); break;
    case CtlKind::GroupBox: PaintGroup(dc); break;
    case CtlKind::OwnerDraw: {
        DrawItem it;
        it.id = GetControlId();
        it.control = this;
        it.dc = &dc;
        it.item = dc.Bounds();
        it.state = (pushed_ ? ITEM_SELECTED : 0u) | (IsEnabled() ? 0u : ITEM_DISABLED) | (HasFocus() ? ITEM_FOCUS : 0u);
        DrawItemNow(it);
        break;
    }
    default: PaintPush(dc); break;
    }
}

void Button::DrawItemNow(DrawItem& item)
{
    // The face is filled first, so a parent that draws nothing still leaves the button face
    // colour.
    item.dc->FillRect(item.item, COLOR_BTNFACE);
    if (Wnd* p = GetParent()) p->SendMsg(MSG_DRAWITEM, static_cast<WParam>(item.id), reinterpret_cast<LParam>(&item));
}

void Button::PaintPush(Dc& dc)
{
    Rect r = dc.Bounds();
    dc.FillRect(r, COLOR_BTNFACE);
    // The default button (and a focused one, which Enter presses) gets a dark outer frame.
    if (IsDefault() || HasFocus()) {
        dc.FrameRect(r, GetSysColor(COLOR_BTNDKSHADOW));
        r.DeflateRect(1, 1);
    }
    DrawRaised(dc, r, pushed_);
    Rect text = r;
    // The text of a pressed button moves one pixel right and down.
    if (pushed_) text.OffsetRect(1, 1);
    dc.SetTextColor(TextColorFor(COLOR_BTNTEXT));
    dc.DrawText(GetText(), text, DT_CENTER | DT_VCENTER);
    if (HasFocus()) {
        Rect f = r;
        f.DeflateRect(3, 3);
        dc.DrawFocusRect(f, GetSysColor(COLOR_BTNTEXT));
    }
}

void Button::PaintCheck(Dc& dc)
{
    const Rect r = dc.Bounds();
    dc.FillRect(r, COLOR_BTNFACE);
    // The box is 13 scaled pixels but never taller than the control.
    const int box = std::min(UiScaled(13), r.Height());
    // The box is centred vertically: in a 20-pixel control a 13-pixel box spans 3 to 16.
    const Rect b{0, (r.Height() - box) / 2, box, (r.Height() - box) / 2 + box};
    // The box shows the face colour while pressed or disabled, and the window colour otherwise.
    dc.FillRect(b, GetSysColor(IsEnabled() && !pushed_ ? COLOR_WINDOW : COLOR_BTNFACE));
    dc.FrameRect(b, GetSysColor(COLOR_BTNSHADOW));
    if (checked_) {
        // A tick: two strokes, thickened by repeating them one pixel lower.
        const uint32_t ink = TextColorFor(COLOR_WINDOWTEXT);
        dc.SetPen(PEN_SOLID, ink);
        const int s = box;
        // The strokes join points at 3/13, 5/13 and 10/13 of the box, drawn box/6 times but at
        // least twice: a 13-pixel box draws 2 lines, an 18-pixel one 3.
        for (int t = 0; t < std::max(2, s / 6); ++t) {
            dc.MoveTo(b.left + s * 3 / 13, b.top + s * 6 / 13 + t);
            dc.LineTo(b.left + s * 5 / 13, b.top + s * 8 / 13 + t);
            dc.LineTo(b.left + s * 10 / 13, b.top + s * 3 / 13 + t);
        }
    }
    Rect text{box + UiScaled(5), 0, r.right, r.bottom};
    dc.SetTextColor(TextColorFor(COLOR_BTNTEXT));
    dc.DrawText(GetText(), text, DT_VCENTER);
    if (HasFocus()) {
        Rect f = text;
        // DT_CALCRECT gives the label's width, and the height comes from the font, so the focus
        // frame sits one pixel outside the vertically centred text.
        dc.DrawText(GetText(), f, DT_CALCRECT);
        const int h = dc.Font() ? dc.Font()->Height() : r.Height();
        f = {text.left - 1, (r.Height() - h) / 2 - 1, text.left + f.Width() + 1, (r.Height() - h) / 2 + h + 1};
        dc.DrawFocusRect(f, GetSysColor(COLOR_BTNTEXT));
    }
}

void Button::PaintGroup(Dc& dc)
{
    const Rect r = dc.Bounds();
    dc.FillRect(r, COLOR_BTNFACE);
    const int h = dc.Font() ? dc.Font()->Height() : 0;
    // The frame's top sits at half the font height, so the caption lies across its top line.
    const Rect frame{0, h / 2, r.right, r.bottom};
    // An etched frame: shadow outside, highlight one pixel in.
    dc.FrameRect({frame.left, frame.top, frame.right - 1, frame.bottom - 1}, GetSysColor(COLOR_BTNSHADOW));
    dc.Frame3d({frame.left + 1, frame.top + 1, frame.right, frame.bottom}, GetSysColor(COLOR_BTNHILIGHT),
               GetSysColor(COLOR_BTNHILIGHT));
    const std::string text = GetText();
    if (text.empty()) return;
    const int pad = UiScaled(2), x = UiScaled(8);
    Rect t{x, 0, x, h};
    dc.DrawText(text, t, DT_CALCRECT);
    // The caption's background, padded on each side, hides the frame line under the text.
    dc.FillRect({t.left - pad, 0, t.right + pad, h}, COLOR_BTNFACE);
    dc.SetTextColor(TextColorFor(COLOR_BTNTEXT));
    dc.DrawText(text, t, DT_LEFT);
}
