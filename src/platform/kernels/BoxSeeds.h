// The column sums the pieces of a box filter start from, when the region is cut into pieces
// shorter than the box is tall.
//
// A piece of rows starts from the column sums of the 2r+1 rows under its first box. Summed by
// each piece for itself, that is 2r+1 rows of additions a piece, which outgrows the piece's own
// work once r is large. Here every piece's starting sums come from one pass down the rows
// instead, split by columns over the pixel threads: running sums of all rows above, kept as
// they pass the top and the bottom of each piece's first box, whose difference is that box's
// column sums. Each thread adds its columns of the region's rows and 2r more, so the pieces
// can be as short as the thread count asks at any r.
#pragma once

#include "platform/kernels/BoxRows.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace prim::box {

// For each piece p, the column sums of the span rows of top starting at row starts[p] (in
// increasing order), for the width columns of those rows, into seeds + p·width. The running
// sums wrap like the column sums do, so the differences are exact whenever every column sum of
// span rows fits the type. Throws std::bad_alloc when the room for a band cannot be had.
void ColumnSeeds(const RowKernels& k, const uint8_t* top, ptrdiff_t step, size_t width, size_t span,
                 const std::vector<int64_t>& starts, uint16_t* seeds);
void ColumnSeeds(const RowKernels& k, const uint8_t* top, ptrdiff_t step, size_t width, size_t span,
                 const std::vector<int64_t>& starts, uint32_t* seeds);

} // namespace prim::box
