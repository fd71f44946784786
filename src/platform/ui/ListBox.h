// A list of text items with pointer-sized data: optionally sorted (ignoring case), one
// selection, a vertical scroll bar when the items do not fit. With LIST_NOTIFY it tells its
// parent LIST_SELCHANGE whenever the selection changes (by the user or by SetCurSel) and
// LIST_DBLCLK for a double click on an item. Items may hold several fields separated by tabs,
// drawn in columns; a field longer than its column ends in "…". The focused list marks its
// selected item, or its top item while nothing is selected, with a dotted frame. Typing selects
// the next item that begins with what was typed (characters a second apart start afresh).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Control.h"

class ScrollBar;

// A column of a list: where it begins, in pixels from the left edge of the items, and whether
// its field is right-aligned against the next column's beginning (the last one's: the items'
// right edge).
struct ListColumn {
    int left = 0;
    bool alignRight = false;
};

class ListBox : public Control {
public:
    ListBox();
    ~ListBox() override;

    // Each answers the new item's index (sorted lists insert in order).
    int AddString(const std::string& text);
    int InsertString(int index, const std::string& text);  // -1 appends
    void DeleteString(int index);
    void ResetContent();
    int GetCount() const { return static_cast<int>(items_.size()); }
    std::string GetItemText(int index) const;
    void SetItemData(int index, intptr_t data);
    intptr_t GetItemData(int index) const;
    // The first item after start (-1: from the top) whose whole text equals text ignoring
    // case, wrapping around; -1 when none.
    int FindStringExact(int start, const std::string& text) const;

    // -1 selects nothing; answers false for an index outside the list.
    bool SetCurSel(int index);
    int GetCurSel() const { return sel_; }
    int TopIndex() const { return top_; }
    void SetTopIndex(int index);
    void EnsureVisible(int index);
    int ItemHeight() const;
    int VisibleCount() const;
    // The item under a client point, -1 when none.
    int ItemAt(Point client) const;
    // The fields of each item's text (separated by tabs) go into these columns; none: the
    // whole text in one.
    void SetColumns(std::vector<ListColumn> columns);
    // Where column i's field is drawn in a row (client pixels), so that headings can stand
    // over it.
    Rect ColumnCell(size_t i, const Rect& row) const;

    // Called with the item a left button is released over (a drop-down list picks it).
    std::function<void(int index)> onPick;
    // Selection changes by the user also reach this (with or without LIST_NOTIFY).
    std::function<void(int index)> onSelChange;

    bool WantsKey(unsigned vkey) const override;
    LResult WndProc(unsigned msg, WParam w, LParam l) override;

protected:
    void Paint(Dc& dc) override;
    void OnCreated() override;
    unsigned ClassStyle() const override { return CLASS_DBLCLKS; }

private:
    struct Entry {
        std::string text;
        intptr_t data = 0;
    };
    Rect ListArea() const;
    void UpdateBar();
    void UserSelect(int index);
    bool KeyDown(unsigned vkey);
    void TypeAhead(uint32_t ch);
    void PaintItem(Dc& dc, const std::string& text, const Rect& row);

    std::vector<Entry> items_;
    std::vector<ListColumn> columns_;
    int sel_ = -1, top_ = 0;
    bool dragging_ = false;
    std::string typed_;       // what type-ahead has gathered
    uint64_t lastTyped_ = 0;  // when, on the window system's clock
    std::unique_ptr<ScrollBar> bar_;
};
