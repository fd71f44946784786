/*
 * Shows the shape-creation dialog at a screen point, pulled back inside the parent's top-level
 * window. OnInitDialog places the window first, then fills the lists and edit boxes with their
 * defaults, then shows or hides the radius row for the preset shape. Changing the shape selection
 * repeats that last step; OK only closes the dialog with ID_OK and reads no values.
 */
#include "app/dialogs/ShapeCreate.h"

#include <algorithm>

#include "platform/ui/ComboBox.h"

namespace {

DlgTemplate ShapeCreateTemplate()
{
    using S = ShapeCreate;
    // Every edit box shares one style: tab stop, border and horizontal auto-scroll.
    const unsigned tab = STYLE_TABSTOP, edit = STYLE_TABSTOP | STYLE_BORDER | EDIT_AUTOHSCROLL;
    DlgTemplate t;
    t.caption = "Create Shape";
    t.cx = 186;
    t.cy = 127;
    t.font = {"MS Shell Dlg", 8};
    t.items = {
        {CtlKind::Static, -1, "Shape", {7, 9, 40, 8}},
        {CtlKind::DropList, S::IDC_SHAPE, "", {52, 7, 127, 70}, tab},
        {CtlKind::Static, -1, "Position", {7, 26, 40, 8}},
        {CtlKind::DropList, S::IDC_POSITION, "", {52, 24, 127, 50}, tab | STYLE_DISABLED},
        {CtlKind::Static, -1, "Action", {7, 43, 40, 8}},
        {CtlKind::DropList, S::IDC_ACTION, "", {52, 41, 127, 50}, tab},
        {CtlKind::Static, S::IDC_RADIUS_LABEL, "Radius", {7, 60, 40, 8}},
        {CtlKind::Edit, S::IDC_RADIUS, "", {52, 58, 40, 12}, edit},
        {CtlKind::Static, -1, "Pos. X", {7, 77, 40, 8}},
        {CtlKind::Edit, S::IDC_POSX, "", {52, 75, 40, 12}, edit},
        {CtlKind::Static, -1, "Pos. Y", {100, 77, 36, 8}},
        {CtlKind::Edit, S::IDC_POSY, "", {139, 75, 40, 12}, edit},
        {CtlKind::Static, -1, "Width", {7, 94, 40, 8}},
        {CtlKind::Edit, S::IDC_WIDTH, "", {52, 92, 40, 12}, edit},
        {CtlKind::Static, -1, "Height", {100, 94, 36, 8}},
        {CtlKind::Edit, S::IDC_HEIGHT, "", {139, 92, 40, 12}, edit},
        {CtlKind::PushButton, ID_OK, "Create", {75, 109, 50, 14}, tab | BUTTON_DEFAULT},
        {CtlKind::PushButton, ID_CANCEL, "Cancel", {129, 109, 50, 14}, tab},
    };
    return t;
}

// Appends the rows in order and selects row sel; a missing list is skipped.
void Fill(ComboBox* box, std::initializer_list<const char*> rows, int sel)
{
    if (!box) return;
    for (const char* r : rows) box->AddString(r);
    box->SetCurSel(sel);
}

}  // namespace

ShapeCreate::ShapeCreate(Wnd* parent, Point at, bool fromLibrary, int kind)
    : Dialog(ShapeCreateTemplate()), parent_(parent), at_(at), fromLibrary_(fromLibrary), kind_(kind)
{
}

void ShapeCreate::PlaceInsideParent()
{
    Rect r = GetWindowRect();
    // Moves the window so its top-left corner is exactly at at_, keeping its size.
    r.OffsetRect(at_.x - r.left, at_.y - r.top);
    if (parent_ && parent_->IsWindow()) {
        const Rect p = parent_->GetTopLevel()->GetWindowRect();
        // Shifts left and up only by how far the window overshoots the parent's right and bottom
        // edges: a 300 wide window at x 900 under a parent ending at 1000 moves back 200 to x 700.
        // An overshoot to the left or top is not corrected.
        r.OffsetRect(-std::max(0, r.right - p.right), -std::max(0, r.bottom - p.bottom));
    }
    Move(r, false);
}

void ShapeCreate::FillLists()
{
    // Only kinds 0 to 2 preselect their own row.
    const bool known = kind_ >= SHAPE_OVAL && kind_ <= SHAPE_ROUNDRECT;
    Fill(Item<ComboBox>(IDC_SHAPE), {"oval", "rect", "round rect", "from library"},
         fromLibrary_ || !known ? SHAPE_LIBRARY : kind_);
    // The position list is created disabled, so "from center" stays selected.
    Fill(Item<ComboBox>(IDC_POSITION), {"from center", "top-left"}, 0);
    // Row 1, "create new", is the default action.
    Fill(Item<ComboBox>(IDC_ACTION), {"replace", "create new"}, 1);
    SetItemText(IDC_RADIUS, "10");
    SetItemText(IDC_POSX, "0");
    SetItemText(IDC_POSY, "0");
    SetItemText(IDC_WIDTH, "100");
    SetItemText(IDC_HEIGHT, "100");
}

bool ShapeCreate::OnInitDialog()
{
    const bool r = Dialog::OnInitDialog();
    // Placed before filling so the window is in position before the radius row is shown or hidden.
    PlaceInsideParent();
    FillLists();
    // Syncs the radius row with the preset shape before the user changes anything.
    OnShapeChange();
    return r;
}

void ShapeCreate::OnShapeChange()
{
    const ComboBox* shape = Item<ComboBox>(IDC_SHAPE);
    // A missing list or any selection other than row 2 hides the radius row and its label.
    const unsigned how = shape && shape->GetCurSel() == SHAPE_ROUNDRECT ? SHOW_NORMAL : SHOW_HIDE;
    for (int id : {IDC_RADIUS, IDC_RADIUS_LABEL})
        if (Wnd* w = GetItem(id)) w->Show(how);
}

bool ShapeCreate::OnCommand(int id, unsigned code, WndHandle control)
{
    // Only a selection change in the shape list is handled here; all else goes to the base dialog.
    if (id == IDC_SHAPE && code == COMBO_SELCHANGE) {
        OnShapeChange();
        return true;
    }
    return Dialog::OnCommand(id, code, control);
}

// The values are not exchanged: no command turns them into a shape yet.
void ShapeCreate::OnOK() { EndDialog(ID_OK); }
