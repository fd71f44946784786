// The colours of the document for the colour picker: white and black first, then the
// colours of the objects, thinned until at most 26 remain, in one column of up to 12 cells or
// two columns beside each other. Picking works as in the palette (ColorCellGrid).
#pragma once

#include "controls/ColorGrid.h"

#include <vector>

// Removes every colour that is near an earlier one of the list (Vec3::IsNearHsl of the
// earlier against the later): the first colours win.
void RemoveNearColors(std::vector<Vec3>& colors, float tol);

class ColorUseGrid : public ColorCellGrid {
public:
    static constexpr int kMaxCells = 26;

    ColorUseGrid() { cells.resize(kMaxCells); }
    // Collects the document's colours, lays them out in r and creates the window.
    int Create(Wnd* parent, const Rect& r, int id);
    // The colours the grid shows for a list of colours used: white, black, then the list,
    // thinned; damaged values are made finite and brought into range first.
    static std::vector<Vec3> Collect(std::vector<Vec3> used);
    // Places up to 26 colours in a client of the size of r.
    void Layout(const std::vector<Vec3>& colors, const Rect& r);

    void Draw(PaintDc& dc, const Rect& client) override;
};
