// The field of a combo list: the current string, centred. A press opens a popup menu of
// all strings with the current one marked; a choice (also of the current string) reports
// WMU_SELCHANGE with the field's id to the list.
#pragma once

#include "controls/BaseButton.h"
#include "controls/SMenu.h"

#include <memory>
#include <string>
#include <vector>

class ComboEdit : public BaseButton {
public:
    ComboEdit() = default;
    ~ComboEdit() override;

    void SetCurSel(int n);
    LResult WndProc(unsigned msg, WParam w, LParam l) override;
    void Draw(PaintDc& dc, const Rect& client) override;
    int OnLButtonDown(unsigned flags, int x, int y) override;

    int cur = 0;
    const std::vector<std::string>* sa = nullptr;  // the list's strings
    std::unique_ptr<SMenu> menu;                   // rebuilt on every press
};
