/*
 * Builds the font-progress window from a fixed template, a label over a bordered read-only edit
 * box, and writes each font name into that box.
 */
#include "app/FontProgress.h"

namespace {

DlgTemplate ProgressTemplate()
{
    DlgTemplate t;
    t.caption = "Please Wait...";
    t.cx = 123;
    t.cy = 41;
    t.font = {"MS Shell Dlg", 8};
    t.items = {
        {CtlKind::Static, -1, "Updating Font:", {7, 7, 109, 8}},
        {CtlKind::Edit, FontProgress::IDC_FONT, "", {7, 19, 109, 14}, STYLE_BORDER | EDIT_READONLY | EDIT_AUTOHSCROLL},
    };
    return t;
}

}  // namespace

FontProgress::FontProgress() : Dialog(ProgressTemplate()) {}

void FontProgress::ShowFont(const std::string& name)
{
    SetItemText(IDC_FONT, name);
    // Before the window exists only the text is stored; there is nothing to repaint yet.
    if (IsWindow()) Redraw();
}
