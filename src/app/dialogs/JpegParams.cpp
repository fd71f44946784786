/*
 * Builds the JPEG options dialog from a fixed template and runs it modally through Ask.
 * OnInitDialog loads the two stored settings into the trackbar and checkbox. Trackbar moves
 * refresh the percentage label through WndProc, and OnOK writes both settings back before closing
 * with ID_OK, which Ask turns into 1.
 */
#include "app/dialogs/JpegParams.h"

#include <string>

#include "platform/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Trackbar.h"
#include "platform/ui/UiMsg.h"

namespace {

// Both keys live under this one section, so OnInitDialog reads back what OnOK wrote.
constexpr const char* kSection = "Jpeg";

}  // namespace

JpegParams::JpegParams() : Dialog(Layout()) {}

DlgTemplate JpegParams::Layout()
{
    DlgTemplate t;
    t.caption = "Jpeg Parameters";
    t.cx = 135;
    t.cy = 79;
    t.font = FontSpec{"MS Shell Dlg", 8};
    t.items = {
        DlgItem{CtlKind::Static, IDC_QUALITY_TEXT, "Jpeg Quality:", {15, 7, 105, 8}},
        DlgItem{CtlKind::Trackbar, IDC_QUALITY, "", {7, 19, 121, 11}, STYLE_TABSTOP | TRACK_NOTICKS},
        DlgItem{CtlKind::CheckBox, IDC_BASELINE, "Baseline Optimized", {15, 35, 78, 10}, STYLE_TABSTOP},
        DlgItem{CtlKind::Static, -1, "", {7, 51, 121, 1}, STATIC_ETCHEDLINE},
        DlgItem{CtlKind::PushButton, ID_OK, "OK", {26, 58, 50, 14}, STYLE_TABSTOP | BUTTON_DEFAULT},
        DlgItem{CtlKind::PushButton, ID_CANCEL, "Cancel", {78, 58, 50, 14}, STYLE_TABSTOP},
    };
    return t;
}

int JpegParams::Ask(Wnd* owner)
{
    JpegParams dlg;
    return dlg.DoModal(owner) == ID_OK ? 1 : 0;
}

bool JpegParams::OnInitDialog()
{
    const bool r = Dialog::OnInitDialog();
    track_ = Item<Trackbar>(IDC_QUALITY);
    if (Button* box = Item<Button>(IDC_BASELINE))
        box->SetCheck(Settings::GetInt(kSection, "def_basel", kDefBaseline) != 0);
    if (track_) {
        // The range is set first so that SetPos clamps against 10..100: a stored 150 shows as 100,
        // and OK then stores 100.
        track_->SetRange(10, 100);
        // The trackbar clamps a stored value outside the range, and OK stores it as shown.
        track_->SetPos(Settings::GetInt(kSection, "def_qual", kDefQuality));
    }
    // Shows the starting value; later moves reach the label through WndProc.
    UpdateLabel();
    return r;
}

void JpegParams::UpdateLabel()
{
    if (track_) SetItemText(IDC_QUALITY_TEXT, "Jpeg Quality: " + std::to_string(track_->GetPos()) + "%");
}

LResult JpegParams::WndProc(unsigned msg, WParam w, LParam l)
{
    // Every horizontal scroll is taken as the trackbar's, the only scrolling control in the
    // layout.
    if (msg == MSG_HSCROLL) {
        UpdateLabel();
        return 0;
    }
    return Dialog::WndProc(msg, w, l);
}

void JpegParams::OnOK()
{
    if (track_) Settings::WriteInt(kSection, "def_qual", track_->GetPos());
    const Button* box = Item<Button>(IDC_BASELINE);
    // A missing checkbox stores 0, while a missing trackbar leaves the stored quality as it was.
    Settings::WriteInt(kSection, "def_basel", box && box->GetCheck() ? 1 : 0);
    EndDialog(ID_OK);
}
