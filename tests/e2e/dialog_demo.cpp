// Dialogs on a real display for the end-to-end test. Modes:
//   dialog_demo sample         a dialog with every control kind; reports "ready", the
//                              points the script checks ("at <name> <x> <y>"), "edit <text>",
//                              "check <0|1>" and, when OK ends it, "ok <edit text> <check>"
//   dialog_demo veri           a traced call fails before any main window exists; the
//                              fatal-error report shows, and Cancel ends the program (status 1)
//   dialog_demo file <folder>  a save dialog over folder; reports "chosen <path>" or "cancelled"
#include <cstdio>
#include <string>

#include "imaging/Veri.h"
#include "imaging/VeriDialog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Trackbar.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UpDown.h"
#include "platform/window/WindowSystem.h"

namespace {

// Flushes after each line so the script reading the pipe gets every report as soon as it happens,
// not when the buffer fills.
void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The ids 201 to 211 are the ones OnInitDialog, OnCommand, OnOK and main look up, so a changed id
// here needs the same change there; the statics use -1 because nothing looks them up.
DlgTemplate SampleTemplate()
{
    DlgTemplate t;
    t.caption = "Quillane dialog test";
    t.cx = 250;
    t.cy = 170;
    const unsigned tab = STYLE_TABSTOP;
    t.items = {
        DlgItem{CtlKind::Static, -1, "Name:", {7, 7, 30, 12}, STATIC_VCENTER},
        DlgItem{CtlKind::Edit, 201, "", {40, 7, 90, 12}, tab | STYLE_CLIENTEDGE | EDIT_AUTOHSCROLL},
        DlgItem{CtlKind::CheckBox, 202, "Baseline", {140, 8, 60, 10}, tab},
        DlgItem{CtlKind::GroupBox, -1, "Values", {7, 24, 123, 60}},
        DlgItem{CtlKind::Trackbar, 203, "", {12, 36, 113, 16}, tab},
        DlgItem{CtlKind::Edit, 204, "", {12, 58, 40, 12}, tab | STYLE_CLIENTEDGE},
        DlgItem{CtlKind::UpDown, 205, "", {0, 0, 10, 12}, UPDOWN_ARROWKEYS | UPDOWN_SETBUDDYINT | UPDOWN_ALIGNRIGHT | UPDOWN_AUTOBUDDY},
        DlgItem{CtlKind::Progress, 206, "", {60, 58, 65, 12}},
        DlgItem{CtlKind::DropList, 207, "", {140, 24, 100, 60}, tab},
        DlgItem{CtlKind::ComboEdit, 208, "", {140, 42, 100, 60}, tab},
        DlgItem{CtlKind::ListBox, 209, "", {140, 60, 100, 40}, tab | STYLE_CLIENTEDGE | LIST_NOTIFY | LIST_SORT},
        DlgItem{CtlKind::Edit, 210, "A read-only report that wraps over more than one line and scrolls.", {7, 90, 123, 40},
           STYLE_BORDER | EDIT_MULTILINE | STYLE_VSCROLL},
        DlgItem{CtlKind::OwnerDraw, 211, "", {140, 106, 40, 24}, tab},
        DlgItem{CtlKind::Static, -1, "", {7, 136, 236, 1}, STATIC_ETCHEDLINE},
        DlgItem{CtlKind::PushButton, ID_OK, "OK", {136, 148, 50, 14}, tab | BUTTON_DEFAULT},
        DlgItem{CtlKind::PushButton, ID_CANCEL, "Cancel", {192, 148, 50, 14}, tab},
    };
    return t;
}

// Fills the controls with known starting values, reports changes to the edit and the check box,
// and paints the owner-drawn item 211 itself.
class SampleDlg : public Dialog {
public:
    SampleDlg() : Dialog(SampleTemplate()) {}

protected:
    // The base OnInitDialog is called last, after every control has its values. The list box has
    // LIST_SORT, so index 0 is "Arial" of Arial, Courier, Verdana. The drop list has no sort
    // style, so index 1 stays "Stroke".
    bool OnInitDialog() override
    {
        Item<Trackbar>(203)->SetRange(10, 100);
        Item<Trackbar>(203)->SetPos(60);
        Item<UpDown>(205)->SetRange(0, 999);
        Item<UpDown>(205)->SetPos(42);
        Item<ProgressBar>(206)->SetPos(70);
        for (const char* s : {"Shape Fill", "Stroke", "Gloss"}) Item<ComboBox>(207)->AddString(s);
        Item<ComboBox>(207)->SetCurSel(1);
        for (const char* s : {"Arial", "Verdana", "Courier"}) {
            Item<ComboBox>(208)->AddString(s);
            Item<ListBox>(209)->AddString(s);
        }
        Item<ListBox>(209)->SetCurSel(0);
        return Dialog::OnInitDialog();
    }
    // Only reports. The base call still runs for every id, so OK and Cancel keep their usual
    // handling.
    bool OnCommand(int id, unsigned code, WndHandle control) override
    {
        if (id == 201 && code == EDIT_CHANGE) Say("edit " + GetItemText(201));
        if (id == 202 && code == BUTTON_CLICKED) Say("check " + std::to_string(Item<Button>(202)->GetCheck()));
        return Dialog::OnCommand(id, code, control);
    }
    // Reads the edit text and the check state before the base OnOK, which ends the dialog.
    void OnOK() override
    {
        Say("ok " + GetItemText(201) + " " + std::to_string(Item<Button>(202)->GetCheck()));
        Dialog::OnOK();
    }
    // Only item 211 in the template is owner-drawn, so MSG_DRAWITEM here paints it. The focus
    // rectangle is inset 2 pixels so it stays clear of the frame. Returning 1 marks the item as
    // drawn.
    LResult WndProc(unsigned msg, WParam w, LParam l) override
    {
        if (msg == MSG_DRAWITEM) {
            auto* it = reinterpret_cast<DrawItem*>(l);
            it->dc->HatchRect(it->item, 0xff808080, 0xffe6e6e6);
            it->dc->FrameRect(it->item, GetSysColor(COLOR_BTNSHADOW));
            if (it->state & ITEM_FOCUS) {
                Rect f = it->item;
                f.DeflateRect(2, 2);
                it->dc->DrawFocusRect(f, 0xff000000);
            }
            return 1;
        }
        return Dialog::WndProc(msg, w, l);
    }
};

// Adds the offset to the control's placement. For example, "face" is 3 pixels left of the check
// box's left edge, at its top.
void SayPoint(const char* name, Dialog& d, int id, int dx, int dy)
{
    const Rect r = d.GetItem(id)->GetPlacement();
    Say(std::string("at ") + name + " " + std::to_string(r.left + dx) + " " + std::to_string(r.top + dy));
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "sample";
    // Runs before any window system is started. VERI fails because the pointer is null. "retried"
    // is printed only if the report lets the program go on past the failed check.
    if (mode == "veri") {
        // No window system and no main window yet: the report brings its own.
        UseVeriDialog();
        int* missing = nullptr;
        VERI(missing != nullptr);
        Say("retried");
        return 0;
    }
    std::string error;
    std::unique_ptr<WindowSystem> ws = WindowSystem::StartOnDisplay(error);
    if (!ws) {
        std::fprintf(stderr, "dialog_demo: %s\n", error.c_str());
        return 2;
    }
    // "ready" comes before RunFileDialog because that call blocks until the dialog is answered.
    if (mode == "file") {
        FileDialogRequest r;
        r.save = true;
        r.title = "Save Project As";
        r.filter = "Quillane Project (*.ql4)|*.ql4||";
        r.defaultExt = "ql4";
        r.initialDir = argc > 2 ? argv[2] : ".";
        r.flags = FILE_OVERWRITEPROMPT | FILE_HIDEREADONLY | FILE_NOCHANGEDIR;
        FileDialogResult res;
        Say("ready");
        Say(RunFileDialog(r, res) ? "chosen " + res.path : "cancelled");
        return 0;
    }
    SampleDlg dlg;
    // Created with no owner window; a failure gives status 2, the same as a display that can't be
    // reached.
    if (!dlg.Create(nullptr)) return 2;
    // All the points are reported before "ready", so the script has them before it starts sending
    // input.
    SayPoint("face", dlg, 202, -3, 0);
    SayPoint("edit", dlg, 201, 3, 3);
    SayPoint("progress", dlg, 206, 4, 5);
    SayPoint("okframe", dlg, ID_OK, 0, 5);
    Say("ready");
    const WndHandle h = dlg.Handle();
    // The loop ends when this window is destroyed. "closed" is therefore printed after OK or
    // Cancel has been handled.
    ws->SetMainWindow(h);  // OK or Cancel destroys it, which ends the loop
    ws->RunMessageLoop();
    Say("closed");
    return 0;
}
