// The Objects Library panel: a category list over a scrolling gallery of the shape library's
// shapes. A pick goes on to the main window, which adds the shape or replaces the selected
// shapes with it. The chosen category is kept in the settings ("Objs"/"cat").
#pragma once

#include "app/panels/BaseToolWnd.h"
#include "controls/ComboList.h"
#include "controls/ObjLibCtrl.h"
#include "controls/ViewScroll.h"

class ToolObjects : public BaseToolWnd {
public:
    enum : int { IDC_OBJ_LIB_CTRL = 1011, IDC_SCROLL_BAR1 = 1012 };
    static constexpr int kDefaultCategory = 6;

    int Create(Wnd* parent, const Rect& r);
    // Back to the top, with the range the present category and gallery size need.
    void UpdateScroll();
    // The scroll range's lower end for n items in a gallery of w by h: the rows that do not
    // fit, in pixels, as a negative number (0 when all fit).
    static int ScrollMin(int n, int w, int h);
    // 1 when the wheel was over the gallery or its scroll bar.
    int OnMouseWheel(WParam w, LParam l);

    LResult WndProc(unsigned msg, WParam w, LParam l) override;

    ComboList combo;
    ObjLibCtrl libctrl;
    ViewScroll scroll;
};
