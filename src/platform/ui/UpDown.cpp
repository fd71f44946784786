/*
 * Keeps a position clamped to a range and steps it on a press of either half, on timer repeats
 * while held, or on the buddy's up and down keys. Each step starts from GetPos, so with
 * UPDOWN_SETBUDDYINT a number typed into the buddy is the base; the new position is written back
 * to the buddy and reported to the parent as two MSG_VSCROLL messages. SetBuddy takes the key hook
 * off the previous buddy before hooking the new one.
 */
#include "platform/ui/UpDown.h"

#include <algorithm>

#include "platform/Str.h"
#include "platform/window/VirtualKey.h"
#include "platform/window/WindowSystem.h"

namespace {
// The auto-repeat timer, set to 100 ms while an arrow is held.
constexpr unsigned kRepeatTimer = 1;
}

void UpDown::OnCreated()
{
    if (!HasStyle(UPDOWN_AUTOBUDDY)) return;
    // The buddy is the sibling created just before this control.
    WindowSystem* ws = WindowSystem::Get();
    const std::vector<WndHandle> siblings = ws->Children(ws->Parent(Handle()));
    auto me = std::find(siblings.begin(), siblings.end(), Handle());
    // A control first among its siblings, or missing from the list, gets no buddy.
    if (me != siblings.begin() && me != siblings.end()) SetBuddy(ws->Lookup(*(me - 1)));
}

Wnd* UpDown::GetBuddy() const { return buddy_ ? Wnd::FromHandle(buddy_) : nullptr; }

void UpDown::SetBuddy(Wnd* buddy)
{
    // The old buddy's hook captures this control, so it is cleared before the buddy changes.
    if (auto* old = dynamic_cast<Control*>(GetBuddy())) old->keyHook = nullptr;
    buddy_ = buddy ? buddy->Handle() : 0;
    if (!buddy) return;
    // With a buddy at {10, 10, 110, 30} and arrows 16 wide, the arrows go to {94, 10, 110, 30} and
    // the buddy shrinks to {10, 10, 94, 30}.
    if (HasStyle(UPDOWN_ALIGNRIGHT)) {
        const Rect b = buddy->GetPlacement();
        const int w = GetPlacement().Width();
        Move({b.right - w, b.top, b.right, b.bottom});
        buddy->Move({b.left, b.top, b.right - w, b.bottom});
    }
    if (auto* c = dynamic_cast<Control*>(buddy); c && HasStyle(UPDOWN_ARROWKEYS)) {
        // The hook answers true only for the up and down keys it turned into steps.
        c->keyHook = [this](unsigned vkey, unsigned) {
            if (vkey == VKEY_UP) Step(1);
            else if (vkey == VKEY_DOWN) Step(-1);
            else return false;
            return true;
        };
    }
    if (HasStyle(UPDOWN_SETBUDDYINT)) WriteBuddy();
}

void UpDown::SetRange(int min, int max)
{
    // Swapped bounds are accepted: SetRange(10, 0) gives 0 to 10, and the position is clamped into
    // the new range.
    min_ = std::min(min, max);
    max_ = std::max(min, max);
    pos_ = std::clamp(pos_, min_, max_);
}

void UpDown::WriteBuddy()
{
    if (Wnd* b = GetBuddy(); b && HasStyle(UPDOWN_SETBUDDYINT)) {
        const std::string t = FormatInt(pos_);
        // The text is set only when it differs, so an unchanged number causes no text-change
        // notification in the buddy.
        if (b->GetText() != t) b->SetText(t);
    }
}

void UpDown::SetPos(int pos)
{
    pos_ = std::clamp(pos, min_, max_);
    WriteBuddy();
}

int UpDown::GetPos() const
{
    int v = 0;
    // A buddy with no number falls back to pos_; a number outside the range is clamped, so 250 in
    // 0 to 100 reads as 100.
    if (Wnd* b = GetBuddy(); b && HasStyle(UPDOWN_SETBUDDYINT) && ParseInt(b->GetText(), v)) return std::clamp(v, min_, max_);
    return pos_;
}

void UpDown::Step(int delta)
{
    const int from = GetPos();
    // At either end the position stays as it is, but the step is still reported.
    const int to = std::clamp(from + delta, min_, max_);
    pos_ = to;
    WriteBuddy();
    if (Wnd* p = GetParent()) {
        p->SendMsg(MSG_VSCROLL, MakeScroll(SCROLL_THUMBPOSITION, pos_), static_cast<LParam>(Handle()));
        p->SendMsg(MSG_VSCROLL, MakeScroll(SCROLL_END, pos_), static_cast<LParam>(Handle()));
    }
}

LResult UpDown::WndProc(unsigned msg, WParam w, LParam l)
{
    switch (msg) {
    case MSG_LBUTTONDOWN:
    case MSG_LBUTTONDBLCLK:
        // The upper half steps up: with a height of 20, y 0 to 9 gives +1 and y 10 to 19 gives -1.
        pressed_ = ParamY(l) < GetClientRect().Height() / 2 ? 1 : -1;
        SetCapture();
        Step(pressed_);
        SetTimer(kRepeatTimer, 100);
        Invalidate();
        return 0;
    case MSG_TIMER:
        if (w == kRepeatTimer) {
            if (pressed_) Step(pressed_);
            return 0;
        }
        break;
    case MSG_LBUTTONUP:
    case MSG_CAPTURECHANGED:
        // A capture change naming this control is ignored, since it is still the one holding the
        // capture; release happens only on button up, as on a capture change the capture is
        // already gone.
        if (msg == MSG_CAPTURECHANGED && static_cast<WndHandle>(l) == Handle()) return 0;
        if (pressed_) {
            pressed_ = 0;
            KillTimer(kRepeatTimer);
            if (msg == MSG_LBUTTONUP) ReleaseCapture();
            Invalidate();
        }
        return 0;
    default:
        break;
    }
    return Control::WndProc(msg, w, l);
}

void UpDown::Paint(Dc& dc)
{
    const Rect c = dc.Bounds();
    // The lower half takes the odd row of an odd height.
    const Rect up{0, 0, c.right, c.Height() / 2}, down{0, c.Height() / 2, c.right, c.bottom};
    for (int i = 0; i < 2; ++i) {
        const Rect& r = i == 0 ? up : down;
        dc.FillRect(r, COLOR_BTNFACE);
        DrawRaised(dc, r, pressed_ == (i == 0 ? 1 : -1));
        DrawArrow(dc, r, i == 0 ? 0 : 1, TextColorFor(COLOR_BTNTEXT));
    }
}
