/*
 * Builds the wait window's layout in code, a label over a progress bar running from 0 to 100, and
 * lets the export set and read the bar; with no bar found, SetPos does nothing and Pos reads 0.
 */
#include "app/dialogs/ExportProgress.h"

#include "platform/ui/ProgressBar.h"

DlgTemplate ExportProgress::Layout(const std::string& text)
{
    DlgTemplate t;
    t.caption = "Please Wait...";
    t.cx = 171;
    t.cy = 50;
    t.font = {"MS Shell Dlg", 8};
    t.items = {
        {CtlKind::Static, -1, text, {7, 7, 157, 8}},
        {CtlKind::Progress, IDC_PROGRESS, "", {7, 22, 157, 14}},
    };
    return t;
}

ExportProgress::ExportProgress(const std::string& text) : Dialog(Layout(text)) {}

bool ExportProgress::OnInitDialog()
{
    if (ProgressBar* bar = Item<ProgressBar>(IDC_PROGRESS)) {
        // The range is percent, so the export's percentage goes straight to the bar with no
        // scaling.
        bar->SetRange(0, 100);
        bar->SetPos(0);
    }
    return false;
}

void ExportProgress::SetPos(int percent)
{
    if (ProgressBar* bar = Item<ProgressBar>(IDC_PROGRESS)) bar->SetPos(percent);
}

int ExportProgress::Pos() const
{
    const ProgressBar* bar = Item<ProgressBar>(IDC_PROGRESS);
    return bar ? bar->GetPos() : 0;
}
