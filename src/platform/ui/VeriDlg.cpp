/*
 * Builds the fatal-error dialog's template in code, binds its field to the text member through
 * data exchange and runs it modally over the active window. ShowVeriReport starts a window system
 * of its own when none runs, held by own only until the function returns.
 */
#include "platform/ui/VeriDlg.h"

#include <memory>

#include "platform/ui/DataExchange.h"
#include "platform/window/WindowSystem.h"

namespace {

DlgTemplate VeriTemplate()
{
    DlgTemplate t;
    t.caption = "Fatal Error";
    t.cx = 236;
    t.cy = 172;
    t.font = FontSpec{};
    t.font.face = "MS Sans Serif";
    t.font.pointSize = 8;
    DlgItem edit;
    edit.kind = CtlKind::Edit;
    edit.id = 1000;
    edit.rect = {7, 7, 222, 133};
    edit.style = STYLE_TABSTOP | STYLE_BORDER | STYLE_VSCROLL | EDIT_MULTILINE;
    DlgItem retry;
    retry.kind = CtlKind::PushButton;
    retry.id = 1;
    retry.text = "Retry";
    retry.rect = {126, 151, 49, 14};
    retry.style = STYLE_TABSTOP;
    DlgItem cancel = retry;
    cancel.id = 2;
    cancel.text = "Cancel";
    cancel.rect = {180, 151, 49, 14};
    t.items = {edit, retry, cancel};
    return t;
}

}  // namespace

VeriDlg::VeriDlg(Wnd* parent) : Dialog(VeriTemplate()), parent_(parent) {}

void VeriDlg::DoDataExchange(DataExchange& dx) { dx.Text(1000, text); }

int ShowVeriReport(const std::string& report)
{
    // Before (or without) the program's own window system, one lives just for the report.
    std::unique_ptr<WindowSystem> own;
    if (!WindowSystem::Get()) {
        std::string error;
        own = WindowSystem::StartOnDisplay(error);
        if (!own) return 0;
    }
    VeriDlg dlg(Wnd::GetActive());
    dlg.text = report;
    const int r = dlg.Run();
    // Any result but 1, Cancel, Escape or the close box, is reported as 2.
    return r == 1 ? 1 : 2;
}
