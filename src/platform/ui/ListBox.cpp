/*
 * Keeps the list's items, selection and first visible row itself and paints them, with a child
 * scroll bar that only mirrors the scroll position. Every change to the items or to the top row
 * goes through UpdateBar, which clamps top_ and updates the bar, so callers never clamp it
 * themselves. Selection changes from the mouse, the keys and typing go through UserSelect, which
 * adds the onSelChange callback to what SetCurSel does. Rows are painted from top_ down, each
 * split into tab-separated fields placed by ColumnCell.
 */
#include "platform/ui/ListBox.h"

#include <algorithm>

#include "platform/Str.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/TextWrap.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UiScale.h"
#include "platform/ui/Utf8.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/VirtualKey.h"

ListBox::ListBox() = default;
ListBox::~ListBox() = default;

void ListBox::OnCreated()
{
    // The bar is created hidden along the right edge of the list area; UpdateBar decides whether
    // it shows.
    bar_ = std::make_unique<ScrollBar>(true);
    const Rect a = ListArea();
    bar_->Create(this, {a.right - ScrollBar::Thickness(), a.top, a.right, a.bottom}, 0, {}, STYLE_HIDDEN);
    UpdateBar();
}

Rect ListBox::ListArea() const
{
    Rect r = GetClientRect();
    const int inset = HasStyle(STYLE_CLIENTEDGE) ? 2 : HasStyle(STYLE_BORDER) ? 1 : 0;
    r.DeflateRect(inset, inset);
    return r;
}

int ListBox::ItemHeight() const { return Font()->Height() + UiScaled(2); }

int ListBox::VisibleCount() const { return std::max(1, ListArea().Height() / std::max(1, ItemHeight())); }

void ListBox::UpdateBar()
{
    // Clamps top_ so the last page stays full: with 10 items and 4 visible rows, top_ ends in
    // 0..6. This runs before the bar check, so it holds even before the bar exists.
    top_ = std::clamp(top_, 0, std::max(0, GetCount() - VisibleCount()));
    if (!bar_ || !bar_->IsWindow()) return;
    bar_->SetRange(0, std::max(0, GetCount() - 1));
    bar_->SetPage(VisibleCount());
    bar_->SetPos(top_);
    bar_->Show(GetCount() > VisibleCount() ? SHOW_NOACTIVATE : SHOW_HIDE);
    Invalidate();
}

int ListBox::AddString(const std::string& text)
{
    int at = GetCount();
    if (HasStyle(LIST_SORT))
        at = static_cast<int>(std::upper_bound(items_.begin(), items_.end(), text,
                                               [](const std::string& t, const Entry& e) { return CompareNoCase(t, e.text) < 0; }) -
                              items_.begin());
    return InsertString(at, text);
}

int ListBox::InsertString(int index, const std::string& text)
{
    if (index < 0 || index > GetCount()) index = GetCount();
    items_.insert(items_.begin() + index, Entry{text, 0});
    // Keeps the same item selected when something is inserted at or before it; a sel_ of -1 stays
    // -1.
    if (sel_ >= index) ++sel_;
    UpdateBar();
    return index;
}

void ListBox::DeleteString(int index)
{
    if (index < 0 || index >= GetCount()) return;
    items_.erase(items_.begin() + index);
    // Deleting the selected item clears the selection; deleting an item above it moves sel_ up by
    // one.
    if (sel_ == index) sel_ = -1;
    else if (sel_ > index) --sel_;
    UpdateBar();
}

void ListBox::ResetContent()
{
    items_.clear();
    sel_ = -1;
    top_ = 0;
    UpdateBar();
}

std::string ListBox::GetItemText(int index) const
{
    return index >= 0 && index < GetCount() ? items_[static_cast<size_t>(index)].text : std::string();
}

void ListBox::SetItemData(int index, intptr_t data)
{
    if (index >= 0 && index < GetCount()) items_[static_cast<size_t>(index)].data = data;
}

intptr_t ListBox::GetItemData(int index) const
{
    return index >= 0 && index < GetCount() ? items_[static_cast<size_t>(index)].data : 0;
}

int ListBox::FindStringExact(int start, const std::string& text) const
{
    const int n = GetCount();
    for (int k = 1; k <= n; ++k) {
        // Searches the items after start, wrapping round and ending at start itself: start 2 of 5
        // checks 3, 4, 0, 1, 2. An empty list runs no iteration.
        const int i = ((start < 0 ? -1 : start) + k) % n;
        if (EqualsNoCase(items_[static_cast<size_t>(i)].text, text)) return i;
    }
    return -1;
}

bool ListBox::SetCurSel(int index)
{
    if (index < -1 || index >= GetCount()) return false;
    // Reselecting the current item returns early, so it sends no LIST_SELCHANGE.
    if (index == sel_) return true;
    sel_ = index;
    if (index >= 0) EnsureVisible(index);
    Invalidate();
    if (HasStyle(LIST_NOTIFY)) Notify(LIST_SELCHANGE);
    return true;
}

void ListBox::SetTopIndex(int index)
{
    top_ = index;
    UpdateBar();
}

void ListBox::EnsureVisible(int index)
{
    if (index < top_) SetTopIndex(index);
    else if (index >= top_ + VisibleCount()) SetTopIndex(index - VisibleCount() + 1);
}

int ListBox::ItemAt(Point p) const
{
    const Rect a = ListArea();
    if (!a.PtInRect(p)) return -1;
    const int i = top_ + (p.y - a.top) / std::max(1, ItemHeight());
    return i < GetCount() ? i : -1;
}

void ListBox::UserSelect(int index)
{
    if (index < 0 || index >= GetCount() || index == sel_) return;
    SetCurSel(index);
    // onSelChange runs after SetCurSel, so it sees the new selection and comes after any
    // LIST_SELCHANGE notification.
    if (onSelChange) onSelChange(index);
}

namespace {

constexpr uint64_t kTypeAheadMs = 1000;

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

} // namespace

// A first character looks from the item after the selected one, so that pressing it again
// steps through the items that begin with it; a longer prefix keeps the selected item while
// it still matches.
void ListBox::TypeAhead(uint32_t ch)
{
    // Without a window system now stays 0, so the prefix is never reset by time and each character
    // extends it.
    const uint64_t now = WindowSystem::Get() ? WindowSystem::Get()->Now() : 0;
    if (now - lastTyped_ > kTypeAheadMs) typed_.clear();
    lastTyped_ = now;
    const bool fresh = typed_.empty();
    AppendUtf8(typed_, ch);
    const int n = GetCount();
    // With "Apple", "Avocado", "Banana" and Apple selected, a fresh "a" starts at Avocado and
    // selects it; a "v" typed within the second makes "av", which starts at Avocado and keeps it.
    // With nothing selected the search starts at the top.
    const int start = sel_ < 0 ? 0 : fresh ? sel_ + 1 : sel_;
    for (int k = 0; k < n; ++k) {
        const int i = (start + k) % n;
        const std::string& text = items_[static_cast<size_t>(i)].text;
        // Only the first tab-separated field is compared, so the later columns play no part.
        if (!StartsWithNoCase(text.substr(0, text.find('\t')), typed_)) continue;
        UserSelect(i);
        EnsureVisible(i);
        return;
    }
}

bool ListBox::WantsKey(unsigned vkey) const { (void)vkey; return false; }

bool ListBox::KeyDown(unsigned vkey)
{
    if (GetCount() == 0) return false;
    // A page step is one row less than the rows that fit, so one row stays in view across the
    // move.
    const int page = std::max(1, VisibleCount() - 1);
    // With nothing selected, Up and Down both land on the first item.
    const int cur = sel_ < 0 ? -1 : sel_;
    switch (vkey) {
    case VKEY_UP: UserSelect(std::max(0, cur - 1)); return true;
    case VKEY_DOWN: UserSelect(std::min(GetCount() - 1, cur + 1)); return true;
    case VKEY_PAGEUP: UserSelect(std::max(0, cur - page)); return true;
    case VKEY_PAGEDOWN: UserSelect(std::min(GetCount() - 1, cur + page)); return true;
    case VKEY_HOME: UserSelect(0); return true;
    case VKEY_END: UserSelect(GetCount() - 1); return true;
    default: return false;
    }
}

LResult ListBox::WndProc(unsigned msg, WParam w, LParam l)
{
    switch (msg) {
    case MSG_LBUTTONDOWN:
        if (!HasFocus() && IsTabStop()) SetFocus();
        // A click below the items gives -1, which UserSelect ignores; capture is still taken, so
        // dragging back onto the items selects them.
        UserSelect(ItemAt(ParamPoint(l)));
        dragging_ = true;
        SetCapture();
        return 0;
    case MSG_MOUSEMOVE:
        if (dragging_) {
            const int i = ItemAt(ParamPoint(l));
            if (i >= 0) UserSelect(i);
        }
        return 0;
    case MSG_LBUTTONUP:
        if (dragging_) {
            dragging_ = false;
            ReleaseCapture();
            const int i = ItemAt(ParamPoint(l));
            // onPick fires only when the button is released over an item, after the drag has
            // ended.
            if (i >= 0 && onPick) onPick(i);
        }
        return 0;
    case MSG_LBUTTONDBLCLK:
        if (ItemAt(ParamPoint(l)) >= 0 && HasStyle(LIST_NOTIFY)) Notify(LIST_DBLCLK);
        return 0;
    case MSG_CAPTURECHANGED:
        // l names the window taking capture; losing capture to any other window ends the drag
        // without an onPick.
        if (static_cast<WndHandle>(l) != Handle()) dragging_ = false;
        return 0;
    case MSG_MOUSEWHEEL:
        // Three rows per wheel step, towards the top for a positive delta; SetTopIndex clamps the
        // result.
        SetTopIndex(top_ - 3 * WheelDelta(w) / WHEEL_STEP);
        return 0;
    case MSG_VSCROLL:
        switch (ScrollCode(w)) {
        case SCROLL_LINEUP: SetTopIndex(top_ - 1); break;
        case SCROLL_LINEDOWN: SetTopIndex(top_ + 1); break;
        case SCROLL_PAGEUP: SetTopIndex(top_ - VisibleCount()); break;
        case SCROLL_PAGEDOWN: SetTopIndex(top_ + VisibleCount()); break;
        case SCROLL_THUMBTRACK:
        case SCROLL_THUMBPOSITION: SetTopIndex(ScrollPos(w)); break;
        default: break;
        }
        return 0;
    case MSG_CHAR:
        // Control characters, DEL and Ctrl or Alt combinations fall through to Control::WndProc
        // instead of reaching type-ahead.
        if (w >= 0x20 && w != 0x7F && !(l & (MF_CONTROL | MF_ALT))) {
            TypeAhead(static_cast<uint32_t>(w));
            return 0;
        }
        break;
    case MSG_KEYDOWN:
        // keyHook sees each key first and can keep it from the list's own navigation.
        if (keyHook && keyHook(static_cast<unsigned>(w), static_cast<unsigned>(l))) return 0;
        if (KeyDown(static_cast<unsigned>(w))) return 0;
        break;
    case MSG_SIZE:
        if (bar_ && bar_->IsWindow()) {
            const Rect a = ListArea();
            bar_->Move({a.right - ScrollBar::Thickness(), a.top, a.right, a.bottom});
            UpdateBar();
        }
        break;
    default:
        break;
    }
    return Control::WndProc(msg, w, l);
}

void ListBox::SetColumns(std::vector<ListColumn> columns)
{
    columns_ = std::move(columns);
    Invalidate();
}

// A field keeps clear of the column before it by twice the margin it keeps at its end, so that a
// right-aligned field and a left-aligned one after it do not run together.
Rect ListBox::ColumnCell(size_t i, const Rect& row) const
{
    const int pad = UiScaled(2);
    if (i >= columns_.size()) return {row.left + pad, row.top, row.right, row.bottom};
    // With pad 2 and columns at 0 and 100 in a row starting at 0, column 0 spans 2..98, and column
    // 1 starts at 106 and ends 2 short of the row's right edge. An index past the columns gets the
    // whole row.
    const int right = i + 1 < columns_.size() ? row.left + columns_[i + 1].left - pad : row.right - pad;
    return {row.left + columns_[i].left + (i == 0 ? pad : 3 * pad), row.top, right, row.bottom};
}

void ListBox::PaintItem(Dc& dc, const std::string& text, const Rect& row)
{
    if (columns_.empty()) {
        const Rect cell = ColumnCell(0, row);
        dc.DrawText(FitText(*Font(), text, cell.Width()), cell, DT_VCENTER);
        return;
    }
    const Rect saved = dc.Clip();
    size_t from = 0;
    // Fields go to the columns in order; fields beyond the last column are not drawn, and once the
    // text runs out the remaining columns stay empty.
    for (size_t i = 0; i < columns_.size() && from <= text.size(); ++i) {
        const size_t tab = std::min(text.find('\t', from), text.size());
        const Rect cell = ColumnCell(i, row);
        Rect clip;
        // Each cell is clipped to itself within the caller's clip, so a long field cannot spill
        // into the next cell.
        clip.IntersectRect(saved, cell);
        dc.SetClip(clip);
        const std::string field = FitText(*Font(), text.substr(from, tab - from), cell.Width());
        dc.DrawText(field, cell, DT_VCENTER | (columns_[i].alignRight ? DT_RIGHT : DT_LEFT));
        from = tab + 1;
    }
    dc.SetClip(saved);
}

void ListBox::Paint(Dc& dc)
{
    const Rect all = dc.Bounds();
    dc.FillRect(all, COLOR_WINDOW);
    DrawFieldFrame(dc, all);
    Rect a = ListArea();
    if (bar_ && bar_->IsWindow() && bar_->IsVisible()) a.right -= ScrollBar::Thickness();
    const Rect saved = dc.Clip();
    dc.SetClip(a);
    const int h = ItemHeight();
    for (int i = top_, y = a.top; i < GetCount() && y < a.bottom; ++i, y += h) {
        const Rect row{a.left, y, a.right, y + h};
        const bool selected = i == sel_;
        // A selected row in a disabled list is filled with the button-face colour and keeps the
        // normal text colour.
        if (selected) dc.FillRect(row, IsEnabled() ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
        dc.SetTextColor(selected && IsEnabled() ? GetSysColor(COLOR_HIGHLIGHTTEXT) : TextColorFor(COLOR_WINDOWTEXT));
        PaintItem(dc, items_[static_cast<size_t>(i)].text, row);
        if (selected && HasFocus()) dc.DrawFocusRect(row, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    // With nothing selected the focus would not show at all: the top item carries it, and an
    // empty list its whole area.
    if (HasFocus() && (sel_ < 0 || sel_ >= GetCount())) {
        const Rect mark = GetCount() > 0 ? Rect{a.left, a.top, a.right, std::min(a.bottom, a.top + h)} : a;
        dc.DrawFocusRect(mark, GetSysColor(COLOR_WINDOWTEXT));
    }
    dc.SetClip(saved);
}
