// Combo boxes: a drop-down list (CtlKind::DropList) shows the selected item and opens a list
// below itself; an editable combo (CtlKind::ComboEdit) has an edit field beside the arrow.
// The template rectangle's height is the height of the opened list; the closed control is
// one line high. The parent hears COMBO_SELCHANGE whenever the selection changes (by the user
// or by SetCurSel) and, for editable combos, COMBO_EDITCHANGE whenever the field's text does.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/DlgTemplate.h"

class Edit;
class ListBox;
class ComboPopup;

class ComboBox : public Control {
public:
    explicit ComboBox(bool editable = false);
    ~ComboBox() override;

    bool IsEditable() const { return editable_; }
    int AddString(const std::string& text);
    int InsertString(int index, const std::string& text);
    void DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    std::string GetItemText(int index) const;
    void SetItemData(int index, intptr_t data);
    intptr_t GetItemData(int index) const;
    int FindStringExact(int start, const std::string& text) const;
    // -1 clears the selection; answers false for an index outside the list.
    bool SetCurSel(int index);
    int GetCurSel() const { return sel_; }
    // The height of the opened list in pixels.
    void SetDroppedHeight(int px) { droppedHeight_ = px; }
    int DroppedHeight() const { return droppedHeight_; }
    // Opens the list below (or above) the combo, as wide as its longest entry needs when that
    // is wider than the combo, so no entry is cut.
    void ShowDropDown(bool show);
    // The width of the opened list of this height that shows every entry whole.
    int DroppedWidth(int height) const;
    // Where a drop-down list draws the selected entry.
    Rect TextRect() const;
    bool IsDropped() const;
    // Editable combos: the field (nullptr for a drop-down list).
    Edit* GetEdit() const { return edit_.get(); }

    void OnTabFocus() override;
    bool WantsKey(unsigned vkey) const override;
    LResult WndProc(unsigned msg, WParam w, LParam l) override;

protected:
    void Paint(Dc& dc) override;
    void OnCreated() override;

private:
    friend class ComboPopup;
    Rect ArrowRect() const;
    void Choose(int index);  // the user picked an item
    bool KeyDown(unsigned vkey, unsigned mods);
    void SyncText();
    void PressOutside(WndHandle hit);

    bool editable_;
    int sel_ = -1;
    int droppedHeight_ = 0;
    bool syncing_ = false;
    bool eatingPress_ = false;  // a press that closed the list, taken until its release
    std::unique_ptr<ListBox> items_;  // holds the items; shown inside the popup when dropped
    std::unique_ptr<ComboPopup> popup_;
    std::unique_ptr<Edit> edit_;
};
