/*
 * Answers the printing interface with the desktop's printers, all through one PrintService. A
 * file-scope pointer picks the object Get returns: it starts at a file-scope desktop instance,
 * Install swaps in another and nullptr swaps back. Choose presets the setup dialog with the stored
 * record; OpenJob gives the service a callback that asks for the PDF path.
 */
#include "app/dialogs/PrintDlg2Printers.h"

#include "platform/print/PrintService.h"
#include "platform/print/PrintSetupDlg.h"
#include "platform/ui/FileDialog.h"
#include "platform/window/Wnd.h"

namespace {

// Made on first use: the scheduler is asked only when the user prints.
const PrintService& Service()
{
    static const PrintService service;
    return service;
}

PrintDlg2Printers g_desktop;
PrintDlg2Printers* g_printers = &g_desktop;

}  // namespace

int PrintDlg2Printers::Choose(Wnd* owner, PrinterRecord& chosen)
{
    PrintSetupDlg dlg(Service(), PrinterRecord::Load());
    const int result = dlg.DoModal(owner);
    if (result == -1) return -1;
    // Any other result that is not ID_OK counts as a cancel, and chosen stays untouched.
    if (result != ID_OK) return ID_CANCEL;
    chosen = dlg.Choices().Record();
    // A choice that cannot be stored is still the choice of this session.
    chosen.Save();
    return ID_OK;
}

PageCaps PrintDlg2Printers::Caps(const PrinterRecord& record) { return Service().Caps(record); }

std::unique_ptr<PrintJob> PrintDlg2Printers::OpenJob(const PrinterRecord& record, Wnd* owner)
{
    const uint32_t handle = owner ? owner->Handle() : 0;
    return Service().OpenJob(record, [handle](const std::string&) {
        FileDialogRequest req;
        req.save = true;
        req.title = "Print to File";
        req.filter = "PDF files (*.pdf)|*.pdf||";
        req.defaultExt = "pdf";
        req.flags = FILE_OVERWRITEPROMPT | FILE_HIDEREADONLY | FILE_NOCHANGEDIR;
        req.owner = handle;
        FileDialogResult res;
        // A cancelled file dialog yields an empty path.
        return RunFileDialog(req, res) ? res.path : std::string();
    });
}

void PrintDlg2Printers::Install(PrintDlg2Printers* printers) { g_printers = printers ? printers : &g_desktop; }

PrintDlg2Printers& PrintDlg2Printers::Get() { return *g_printers; }
