// Edit fields. Single-line: typing, selection (Shift+arrows, Home/End, mouse drag, Ctrl+A),
// cut, copy and paste through the platform clipboard, read-only mode, and horizontal
// scrolling that keeps the caret in view (without EDIT_AUTOHSCROLL, text that would not fit
// is refused). Multi-line (EDIT_MULTILINE) shows its text read-only, wrapped at word
// boundaries, with a vertical scroll bar; it can be selected whole and copied. Every change
// of the text, by the user or by SetText, sends EDIT_CHANGE to the parent at once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Control.h"

class ScrollBar;

class Edit : public Control {
public:
    Edit();
    ~Edit() override;

    bool IsMultiLine() const { return HasStyle(EDIT_MULTILINE); }
    bool IsReadOnly() const { return HasStyle(EDIT_READONLY) || IsMultiLine(); }
    void SetReadOnly(bool on);

    // Selection as byte offsets into the text (UTF-8); start == end is just the caret.
    void SetSel(int start, int end);
    void GetSel(int& start, int& end) const;
    std::string SelectedText() const;
    // Replaces the selection as typing would (also in a read-only field) and notifies.
    void ReplaceSel(const std::string& text);
    void Cut();
    void Copy() const;
    void Paste();

    // Multi-line: the wrapped lines and the first one shown.
    const std::vector<std::string>& Lines() const { return lines_; }
    int TopLine() const { return top_; }
    void ScrollToLine(int line);
    int VisibleLines() const;

    void OnTabFocus() override;
    bool WantsKey(unsigned vkey) const override;
    LResult WndProc(unsigned msg, WParam w, LParam l) override;

protected:
    void Paint(Dc& dc) override;
    void OnCreated() override;

private:
    Rect TextArea() const;
    void SetOwnText(const std::string& t);
    bool KeyDown(unsigned vkey, unsigned mods);
    void TypeChar(uint32_t cp);
    void MoveCaret(size_t to, bool extend);
    int HitOffset(int x) const;
    void ScrollCaretIntoView();
    void PaintSingle(Dc& dc, const Rect& area);
    // A line that reads right to left in part, or is shaped, shows its characters out of
    // typed order: the caret, the arrows, Home, End, clicks and the selection follow it.
    int CaretX(size_t offset) const;
    size_t SeenOffset(unsigned vkey) const;
    int HitSeen(int x) const;
    void PaintSeenSelection(Dc& dc, int x0, int y, size_t a, size_t b);
    // Multi-line layout.
    void Rewrap();
    void UpdateBar();
    void PaintLines(Dc& dc, const Rect& area);
    void OnBarScroll(WParam w);

    std::string text_;
    size_t caret_ = 0, anchor_ = 0;
    int scrollX_ = 0;
    bool selecting_ = false, settingOwn_ = false;
    std::vector<std::string> lines_;
    int top_ = 0;
    bool allSelected_ = false;  // multi-line: the whole text is selected
    std::unique_ptr<ScrollBar> bar_;
};
