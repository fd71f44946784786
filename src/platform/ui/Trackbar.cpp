/*
 * Holds the trackbar's geometry, input and painting. Channel and ThumbRect map a value to an x,
 * and PosAt maps an x back to the nearest value, both over the same channel width so that a drag
 * lands where the thumb is drawn. Keys and clicks go through UserMove, which clamps through SetPos
 * and reports the code to the parent, and each gesture ends with SCROLL_END. A drag keeps the
 * pointer's offset from the thumb's centre in grab_ and holds the capture until the button comes
 * up.
 */
#include "platform/ui/Trackbar.h"

#include <algorithm>

#include "platform/ui/UiScale.h"
#include "platform/window/VirtualKey.h"

void Trackbar::SetRange(int min, int max)
{
    min_ = min;
    max_ = std::max(min, max);
    pos_ = std::clamp(pos_, min_, max_);
    Invalidate();
}

void Trackbar::SetPos(int pos)
{
    pos = std::clamp(pos, min_, max_);
    if (pos == pos_) return;
    pos_ = pos;
    Invalidate();
}

// A fifth of the span, at least 1: the range 0 .. 100 gives 20 and 0 .. 3 gives 1.
int Trackbar::PageSize() const { return std::max(1, (max_ - min_) / 5); }

// Ticks take a strip below the thumb; the channel runs through the middle of the rest.
int Trackbar::CenterY() const
{
    const int h = GetClientRect().Height();
    return HasStyle(TRACK_NOTICKS) ? h / 2 : (h - UiScaled(4)) / 2;
}

Rect Trackbar::Channel() const
{
    const Rect c = GetClientRect();
    const int thumbHalf = UiScaled(5);
    const int y = CenterY();
    // Inset by half a thumb plus one on each side, so a thumb at either end stays inside the
    // client area.
    return {thumbHalf + 1, y - UiScaled(2), c.right - thumbHalf - 1, y + UiScaled(2)};
}

Rect Trackbar::ThumbRect(int pos) const
{
    const Rect ch = Channel();
    const Rect c = GetClientRect();
    const int span = max_ - min_;
    // Values spread over Width() - 1 pixels. With the channel from 6 to 194 (width 188) and range
    // 0 .. 100, pos 50 sits at 6 + 50 * 187 / 100 = 99.
    const int x = ch.left + (span > 0 ? static_cast<int>(static_cast<long long>(pos - min_) * (ch.Width() - 1) / span) : 0);
    const int half = UiScaled(5);
    const int room = HasStyle(TRACK_NOTICKS) ? c.Height() - 2 : c.Height() - UiScaled(6);
    // The thumb is up to 20 scaled pixels tall, limited by the room left for it, and never shorter
    // than 4.
    const int h = std::max(4, std::min(room, UiScaled(20)));
    return {x - half, CenterY() - h / 2, x + half + 1, CenterY() - h / 2 + h};
}

int Trackbar::PosAt(int x) const
{
    const Rect ch = Channel();
    const int span = max_ - min_;
    if (ch.Width() <= 1 || span <= 0) return min_;
    const long long num = static_cast<long long>(x - ch.left) * span;
    // Rounds by adding half the divisor: x 99 from the example gives (93 * 100 + 93) / 187 = 50,
    // so the value drawn at an x comes back from it.
    const int v = min_ + static_cast<int>((num + (ch.Width() - 1) / 2) / (ch.Width() - 1));
    return std::clamp(v, min_, max_);
}

void Trackbar::Report(unsigned code)
{
    if (Wnd* p = GetParent()) p->SendMsg(MSG_HSCROLL, MakeScroll(code, pos_), static_cast<LParam>(Handle()));
}

void Trackbar::UserMove(int pos, unsigned code)
{
    SetPos(pos);
    Report(code);
}

bool Trackbar::KeyDown(unsigned vkey)
{
    switch (vkey) {
    case VKEY_LEFT: case VKEY_UP: UserMove(pos_ - 1, SCROLL_LINEUP); break;
    case VKEY_RIGHT: case VKEY_DOWN: UserMove(pos_ + 1, SCROLL_LINEDOWN); break;
    case VKEY_PAGEUP: UserMove(pos_ - PageSize(), SCROLL_PAGEUP); break;
    case VKEY_PAGEDOWN: UserMove(pos_ + PageSize(), SCROLL_PAGEDOWN); break;
    case VKEY_HOME: UserMove(min_, SCROLL_TOP); break;
    case VKEY_END: UserMove(max_, SCROLL_BOTTOM); break;
    default: return false;
    }
    // Every key move is followed by SCROLL_END.
    Report(SCROLL_END);
    return true;
}

LResult Trackbar::WndProc(unsigned msg, WParam w, LParam l)
{
    switch (msg) {
    case MSG_KEYDOWN:
        // keyHook sees the key first; returning true keeps it from the trackbar.
        if (keyHook && keyHook(static_cast<unsigned>(w), static_cast<unsigned>(l))) return 0;
        if (KeyDown(static_cast<unsigned>(w))) return 0;
        break;
    case MSG_LBUTTONDOWN: {
        // A press gives the trackbar the focus, so the keys that follow reach it.
        if (!HasFocus()) SetFocus();
        const Point p = ParamPoint(l);
        const Rect thumb = ThumbRect(pos_);
        if (thumb.PtInRect(p)) {
            dragging_ = true;
            // grab_ is the offset from the thumb's centre; MSG_MOUSEMOVE subtracts it so that the
            // thumb does not jump under the pointer.
            grab_ = p.x - (thumb.left + thumb.Width() / 2);
            SetCapture();
        } else {
            // A press beside the thumb pages toward it.
            const bool less = p.x < thumb.left;
            UserMove(pos_ + (less ? -PageSize() : PageSize()), less ? SCROLL_PAGEUP : SCROLL_PAGEDOWN);
            Report(SCROLL_END);
        }
        return 0;
    }
    case MSG_MOUSEMOVE:
        if (dragging_) {
            const int p = PosAt(ParamX(l) - grab_);
            // During a drag, only positions that differ from pos_ are reported.
            if (p != pos_) UserMove(p, SCROLL_THUMBTRACK);
        }
        return 0;
    case MSG_LBUTTONUP:
        if (dragging_) {
            dragging_ = false;
            ReleaseCapture();
            Report(SCROLL_THUMBPOSITION);
            Report(SCROLL_END);
        }
        return 0;
    case MSG_CAPTURECHANGED:
        // Capture going to another window ends the drag without a report; capture taken by this
        // trackbar itself is ignored.
        if (static_cast<WndHandle>(l) != Handle()) dragging_ = false;
        return 0;
    default:
        break;
    }
    return Control::WndProc(msg, w, l);
}

void Trackbar::Paint(Dc& dc)
{
    const Rect c = dc.Bounds();
    dc.FillRect(c, COLOR_BTNFACE);
    if (HasFocus()) dc.DrawFocusRect(c, GetSysColor(COLOR_BTNTEXT));
    const Rect ch = Channel();
    DrawSunken(dc, ch);
    Rect in = ch;
    in.DeflateRect(2, 2);
    dc.FillRect(in, COLOR_WINDOW);
    const Rect thumb = ThumbRect(pos_);
    if (!HasStyle(TRACK_NOTICKS)) {
        // Ticks at every page and at both ends, below the thumb.
        const uint32_t ink = GetSysColor(COLOR_BTNTEXT);
        // Steps by a page, with the last step clamped to max_, so both ends get a tick. Range 0 ..
        // 50 with page 10 gives ticks at 0, 10, 20, 30, 40 and 50.
        for (int v = min_;; v = std::min(max_, v + PageSize())) {
            // The thumb's left edge plus half its width gives the thumb's centre for that value.
            const int x = ThumbRect(v).left + UiScaled(5);
            dc.FillRect({x, thumb.bottom + 1, x + 1, thumb.bottom + 1 + UiScaled(3)}, ink);
            if (v == max_) break;
        }
    }
    dc.FillRect(thumb, COLOR_BTNFACE);
    dc.Frame3d(thumb, GetSysColor(COLOR_BTNHILIGHT), GetSysColor(COLOR_BTNDKSHADOW));
    Rect inner = thumb;
    inner.DeflateRect(1, 1);
    dc.Frame3d(inner, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW));
    // A disabled trackbar hatches the inside of its thumb.
    if (!IsEnabled()) dc.HatchRect({inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1}, GetSysColor(COLOR_BTNHILIGHT), GetSysColor(COLOR_BTNFACE));
}
