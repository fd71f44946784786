// The shape-creation dialog: the kind of shape, its position and size, and whether it
// replaces the selection or is created new. Nothing in the program opens it yet and it turns
// no values into a shape: it is a component kept ready for that command.
#pragma once

#include "platform/ui/Dialog.h"

class ShapeCreate : public Dialog {
public:
    enum : int {
        IDC_SHAPE = 1320,
        IDC_POSITION = 1329,
        IDC_ACTION = 1330,
        IDC_RADIUS = 1349,
        IDC_RADIUS_LABEL = 1404,
        IDC_POSX = 1347,
        IDC_POSY = 1348,
        IDC_WIDTH = 1343,
        IDC_HEIGHT = 1344,
    };
    // The rows of the Shape list.
    enum : int { SHAPE_OVAL = 0, SHAPE_RECT = 1, SHAPE_ROUNDRECT = 2, SHAPE_LIBRARY = 3 };

    // The dialog opens with its top-left corner at the screen point at, kept inside parent;
    // kind is 0 oval, 1 rect or 2 round rect (any other kind, or fromLibrary, selects
    // "from library").
    ShapeCreate(Wnd* parent, Point at, bool fromLibrary, int kind);

    int DoModal() { return Dialog::DoModal(parent_); }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, unsigned code, WndHandle control) override;
    void OnOK() override;

private:
    void PlaceInsideParent();
    void FillLists();
    // The radius row is shown only while "round rect" is selected.
    void OnShapeChange();

    Wnd* parent_;
    Point at_;
    bool fromLibrary_;
    int kind_;
};
