// The small "Printing..." window shown while the image goes to the printer. Printing runs
// inside one handler without a message loop, so the window is painted at once when made and
// goes when the object does, however printing ends.
#pragma once

#include "platform/ui/Dialog.h"

class PrintingDlg : public Dialog {
public:
    explicit PrintingDlg(Wnd* parent);
    ~PrintingDlg() override;
};
