/*
 * Lays out the name prompt and binds its edit field to name. The constructor overwrites the
 * layout's default caption with the caller's. OnInitDialog puts the caller's label in place before
 * the base initialisation runs.
 */
#include "controls/GradName.h"

#include "platform/ui/DataExchange.h"

GradName::GradName(Wnd* parent, const std::string& caption, const std::string& label)
    : Dialog(Layout()), parent_(parent), label_(label)
{
    // Template() is the one Layout built; the caption set there is only a default.
    Template().caption = caption;
}

DlgTemplate GradName::Layout()
{
    DlgTemplate t;
    t.caption = "Gradient Preset Name";
    t.cx = 118;
    t.cy = 59;
    t.font = FontSpec{"MS Sans Serif", 8};
    t.items = {
        DlgItem{CtlKind::Static, IDC_GRADNAME_LABEL, "Preset Name:", {7, 7, 104, 8}},
        DlgItem{CtlKind::Edit, IDC_GRADNAME_EDIT, "", {7, 18, 104, 14}, STYLE_TABSTOP | STYLE_BORDER | EDIT_AUTOHSCROLL},
        DlgItem{CtlKind::PushButton, ID_OK, "Save", {7, 38, 50, 14}, STYLE_TABSTOP | BUTTON_DEFAULT},
        DlgItem{CtlKind::PushButton, ID_CANCEL, "Cancel", {62, 38, 50, 14}, STYLE_TABSTOP},
    };
    return t;
}

int GradName::Run() { return DoModal(parent_); }

bool GradName::OnInitDialog()
{
    // The label text is only set once the dialog's controls exist, so it waits for OnInitDialog.
    SetItemText(IDC_GRADNAME_LABEL, label_);
    return Dialog::OnInitDialog();
}

void GradName::DoDataExchange(DataExchange& dx) { dx.Text(IDC_GRADNAME_EDIT, name); }
