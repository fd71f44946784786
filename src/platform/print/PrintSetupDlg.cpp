/*
 * Builds the print-setup dialog from a fixed template and keeps its three drop lists in step with
 * a PrintSetupChoices object, which holds the actual choice. OnInitDialog fills the printer and
 * orientation lists, then the paper list, and warns when the stored paper was not kept. OnCommand
 * passes each selection change to the choices and refills the papers after a printer change. The
 * filling_ flag mutes the lists' own COMBO_SELCHANGE notices while they are filled, since
 * ComboBox::SetCurSel sends one. Run loads the record, shows the dialog and saves the chosen
 * record only on OK.
 */
#include "platform/print/PrintSetupDlg.h"

#include "platform/MessageBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/UiMsg.h"

DlgTemplate PrintSetupDlg::MakeTemplate()
{
    DlgTemplate t;
    t.caption = "Print Setup";
    t.cx = 232;
    t.cy = 114;
    t.font = {"MS Shell Dlg", 8};
    // The drop lists' tall heights (100, 120, 40) are room for their opened lists: ComboBox keeps
    // one line for the control and uses the rest for the list.
    t.items = {
        {CtlKind::GroupBox, -1, "Printer", {7, 7, 218, 32}},
        {CtlKind::Static, -1, "Name:", {14, 21, 44, 8}},
        {CtlKind::DropList, IDC_PRINTER, "", {62, 18, 156, 100}, STYLE_TABSTOP},
        {CtlKind::GroupBox, -1, "Paper", {7, 43, 218, 48}},
        {CtlKind::Static, -1, "Size:", {14, 57, 44, 8}},
        {CtlKind::DropList, IDC_PAPER, "", {62, 54, 156, 120}, STYLE_TABSTOP},
        {CtlKind::Static, -1, "Orientation:", {14, 74, 44, 8}},
        {CtlKind::DropList, IDC_ORIENTATION, "", {62, 71, 156, 40}, STYLE_TABSTOP},
        {CtlKind::PushButton, ID_OK, "OK", {121, 95, 50, 14}, STYLE_TABSTOP | BUTTON_DEFAULT},
        {CtlKind::PushButton, ID_CANCEL, "Cancel", {175, 95, 50, 14}, STYLE_TABSTOP},
    };
    return t;
}

PrintSetupDlg::PrintSetupDlg(const PrintService& service, const PrinterRecord& record)
    : Dialog(MakeTemplate()), choices_(service, record)
{
}

int PrintSetupDlg::Run(Wnd* owner, const PrintService& service)
{
    PrintSetupDlg dlg(service, PrinterRecord::Load());
    const int result = dlg.DoModal(owner);
    // Any result other than ID_OK counts as Cancel, and nothing is written.
    if (result != ID_OK) return ID_CANCEL;
    // A failed save still answers ID_OK: the choice was made, and only the message tells the user
    // it was not kept.
    if (!dlg.Choices().Record().Save()) ShowMessage("The printer settings could not be saved.");
    return ID_OK;
}

bool PrintSetupDlg::OnInitDialog()
{
    const bool focus = Dialog::OnInitDialog();
    filling_ = true;
    ComboBox* printers = Item<ComboBox>(IDC_PRINTER);
    for (const PrintDestination& d : choices_.Destinations()) printers->AddString(d.name);
    printers->SetCurSel(choices_.Destination());
    ComboBox* orientation = Item<ComboBox>(IDC_ORIENTATION);
    orientation->AddString("Portrait");
    orientation->AddString("Landscape");
    orientation->SetCurSel(choices_.Orientation());
    // filling_ is cleared here because FillPapers sets and clears it itself, so that OnCommand can
    // call it too.
    filling_ = false;
    FillPapers();
    if (!choices_.Notice().empty()) {
        MessageRequest m;
        m.text = choices_.Notice();
        m.caption = "Print Setup";
        m.icon = MsgIconWarning;
        m.owner = Handle();
        ShowMessage(m);
    }
    return focus;
}

void PrintSetupDlg::FillPapers()
{
    filling_ = true;
    ComboBox* papers = Item<ComboBox>(IDC_PAPER);
    // ResetContent drops the old destination's papers and leaves no selection; SetCurSel below
    // picks the paper the choices kept, and its notice is muted by filling_.
    papers->ResetContent();
    for (const PaperSize& p : choices_.Papers()) papers->AddString(p.label);
    papers->SetCurSel(choices_.Paper());
    filling_ = false;
}

bool PrintSetupDlg::OnCommand(int id, unsigned code, WndHandle control)
{
    // Commands other than selection changes, and the changes the dialog causes itself while
    // filling, go to the base class unchanged.
    if (code != COMBO_SELCHANGE || filling_) return Dialog::OnCommand(id, code, control);
    const ComboBox* list = Item<ComboBox>(id);
    // A missing control gives -1, the same as no selection.
    const int sel = list ? list->GetCurSel() : -1;
    switch (id) {
    case IDC_PRINTER:
        choices_.SelectDestination(sel);
        FillPapers();  // the new destination's papers
        return true;
    case IDC_PAPER:
        choices_.SelectPaper(sel);
        return true;
    case IDC_ORIENTATION:
        choices_.SelectOrientation(sel);
        return true;
    default:
        return Dialog::OnCommand(id, code, control);
    }
}
