#include "scene/ExportSlices.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A piece of a few million pixels: its images and masks stay in the tens of megabytes.
constexpr int kPiecePixels = 6000000;
constexpr int kMinRows = 16;
// A piece at least this many margins across each way spends at most (1 + 2 / 4)² of its mask
// work on margins, whatever the scale.
constexpr int kMarginsAcross = 4;
// A strip of whole rows the banded export holds while its pieces are drawn (128 MB): a strip
// of a wide target is a few hundred rows, so that its tiles are not all margin.
constexpr long long kStripPixels = 32000000;
// The most a piece's blurred masks may cover with their margins (32 MB each): margins reach
// several times a strip's rows above and below it, so the memory of a short piece is its
// margins' and is bounded by its width.
constexpr long long kMaskPixels = 32000000;

// w by h pixels from rows fromStride pixels apart to rows toStride apart.
void CopyBlock(const uint32_t* from, int fromStride, uint32_t* to, int toStride, int w, int h)
{
    for (int y = 0; y < h; y++) std::memcpy(to + size_t(y) * toStride, from + size_t(y) * fromStride, size_t(w) * 4);
}

int Side(int reach) { return std::max(kMinRows, kMarginsAcross * reach); }

} // namespace

int ExportSlices::FullRows(int w) { return std::max(kMinRows, kPiecePixels / std::max(w, 1)); }

int ExportSlices::StripRows(int w, int reach)
{
    const int full = FullRows(w);
    const int most = static_cast<int>(std::max<long long>(full, kStripPixels / std::max(w, 1)));
    return std::min(std::max(full, Side(reach)), most);
}

ExportSlices::ExportSlices(int w, int h, int reach)
{
    w = std::max(w, 1);
    h = std::max(h, 1);
    const int side = Side(reach);
    rows_ = FullRows(w);
    cols_ = w;
    if (rows_ >= side || w <= side) return;
    // Square tiles of a piece's pixels, or taller where the margins ask for it; a short
    // target gets tiles as wide as its rows leave room for.
    rows_ = std::min(h, std::max(side, static_cast<int>(std::sqrt(double(kPiecePixels)))));
    const int cols = std::max(side, kPiecePixels / rows_);
    // Tiles of equal widths, none narrower than that, so that the last one is not a sliver
    // that is all margin; and enough of them that a mask with its margins stays within its
    // memory, which a short strip of a wide target would otherwise pass many times over.
    const int n = std::max({1, w / cols, (w + MaskCols(reach) - 1) / MaskCols(reach)});
    cols_ = (w + n - 1) / n;
    tiled_ = cols_ < w;
}

int ExportSlices::MaskCols(int reach) const
{
    const long long tall = rows_ + 2LL * reach;
    return static_cast<int>(std::max<long long>(Side(reach), kMaskPixels / tall - 2LL * reach));
}

void ExportSlices::CopyIn(const SImage& target, SImage& tile, int x0, int y0) const
{
    CopyBlock(target.buf + size_t(y0) * target.w + x0, target.w, tile.buf, tile.w, tile.w, tile.h);
}

void ExportSlices::CopyOut(const SImage& tile, SImage& target, int x0, int y0) const
{
    CopyBlock(tile.buf, tile.w, target.buf + size_t(y0) * target.w + x0, target.w, tile.w, tile.h);
}
