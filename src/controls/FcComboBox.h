// A drop-down list row: a label and an unsorted list of fixed texts. Its value is the index
// of the selection, or in text mode the address of the chosen text (a std::string the row
// holds), matched without regard to case when set.
#pragma once

#include <string>
#include <vector>

#include "controls/FcCtrl.h"
#include "platform/ui/ComboBox.h"

class FcComboBox : public FcCtrl {
public:
    static constexpr int kListHeight = 300;  // pixels of the opened list
    using Items = std::vector<std::string>;

    // items: the entries in order; textmode: the value is the chosen text.
    FcComboBox(std::string label, Items items, int textmode = 0);

    int Create(VeForm* form, std::shared_ptr<const UiFont> font, Rect r1, int szx, int& cid) override;
    int OnNotify(int id, unsigned code) override;
    void SetValue(intptr_t value) override;
    intptr_t GetValue() override;
    void Enable(int on) override;
    void Layout(int width) override;

    ComboBox combo;
    int id = 0;

private:
    std::string text;
    std::vector<std::string> plist;
    int textmode;
    std::string chosen;
};
