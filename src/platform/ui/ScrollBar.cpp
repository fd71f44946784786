/*
 * Lays out and drives the scroll bar. Measure turns the client size, range, page and a position
 * into arrow size, thumb start and thumb length, and HitPart, PosFromThumb and Paint all work from
 * that layout. A press captures the mouse and then either starts a thumb drag, tracked in
 * trackPos_ and reported as SCROLL_THUMBTRACK, or fires one step and starts the repeat timer.
 * Release or loss of capture ends either kind of press and sends SCROLL_END. pos_ changes only
 * through SetPos.
 */
#include "platform/ui/ScrollBar.h"

#include <algorithm>

#include "platform/ui/UiScale.h"
#include "platform/window/WindowSystem.h"

namespace {

constexpr int kMinThumb = 24;  // pixels at scale 1
constexpr unsigned kRepeatTimer = 1;
}

int ScrollBar::Thickness() { return UiScaled(16); }

// The highest position that keeps a full page in view: range 0 .. 99 with page 10 gives 90. It is
// never below min_, and without a page it is max_ itself.
int ScrollBar::MaxPos() const { return std::max(min_, page_ > 0 ? max_ - page_ + 1 : max_); }

void ScrollBar::SetRange(int min, int max)
{
    min_ = min;
    max_ = std::max(min, max);
    // SetRange and SetPage both call SetPos, so pos_ is clamped again to the new MaxPos.
    SetPos(pos_);
    Invalidate();
}

void ScrollBar::SetPage(int page)
{
    page_ = std::max(0, page);
    SetPos(pos_);
    Invalidate();
}

void ScrollBar::SetPos(int pos)
{
    pos = std::clamp(pos, min_, MaxPos());
    if (pos == pos_) return;
    pos_ = pos;
    Invalidate();
}

ScrollBar::Layout ScrollBar::Measure(int pos) const
{
    const Rect c = GetClientRect();
    Layout L;
    L.length = vertical_ ? c.Height() : c.Width();
    const int thick = vertical_ ? c.Width() : c.Height();
    // Arrows are as long as the bar is thick, but each shrinks to half the length when the bar is
    // too short for both.
    L.arrow = std::min(thick, L.length / 2);
    const int track = L.length - 2 * L.arrow;
    const int range = max_ - min_ + 1;
    // Long enough to grab with the pointer however long the list is.
    const int least = UiScaled(kMinThumb);
    // The thumb takes the page's share of the track: track 200, page 10 and range 100 give 20,
    // raised to the scaled minimum of 24. It is then capped at the track.
    L.thumbLen = page_ > 0 && range > 0 ? std::max(least, track * std::min(page_, range) / range) : least;
    L.thumbLen = std::min(L.thumbLen, track);
    const int span = MaxPos() - min_;
    // The thumb starts after the arrow, offset by the free track times pos's share of the span.
    L.thumbStart = L.arrow + (span > 0 ? (track - L.thumbLen) * (pos - min_) / span : 0);
    return L;
}

ScrollBar::Part ScrollBar::HitPart(Point p) const
{
    const Layout L = Measure(pos_);
    const int a = Along(p);
    if (a < L.arrow) return ARROW_LESS;
    if (a >= L.length - L.arrow) return ARROW_MORE;
    if (a < L.thumbStart) return PAGE_LESS;
    if (a >= L.thumbStart + L.thumbLen) return PAGE_MORE;
    return THUMB;
}

int ScrollBar::PosFromThumb(int start) const
{
    const Layout L = Measure(pos_);
    // The room the thumb can travel in; zero or less means every drag lands on min_.
    const int free = L.length - 2 * L.arrow - L.thumbLen;
    if (free <= 0) return min_;
    const int span = MaxPos() - min_;
    // The inverse of Measure, rounded to the nearest value by adding free / 2. With arrow 16, free
    // 176, span 90 and start 104: (88 * 90 + 88) / 176 = 45.
    return std::clamp(min_ + ((start - L.arrow) * span + free / 2) / free, min_, MaxPos());
}

void ScrollBar::Request(unsigned code, int pos)
{
    // The lParam carries the bar's handle, or 0 when notifyOwnBar is set.
    if (Wnd* p = GetParent())
        p->SendMsg(vertical_ ? MSG_VSCROLL : MSG_HSCROLL, MakeScroll(code, pos),
                   notifyOwnBar ? 0 : static_cast<LParam>(Handle()));
}

void ScrollBar::RepeatStep()
{
    switch (pressed_) {
    case ARROW_LESS: Request(SCROLL_LINEUP); break;
    case ARROW_MORE: Request(SCROLL_LINEDOWN); break;
    case PAGE_LESS: Request(SCROLL_PAGEUP); break;
    case PAGE_MORE: Request(SCROLL_PAGEDOWN); break;
    default: break;
    }
}

LResult ScrollBar::WndProc(unsigned msg, WParam w, LParam l)
{
    switch (msg) {
    case MSG_LBUTTONDOWN:
    case MSG_LBUTTONDBLCLK: {
        pressed_ = HitPart(ParamPoint(l));
        SetCapture();
        if (pressed_ == THUMB) {
            // Where in the thumb the press landed, subtracted on each move so that the thumb keeps
            // that grip.
            dragOffset_ = Along(ParamPoint(l)) - Measure(pos_).thumbStart;
            trackPos_ = pos_;
        } else {
            RepeatStep();
            // The first step fires on the press itself; the timer repeats it every 100 ms.
            SetTimer(kRepeatTimer, 100);
        }
        Invalidate();
        return 0;
    }
    case MSG_MOUSEMOVE:
        if (pressed_ == THUMB) {
            const int p = PosFromThumb(Along(ParamPoint(l)) - dragOffset_);
            if (p != trackPos_) {
                trackPos_ = p;
                Invalidate();
                Request(SCROLL_THUMBTRACK, p);
            }
        }
        return 0;
    case MSG_TIMER:
        if (w == kRepeatTimer) {
            // Steps only while the pointer is over the part that was pressed. Moving off pauses
            // the repeat, and coming back resumes it, since the capture is still held.
            if (pressed_ != NONE && pressed_ != THUMB && HitPart(ScreenToClient(WindowSystem::Get()->CursorPos())) == pressed_)
                RepeatStep();
            return 0;
        }
        break;
    case MSG_LBUTTONUP:
    case MSG_CAPTURECHANGED: {
        if (pressed_ == NONE) return 0;
        // Capture passing to this bar itself (from its own SetCapture) does not end the press.
        if (msg == MSG_CAPTURECHANGED && static_cast<WndHandle>(l) == Handle()) return 0;
        const Part was = pressed_;
        pressed_ = NONE;
        KillTimer(kRepeatTimer);
        if (msg == MSG_LBUTTONUP) ReleaseCapture();
        // A drag ends with the final tracked position before SCROLL_END; the parent then moves the
        // bar with SetPos.
        if (was == THUMB) Request(SCROLL_THUMBPOSITION, trackPos_);
        Request(SCROLL_END);
        Invalidate();
        return 0;
    }
    default:
        break;
    }
    return Control::WndProc(msg, w, l);
}

void ScrollBar::Paint(Dc& dc)
{
    const Rect c = dc.Bounds();
    dc.FillRect(c, COLOR_SCROLLBAR);
    // While dragging, the thumb is drawn at trackPos_, not at pos_.
    const Layout L = Measure(pressed_ == THUMB ? trackPos_ : pos_);
    auto span = [&](int from, int to) {
        return vertical_ ? Rect{0, from, c.right, to} : Rect{from, 0, to, c.bottom};
    };
    const uint32_t ink = TextColorFor(COLOR_BTNTEXT);
    // When the bar is disabled or has no room to scroll (MaxPos equals min_), the arrows are drawn
    // grey and no thumb is drawn.
    const bool usable = IsEnabled() && MaxPos() > min_;
    for (int side = 0; side < 2; ++side) {
        const Rect a = side == 0 ? span(0, L.arrow) : span(L.length - L.arrow, L.length);
        dc.FillRect(a, COLOR_BTNFACE);
        const bool down = pressed_ == (side == 0 ? ARROW_LESS : ARROW_MORE);
        DrawRaised(dc, a, down);
        const int dir = vertical_ ? (side == 0 ? 0 : 1) : (side == 0 ? 2 : 3);
        DrawArrow(dc, a, dir, usable ? ink : GetSysColor(COLOR_GRAYTEXT));
    }
    if (!usable) return;
    // A thumb in the face colour all but vanishes in the trough beside it: it is drawn in the
    // shadow grey and framed, so that it can be seen at a glance.
    const Rect t = span(L.thumbStart, L.thumbStart + L.thumbLen);
    dc.FillRect(t, COLOR_BTNSHADOW);
    dc.FrameRect(t, GetSysColor(COLOR_BTNDKSHADOW));
}
