// The Objects Library gallery: every shape of one shape-library category in a grid of square
// cells, drawn live on each paint (the shape under the cursor larger, on white, in the hover
// colour). A press on a shape posts WMU_LIBPICK ((item << 16) | category, 0 left or 1 right
// button) to the parent. The panel scrolls it by a pixel offset of its first row.
#pragma once

#include "controls/BaseButton.h"

#include <vector>

class ObjLibCtrl : public BaseButton {
public:
    // Hit-test entries kept per paint; visible cells beyond them are left empty, so that
    // every shape shown can be picked.
    static constexpr int kMaxItems = 1000;

    struct Item {
        Rect rc;
        int index;
    };

    // Side of a cell: T(8) + T(35) (43 at scale 1).
    static int CellSize();

    // Each redraws at once and returns 0.
    int SetCategory(int cat);
    // y of the first row: 0 or negative.
    int SetScrollPos(int y);

    void Draw(PaintDc& dc, const Rect& client) override;
    int OnMouseMove(unsigned flags, int x, int y) override;
    int OnMouseLeave() override;
    int OnLButtonDown(unsigned flags, int x, int y) override;
    int OnRButtonDown(unsigned flags, int x, int y) override;

    // The library item whose cell holds the client point, or -1.
    int ItemAt(Point p) const;

    int category = 0;
    std::vector<Item> items;
    int pickeditem = -1, pickedcat = -1;
    int scrollpos = 0;
    int hovered = -1;

private:
    void DrawCell(SImage& si, const Rect& cell, int index, bool hot);
    int Pick(Point p, int button);
};
