// The fatal-error report: the report text in a scrolling read-only field, Retry (1) and
// Cancel (2); Escape and the close box mean Cancel. It needs no main window: without a running
// window system it starts one on the display for as long as it is shown.
#pragma once

#include <string>

#include "platform/ui/Dialog.h"

class VeriDlg : public Dialog {
public:
    explicit VeriDlg(Wnd* parent);
    std::string text;  // the report, exchanged with the field
    int Run() { return DoModal(parent_); }

protected:
    void DoDataExchange(DataExchange& dx) override;

private:
    Wnd* parent_;
};

// Shows the report and answers 1 (Retry) or 2 (Cancel); 0 when no display can be reached.
int ShowVeriReport(const std::string& report);
