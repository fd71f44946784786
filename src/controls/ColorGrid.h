// The palette of the colour picker: 13 rows of 17 cells, a row of greys from black to white
// above twelve hues from dark to light. A left press picks the cell one pixel right of and
// below the pointer and posts WMU_CLICK with the address of the cell's colour (valid while
// the grid exists). The pointer over a colour grid is a pipette.
#pragma once

#include "controls/BaseButton.h"
#include "imaging/Vec3.h"

#include <vector>

// One cell of a colour grid: its colour and its rectangle in client pixels.
struct ColorCell {
    Vec3 clr;
    Rect rc;
};

// The first cell in order whose rectangle holds (x + 1, y + 1), -1 when none.
int PickCell(const std::vector<ColorCell>& cells, int n, int x, int y);
// The colour grids' pointer: a 32 by 32 pipette with its tip, the hot spot, at (11, 20).
CursorBitmap PipetteBitmap();

// What the colour grids share: the pipette class, the press that picks a cell, and painting
// the cells with their separating lines.
class ColorCellGrid : public BaseButton {
public:
    LResult WndProc(unsigned msg, WParam w, LParam l) override;

    std::vector<ColorCell> cells;
    int ncells = 0;  // cells in use

protected:
    // Registers the pipette class; call before BaseButton::Create.
    void UsePipette();
    // Fills each cell in use, then darkens the outer edge to black.
    void PaintCells(SImage& si) const;
    // Shades the bottom row and the right column of a cell by delta.
    static void ShadeBottom(SImage& si, const Rect& rc, int delta);
    static void ShadeRight(SImage& si, const Rect& rc, int y1, int delta);
};

class ColorGrid : public ColorCellGrid {
public:
    static constexpr int kCols = 17, kRows = 13;

    ColorGrid();
    int Create(Wnd* parent, const Rect& r, int id);
    // Places the cells in a client of dx by dy pixels.
    void Layout(int dx, int dy);

    void Draw(PaintDc& dc, const Rect& client) override;
};
