#include "ContactSheet.h"

#include "imaging/PictureFile.h"

#include <algorithm>

namespace {

constexpr int kGap = 16;       // between sections
constexpr int kMargin = 4;     // around every cell
constexpr uint32_t kGrey = 0xFF808080u;

// Premultiplied src over dst.
uint32_t Over(uint32_t src, uint32_t dst)
{
    const uint32_t keep = 255 - (src >> 24);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        out |= std::min<uint32_t>(255, s + (d * keep + 127) / 255) << shift;
    }
    return out;
}

} // namespace

ContactSheet::ContactSheet(int cols, int cellW, int cellH, uint32_t cell)
    : cols_(cols), cellW_(cellW), cellH_(cellH), cell_(cell)
{
}

void ContactSheet::Add(const SImage& img)
{
    if (col_ == cols_) {
        row_++;
        col_ = 0;
    }
    if (int(rowGaps_.size()) <= row_) rowGaps_.push_back(gaps_);
    Placed p{row_, col_++, SImage()};
    img.Copy(&p.img);
    placed_.push_back(std::move(p));
}

void ContactSheet::NewSection()
{
    if (placed_.empty() || col_ == 0) return;
    row_++;
    col_ = 0;
    gaps_++;
}

bool ContactSheet::Write(const std::string& png) const
{
    if (placed_.empty()) return false;
    const int pitchW = cellW_ + 2 * kMargin, pitchH = cellH_ + 2 * kMargin;
    SImage sheet;
    sheet.Create(cols_ * pitchW, (row_ + 1) * pitchH + gaps_ * kGap, kGrey);
    if (!sheet.IsValid()) return false;
    for (const Placed& p : placed_) {
        const int x0 = p.col * pitchW + kMargin, y0 = p.row * pitchH + rowGaps_[size_t(p.row)] * kGap + kMargin;
        if (cell_) sheet.FillRect(Rect(x0, y0, x0 + cellW_, y0 + cellH_), cell_);
        const int dx = x0 + (cellW_ - p.img.w) / 2, dy = y0 + (cellH_ - p.img.h) / 2;
        for (int y = 0; y < p.img.h; y++) {
            uint32_t* row = sheet.Pixel(0, dy + y);
            if (!row) continue;
            for (int x = 0; x < p.img.w; x++) {
                const int sx = dx + x;
                if (sx >= 0 && sx < sheet.w) row[sx] = Over(p.img.buf[size_t(y) * size_t(p.img.w) + size_t(x)], row[sx]);
            }
        }
    }
    return PictureFile::WritePng(sheet, png.c_str(), 0, 0) != 0;
}
