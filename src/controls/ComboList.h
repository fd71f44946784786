// The category chooser of the library panels: the current string between a left and a right
// arrow. The arrows step through the strings with wrap-around (repeating while held); a
// press on the field opens a menu of all of them. Every change is reported to the parent as
// WMU_SELCHANGE (0, 0); the parent then reads cur. The owner fills strings before showing it.
#pragma once

#include "controls/ArrBtn.h"
#include "controls/ComboEdit.h"
#include "platform/window/Wnd.h"

#include <string>
#include <vector>

class ComboList : public Wnd {
public:
    ~ComboList() override;

    // The list takes the id IDC_COMBO_LIST1 whatever id is passed; param goes to the field.
    int Create(Wnd* parent, const Rect& r, int id, int param = 0);
    // Sets the current string without reporting it.
    int SetCurSel(int n);
    void SelectNext();
    void SelectPrev();
    LResult WndProc(unsigned msg, WParam w, LParam l) override;

    int cur = 0;
    std::vector<std::string> strings;
    ArrBtn btn1, btn2;
    ComboEdit edit;
    int created = 0;

private:
    void Layout(int w, int h);
    void Step(int by);
    void Changed();
};
