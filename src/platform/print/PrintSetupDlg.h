// The print-setup dialog: the destination (a printer or "Print to PDF file"), the paper it
// offers and the orientation. OK keeps the choice in the printer record of the settings file;
// Cancel keeps the record as it was.
#pragma once

#include "platform/print/PrintSetupChoices.h"
#include "platform/ui/Dialog.h"

class PrintSetupDlg : public Dialog {
public:
    enum : int { IDC_PRINTER = 1001, IDC_PAPER = 1002, IDC_ORIENTATION = 1003 };

    PrintSetupDlg(const PrintService& service, const PrinterRecord& record);

    // Runs the dialog over owner from the stored record and stores the choice on OK. Answers
    // ID_OK or ID_CANCEL.
    static int Run(Wnd* owner, const PrintService& service);

    const PrintSetupChoices& Choices() const { return choices_; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, unsigned code, WndHandle control) override;

private:
    static DlgTemplate MakeTemplate();
    void FillPapers();

    PrintSetupChoices choices_;
    bool filling_ = false;  // the lists' own notifications while they are filled
};
