// A developer's overview of a library: pictures laid out in a grid of equal cells on a grey
// sheet, in sections that each start a new row, written as one PNG. A picture may carry its
// name, printed under it so that a reviewer can name what they see.
#pragma once

#include "imaging/SImage.h"

#include <cstdint>

#include <string>
#include <vector>

class ContactSheet {
public:
    // cols cells of cellW by cellH pixels per row; each cell is backed by the cell colour
    // (0xAARRGGBB, premultiplied; 0 leaves the sheet's grey).
    ContactSheet(int cols, int cellW, int cellH, uint32_t cell = 0xFFFFFFFFu);

    // Lays the picture over the centre of the next cell, with its name below when given. Names
    // are set in the caption face when the font table has it, else in its first face.
    void Add(const SImage& img, const std::string& name = {});
    // The next picture starts a new row, after a gap.
    void NewSection();
    // False when the sheet is empty or the file can't be written.
    bool Write(const std::string& png) const;

private:
    struct Placed {
        int row, col;
        SImage img;
        std::string name;
    };
    int CaptionHeight() const;
    int cols_, cellW_, cellH_;
    uint32_t cell_;
    int row_ = 0, col_ = 0, gaps_ = 0;
    std::vector<int> rowGaps_;  // the section gaps above each row
    std::vector<Placed> placed_;
};
