/*
 * A text field that keeps its own copy of the window text in text_ and edits it through a
 * byte-offset anchor and caret, with a horizontal scroll offset for one line and wrapped lines
 * with a vertical scroll bar for several. Edits go through ReplaceSel, which calls SetOwnText to
 * write the window text back while settingOwn_ stops WndProc's MSG_SETTEXT branch from resetting
 * caret and scroll. Keys are tried by keyHook first, then by KeyDown; printable characters come
 * separately through TypeChar. A multi-line field handles only scrolling, Ctrl+A and copy by key,
 * and a click there only takes the focus.
 */
#include "platform/ui/Edit.h"

#include <algorithm>

#include "platform/Clipboard.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UiScale.h"
#include "platform/ui/Utf8.h"
#include "platform/window/VirtualKey.h"

Edit::Edit() = default;
Edit::~Edit() = default;

void Edit::OnCreated()
{
    text_ = GetText();
    if (!IsMultiLine()) return;
    // Only multi-line fields get a bar; it must exist before Rewrap, since TextArea subtracts its
    // width.
    bar_ = std::make_unique<ScrollBar>(true);
    const Rect c = GetClientRect();
    // The bar sits inside the frame: 2 px in for STYLE_CLIENTEDGE, 1 px for STYLE_BORDER, else 0.
    const int inset = HasStyle(STYLE_CLIENTEDGE) ? 2 : HasStyle(STYLE_BORDER) ? 1 : 0;
    const int w = ScrollBar::Thickness();
    bar_->Create(this, {c.right - inset - w, inset, c.right - inset, c.bottom - inset}, 0);
    Rewrap();
}

void Edit::SetReadOnly(bool on)
{
    // Only the style bit changes; the repaint matters because a read-only single-line field is
    // painted grey.
    style_ = on ? (style_ | EDIT_READONLY) : (style_ & ~EDIT_READONLY);
    Invalidate();
}

Rect Edit::TextArea() const
{
    Rect r = GetClientRect();
    const int inset = HasStyle(STYLE_CLIENTEDGE) ? 2 : HasStyle(STYLE_BORDER) ? 1 : 0;
    r.DeflateRect(inset, inset);
    if (bar_) r.right -= ScrollBar::Thickness();
    // Always UiScaled(2) padding left and right; the 1 px vertical padding is for multi-line
    // fields only.
    r.DeflateRect(UiScaled(2), IsMultiLine() ? UiScaled(1) : 0);
    return r;
}

void Edit::SetOwnText(const std::string& t)
{
    text_ = t;
    // Without this flag MSG_SETTEXT would move the caret to 0 and reset scrolling, undoing the
    // caret ReplaceSel just placed.
    settingOwn_ = true;
    SetText(t);
    settingOwn_ = false;
    if (IsMultiLine()) Rewrap();
    Invalidate();
    Notify(EDIT_CHANGE);
}

void Edit::SetSel(int start, int end)
{
    const size_t n = text_.size();
    // -1 (or anything past the end) stands for the end; a start of -1 clears the selection.
    if (start < 0) {
        anchor_ = caret_ = n;
    } else {
        anchor_ = std::min<size_t>(static_cast<size_t>(start), n);
        caret_ = end < 0 ? n : std::min<size_t>(static_cast<size_t>(end), n);
    }
    // Set only for a non-empty multi-line text selected from 0 to its end.
    allSelected_ = IsMultiLine() && anchor_ == 0 && caret_ == n && n > 0;
    ScrollCaretIntoView();
    Invalidate();
}

void Edit::GetSel(int& start, int& end) const
{
    start = static_cast<int>(std::min(anchor_, caret_));
    end = static_cast<int>(std::max(anchor_, caret_));
}

std::string Edit::SelectedText() const
{
    // The anchor may lie after the caret, so min and max order the range.
    const size_t a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    return text_.substr(a, b - a);
}

void Edit::ReplaceSel(const std::string& ins)
{
    const size_t a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    std::string t = text_.substr(0, a) + ins + text_.substr(b);
    // Refused only when the single-line field cannot scroll, the result is wider than the area and
    // it grew; deleting or replacing with no more bytes always goes through.
    if (!IsMultiLine() && !HasStyle(EDIT_AUTOHSCROLL) && Font()->TextWidth(t) > TextArea().Width() &&
        t.size() > text_.size())
        return;  // no room and no scrolling: the field refuses the text
    // Placed after the inserted bytes before SetOwnText, which keeps it.
    caret_ = anchor_ = a + ins.size();
    SetOwnText(t);
    ScrollCaretIntoView();
}

void Edit::Copy() const
{
    const std::string s = SelectedText();
    if (s.empty()) return;
    ClipContent c;
    c.text = s;
    Clipboard().Set(std::move(c));
}

void Edit::Cut()
{
    if (IsReadOnly() || anchor_ == caret_) return;
    Copy();
    // An empty insertion deletes the selection.
    ReplaceSel({});
}

void Edit::Paste()
{
    if (IsReadOnly()) return;
    std::optional<std::string> t = Clipboard().Text();
    if (!t) return;
    // One line: the pasted text stops at its first line break.
    std::string s = *t;
    // "ab\r\ncd" becomes "ab".
    const size_t br = s.find_first_of("\r\n");
    if (br != std::string::npos) s.resize(br);
    ReplaceSel(s);
}

// The selection covers all of a single-line field; a multi-line one keeps its selection.
void Edit::OnTabFocus()
{
    SetFocus();
    // A one-line field is usually retyped whole; a long read-only text is read, not replaced.
    if (!IsMultiLine()) SetSel(0, -1);
}

bool Edit::WantsKey(unsigned vkey) const
{
    (void)vkey;
    return false;  // Tab, Enter and Escape stay the dialog's
}

void Edit::MoveCaret(size_t to, bool extend)
{
    // Without extend the selection collapses onto the caret.
    caret_ = std::min(to, text_.size());
    if (!extend) anchor_ = caret_;
    allSelected_ = false;
    ScrollCaretIntoView();
    Invalidate();
}

int Edit::HitOffset(int x) const
{
    // Text that needs line layout is hit-tested through HitSeen; otherwise glyph advances are
    // summed from the scrolled left edge.
    if (UiFont::NeedsLine(text_)) return HitSeen(x);
    const auto f = Font();
    int pen = TextArea().left - scrollX_;
    for (size_t i = 0; i < text_.size();) {
        const size_t start = i;
        const int adv = f->Glyph(NextCodePoint(text_, i)).advance;
        // A click in a glyph's left half lands before it: with pen 10 and advance 8, x 13 gives
        // this start, x 14 goes on.
        if (x < pen + adv / 2) return static_cast<int>(start);
        pen += adv;
    }
    return static_cast<int>(text_.size());
}

void Edit::ScrollCaretIntoView()
{
    if (IsMultiLine() || !IsWindow()) return;
    const auto f = Font();
    const int w = TextArea().Width();
    const int cx = CaretX(caret_);
    // The margin is the smaller of a third of the width and four average characters: w 120,
    // average 6 gives 24, so a caret at 200 moves scrollX_ from 0 to 200 - 120 + 1 + 24 = 105.
    if (cx - scrollX_ > w - 1) scrollX_ = cx - w + 1 + std::min(w / 3, f->AverageCharWidth() * 4);
    if (cx < scrollX_) scrollX_ = std::max(0, cx - std::min(w / 3, f->AverageCharWidth() * 4));
    // Never leave blank space on the right while the text would fill it.
    const int tw = f->TextWidth(text_);
    // Clamped to 0..(text width - w + 1), so 0 when the text fits.
    scrollX_ = std::max(0, std::min(scrollX_, std::max(0, tw - w + 1)));
}

bool Edit::KeyDown(unsigned vkey, unsigned mods)
{
    const bool shift = mods & MF_SHIFT, ctrl = mods & MF_CONTROL;
    if (IsMultiLine()) {
        // A page is one line less than the visible lines, at least 1.
        const int page = std::max(1, VisibleLines() - 1);
        switch (vkey) {
        case VKEY_UP: ScrollToLine(top_ - 1); return true;
        case VKEY_DOWN: ScrollToLine(top_ + 1); return true;
        case VKEY_PAGEUP: ScrollToLine(top_ - page); return true;
        case VKEY_PAGEDOWN: ScrollToLine(top_ + page); return true;
        // Home and End without Ctrl are swallowed.
        case VKEY_HOME: if (ctrl) ScrollToLine(0); return true;
        case VKEY_END: if (ctrl) ScrollToLine(static_cast<int>(lines_.size())); return true;
        default: break;
        }
    }
    if (ctrl && (vkey == 'A')) {
        SetSel(0, -1);
        return true;
    }
    if ((ctrl && vkey == 'C') || (ctrl && vkey == VKEY_INSERT)) {
        Copy();
        return true;
    }
    // Caret moves, cut, paste and deletion by key apply to single-line fields only.
    if (IsMultiLine()) return false;
    // Only a plain Left or Right with a selection skips this, to collapse the selection below.
    if ((vkey == VKEY_LEFT || vkey == VKEY_RIGHT || vkey == VKEY_HOME || vkey == VKEY_END) &&
        UiFont::NeedsLine(text_) && (shift || anchor_ == caret_ || vkey == VKEY_HOME || vkey == VKEY_END)) {
        MoveCaret(SeenOffset(vkey), shift);
        return true;
    }
    switch (vkey) {
    // Without Shift, Left and Right first collapse a selection to its start or end.
    case VKEY_LEFT: MoveCaret(anchor_ != caret_ && !shift ? std::min(anchor_, caret_) : PrevBoundary(text_, caret_), shift); return true;
    case VKEY_RIGHT: MoveCaret(anchor_ != caret_ && !shift ? std::max(anchor_, caret_) : NextBoundary(text_, caret_), shift); return true;
    case VKEY_HOME: MoveCaret(0, shift); return true;
    case VKEY_END: MoveCaret(text_.size(), shift); return true;
    default: break;
    }
    // Read-only is checked inside Cut and Paste, so these run before the check below.
    if ((ctrl && vkey == 'X') || (shift && vkey == VKEY_DELETE)) {
        Cut();
        return true;
    }
    if ((ctrl && vkey == 'V') || (shift && vkey == VKEY_INSERT)) {
        Paste();
        return true;
    }
    if (IsReadOnly()) return false;
    if (vkey == VKEY_DELETE) {
        // With no selection, Delete first selects the next character boundary, Backspace the
        // previous one.
        if (anchor_ == caret_) anchor_ = NextBoundary(text_, caret_);
        ReplaceSel({});
        return true;
    }
    if (vkey == VKEY_BACK) {
        if (anchor_ == caret_) anchor_ = PrevBoundary(text_, caret_);
        ReplaceSel({});
        return true;
    }
    return false;
}

void Edit::TypeChar(uint32_t cp)
{
    // Control characters and DEL are dropped here.
    if (cp < 0x20 || cp == 0x7f || IsReadOnly()) return;
    std::string s;
    AppendUtf8(s, cp);
    ReplaceSel(s);
}

LResult Edit::WndProc(unsigned msg, WParam w, LParam l)
{
    switch (msg) {
    case MSG_SETTEXT:
        if (!settingOwn_) {
            // An outside SetText resets caret, selection and both scroll positions; a null text
            // becomes empty.
            text_ = l ? reinterpret_cast<const char*>(l) : "";
            caret_ = anchor_ = 0;
            scrollX_ = top_ = 0;
            allSelected_ = false;
            if (IsMultiLine()) Rewrap();
            Invalidate();
            Notify(EDIT_CHANGE);
        }
        return 0;
    case MSG_KEYDOWN:
        // The hook sees the key first and may take it; lParam carries the modifier flags.
        if (keyHook && keyHook(static_cast<unsigned>(w), static_cast<unsigned>(l))) return 0;
        if (KeyDown(static_cast<unsigned>(w), static_cast<unsigned>(l))) return 0;
        break;
    case MSG_CHAR:
        // Characters typed with Ctrl or Alt are not inserted.
        if (!(l & (MF_CONTROL | MF_ALT))) TypeChar(static_cast<uint32_t>(w));
        return 0;
    case MSG_LBUTTONDOWN:
        if (!HasFocus()) SetFocus();
        if (IsMultiLine()) return 0;
        MoveCaret(static_cast<size_t>(HitOffset(ParamX(l))), (w & MF_SHIFT) != 0);
        selecting_ = true;
        SetCapture();
        return 0;
    case MSG_MOUSEMOVE:
        if (selecting_) MoveCaret(static_cast<size_t>(HitOffset(ParamX(l))), true);
        return 0;
    case MSG_LBUTTONUP:
        if (selecting_) {
            selecting_ = false;
            ReleaseCapture();
        }
        return 0;
    case MSG_CAPTURECHANGED:
        // Losing the capture to another window ends a drag selection.
        if (static_cast<WndHandle>(l) != Handle()) selecting_ = false;
        return 0;
    case MSG_MOUSEWHEEL:
        if (IsMultiLine()) {
            // Three lines per wheel step; a positive delta scrolls up.
            ScrollToLine(top_ - 3 * WheelDelta(w) / WHEEL_STEP);
            return 0;
        }
        break;
    case MSG_VSCROLL:
        OnBarScroll(w);
        return 0;
    case MSG_SETFOCUS:
        Notify(EDIT_SETFOCUS);
        break;
    case MSG_KILLFOCUS:
        Notify(EDIT_KILLFOCUS);
        break;
    case MSG_SIZE: {
        // The bar follows the new right edge and the lines are wrapped again for the new width.
        if (bar_ && bar_->IsWindow()) {
            const Rect c = GetClientRect();
            const int inset = HasStyle(STYLE_CLIENTEDGE) ? 2 : HasStyle(STYLE_BORDER) ? 1 : 0;
            bar_->Move({c.right - inset - ScrollBar::Thickness(), inset, c.right - inset, c.bottom - inset});
            Rewrap();
        }
        break;
    }
    default:
        break;
    }
    return Control::WndProc(msg, w, l);
}

void Edit::Paint(Dc& dc)
{
    const Rect all = dc.Bounds();
    // Disabled fields and read-only single-line fields get the button face colour.
    const bool grey = !IsEnabled() || (HasStyle(EDIT_READONLY) && !IsMultiLine());
    dc.FillRect(all, grey ? COLOR_BTNFACE : COLOR_WINDOW);
    DrawFieldFrame(dc, all);
    if (IsMultiLine()) PaintLines(dc, TextArea());
    else PaintSingle(dc, TextArea());
}

void Edit::PaintSingle(Dc& dc, const Rect& area)
{
    const auto f = dc.Font();
    if (!f) return;
    const int y = area.top + (area.Height() - f->Height()) / 2;
    const int x0 = area.left - scrollX_;
    const Rect saved = dc.Clip();
    Rect clip = area;
    clip.right += 1;  // the caret may stand just past the last glyph
    dc.SetClip(clip);
    dc.SetTextColor(TextColorFor(COLOR_WINDOWTEXT));
    dc.TextOut(x0, y, text_);
    const size_t a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    // A selection shows only while focused or disabled.
    if (a != b && (HasFocus() || !IsEnabled()) && UiFont::NeedsLine(text_)) {
        PaintSeenSelection(dc, x0, y, a, b);
    } else if (a != b && (HasFocus() || !IsEnabled())) {
        const int sx = x0 + f->TextWidth(text_.substr(0, a));
        const int ex = sx + f->TextWidth(text_.substr(a, b - a));
        // The highlight is filled, then the selected text drawn again over it in the highlight
        // text colour.
        dc.FillRect({sx, y, ex, y + f->Height()}, COLOR_HIGHLIGHT);
        dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        dc.TextOut(sx, y, text_.substr(a, b - a));
    }
    if (HasFocus()) {
        const int cx = x0 + CaretX(caret_);
        // A 1-pixel caret the height of the font.
        dc.FillRect({cx, y, cx + 1, y + f->Height()}, GetSysColor(COLOR_WINDOWTEXT));
    }
    dc.SetClip(saved);
}
