// The pieces in which a large export drawing is made. Every object keeps an image of its part
// of a piece until it is composed, and its blurred effects work on masks reaching beyond the
// piece by their margins; a piece is therefore kept to a few million pixels, yet at least
// several margins across each way, or the margins would be drawn many times over. A target
// too wide for that in whole rows is drawn in tiles, as is a short one whose masks, reaching
// its margins above and below it, would be too large across its whole width: one scratch
// image, had once, serves them all.
#pragma once

#include "imaging/SImage.h"
#include "imaging/SImageRows.h"

#include <algorithm>
#include <cstddef>

class ExportSlices {
public:
    // Pieces of a target w by h pixels whose objects work reach pixels beyond a piece.
    ExportSlices(int w, int h, int reach);

    // Rows of the strips that a banded export of a target w pixels wide draws at once: as tall
    // as a piece wants, within the memory a strip of whole rows may take.
    static int StripRows(int w, int reach);
    // Rows of a piece of whole rows when the margins are small beside it.
    static int FullRows(int w);

    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    // Bytes of the scratch image the tiles are drawn in; none for pieces of whole rows.
    size_t ScratchBytes() const { return tiled_ ? size_t(rows_) * size_t(cols_) * 4 : 0; }

    // Calls draw(piece, origin) for every piece of target, origin the piece's top left in the
    // target, in rows from the top. A piece of whole rows is the target's own rows; a tile is
    // the scratch image, holding the target's pixels under it while draw runs, copied back
    // after. Stops at the first draw that answers non-zero and returns that; 0 otherwise, or
    // an error when the scratch image cannot be had.
    template <class Draw>
    int ForEach(SImage& target, Draw&& draw);

private:
    // Widest tile of rows_ rows whose masks, reach beyond it every way, stay within their
    // memory; never narrower than a tile several margins across.
    int MaskCols(int reach) const;
    void CopyIn(const SImage& target, SImage& tile, int x0, int y0) const;
    void CopyOut(const SImage& tile, SImage& target, int x0, int y0) const;

    int rows_ = 1;
    int cols_ = 1;
    bool tiled_ = false;
    SImage scratch_;
};

template <class Draw>
int ExportSlices::ForEach(SImage& target, Draw&& draw)
{
    const bool tiled = cols_ < target.w;
    if (tiled && !scratch_.IsValid() && !scratch_.Create(cols_, rows_, 0, 0)) return 1;
    for (int y0 = 0; y0 < target.h; y0 += rows_) {
        const int n = std::min(rows_, target.h - y0);
        if (!tiled) {
            SImageRows part(target, y0, n);
            if (const int r = draw(part.Image(), Point(0, y0))) return r;
            continue;
        }
        for (int x0 = 0; x0 < target.w; x0 += cols_) {
            SImageRows tile(scratch_, 0, n, std::min(cols_, target.w - x0));
            CopyIn(target, tile.Image(), x0, y0);
            if (const int r = draw(tile.Image(), Point(x0, y0))) return r;
            CopyOut(tile.Image(), target, x0, y0);
        }
    }
    return 0;
}
