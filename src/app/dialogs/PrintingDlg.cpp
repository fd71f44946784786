/*
 * Builds a one-line template for the notice; the constructor creates the window without a modal
 * loop and paints it at once only if creation succeeded, and the destructor destroys it.
 */
#include "app/dialogs/PrintingDlg.h"

#include "platform/ui/UiMsg.h"

namespace {

DlgTemplate PrintingTemplate()
{
    DlgTemplate t;
    t.caption = "Printing...";
    t.cx = 187;
    t.cy = 53;
    t.font = {"MS Shell Dlg", 8};
    t.items = {
        {CtlKind::Static, -1, "Sending Image to Printer. Please Wait...", {23, 22, 146, 8}, STATIC_CENTER},
    };
    return t;
}

}  // namespace

PrintingDlg::PrintingDlg(Wnd* parent) : Dialog(PrintingTemplate())
{
    if (Create(parent)) UpdateNow();
}

PrintingDlg::~PrintingDlg() { Destroy(); }
