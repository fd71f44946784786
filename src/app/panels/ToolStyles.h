// The Styles Library panel: the list of style-library entries over the gallery of the
// current entry's samples. The gallery applies a picked style itself; the panel then has the
// main window refresh. With the panel focused, the arrow keys step through the entries and
// Delete removes the current one (never the first).
#pragma once

#include "app/panels/BaseToolWnd.h"
#include "controls/ComboList.h"
#include "controls/StyleLibCtrl.h"

class ToolStyles : public BaseToolWnd {
public:
    int Create(Wnd* parent, const Rect& r);
    // The entry names again, entry 0 current, its samples built again.
    void Refresh();
    // The samples are built again and shown at once (the recent styles may have changed).
    void MarkStale();
    // 1 when the wheel was over the panel or its list.
    int OnMouseWheel(WParam w, LParam l);

    LResult WndProc(unsigned msg, WParam w, LParam l) override;
    bool PreTranslateMsg(Msg& m) override;

    ComboList combo;
    StyleLibCtrl stylelib;
    int wheelsum = 0;

private:
    void FillNames();
    void ShowEntry(int n);
    void RemoveCurrent();
};
