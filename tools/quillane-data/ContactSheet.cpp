/*
 * Collects copies of pictures, with their row and column, as they are added. Write then sizes a
 * grey sheet from the final row count, the section gaps and the caption band, fills each cell and
 * band, and composes each picture centred with its caption under it. NewSection moves later
 * pictures to a fresh row, which Write pushes down by one more gap.
 */
#include "ContactSheet.h"

#include "imaging/PictureFile.h"
#include "imaging/Vec3.h"
#include "scene/PqText.h"

#include <algorithm>

namespace {

constexpr int kGap = 16;       // between sections
constexpr int kMargin = 4;     // around every cell
constexpr uint32_t kGrey = 0xFF808080u;
constexpr int kCaption = 16;   // the band under a cell that holds its name
constexpr float kCaptionSize = 12;
const char kCaptionFace[] = "Roboto Regular";

// Premultiplied src over dst.
uint32_t Over(uint32_t src, uint32_t dst)
{
    // Works per byte on premultiplied colour, alpha included. With a src alpha of 0x80, keep is
    // 127, and a dst byte of 255 becomes (255 * 127 + 127) / 255 = 127 plus the src byte, capped
    // at 255.
    const uint32_t keep = 255 - (src >> 24);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        out |= std::min<uint32_t>(255, s + (d * keep + 127) / 255) << shift;
    }
    return out;
}

void Compose(SImage& sheet, const SImage& img, int dx, int dy)
{
    for (int y = 0; y < img.h; y++) {
        uint32_t* row = sheet.Pixel(0, dy + y);
        // Rows outside the sheet give no pointer and are skipped; columns are clipped below.
        if (!row) continue;
        for (int x = 0; x < img.w; x++) {
            const int sx = dx + x;
            if (sx >= 0 && sx < sheet.w) row[sx] = Over(img.buf[size_t(y) * size_t(img.w) + size_t(x)], row[sx]);
        }
    }
}

// The name in near-black on a transparent band, shrunk to the band's width when it is long.
SImage Caption(const std::string& name, int w)
{
    SImage img;
    img.Create(w, kCaption);
    PqText t;
    t.text = name;
    t.font = kCaptionFace;
    t.grad.color = HslFromRgb(0x202020);
    t.align = 0;
    t.matrix = Mat4();  // the view alone sets the size
    t.Invalidate();
    t.Update(Mat4::Scale(kCaptionSize), Mat4::Scale(kCaptionSize), Mat4::Scale(kCaptionSize));
    const int width = t.GetRect(0).Width();
    // The name is measured at size 12, then shrunk to leave 2 px on each side. A 400 px name in a
    // 316 px cell is set at 12 * 312 / 400 = 9.36.
    const float size = width > w - 4 ? kCaptionSize * float(w - 4) / float(width) : kCaptionSize;
    const Mat4 m = Mat4::Scale(size);
    t.Invalidate();
    t.Update(m, m, m);
    t.Render(img, Point(w / 2, kCaption / 2));
    return img;
}

} // namespace

ContactSheet::ContactSheet(int cols, int cellW, int cellH, uint32_t cell)
    : cols_(cols), cellW_(cellW), cellH_(cellH), cell_(cell)
{
}

void ContactSheet::Add(const SImage& img, const std::string& name)
{
    if (col_ == cols_) {
        row_++;
        col_ = 0;
    }
    // A row's gap count is recorded when its first picture arrives.
    if (int(rowGaps_.size()) <= row_) rowGaps_.push_back(gaps_);
    Placed p{row_, col_++, SImage(), name};
    img.Copy(&p.img);
    placed_.push_back(std::move(p));
}

void ContactSheet::NewSection()
{
    // Has no effect on an empty sheet or at the start of a row, so repeated calls add no empty
    // rows or extra gaps.
    if (placed_.empty() || col_ == 0) return;
    row_++;
    col_ = 0;
    gaps_++;
}

int ContactSheet::CaptionHeight() const
{
    // One named picture gives every cell a caption band.
    for (const Placed& p : placed_)
        if (!p.name.empty()) return kCaption;
    return 0;
}

bool ContactSheet::Write(const std::string& png) const
{
    if (placed_.empty()) return false;
    const int caption = CaptionHeight();
    const int pitchW = cellW_ + 2 * kMargin, pitchH = cellH_ + caption + 2 * kMargin;
    SImage sheet;
    sheet.Create(cols_ * pitchW, (row_ + 1) * pitchH + gaps_ * kGap, kGrey);
    if (!sheet.IsValid()) return false;
    for (const Placed& p : placed_) {
        const int x0 = p.col * pitchW + kMargin, y0 = p.row * pitchH + rowGaps_[size_t(p.row)] * kGap + kMargin;
        if (cell_) sheet.FillRect(Rect(x0, y0, x0 + cellW_, y0 + cellH_), cell_);
        if (caption) sheet.FillRect(Rect(x0, y0 + cellH_, x0 + cellW_, y0 + cellH_ + caption), 0xFFF2F2F2u);
        Compose(sheet, p.img, x0 + (cellW_ - p.img.w) / 2, y0 + (cellH_ - p.img.h) / 2);
        if (!p.name.empty()) Compose(sheet, Caption(p.name, cellW_), x0, y0 + cellH_);
    }
    return PictureFile::WritePng(sheet, png.c_str(), 0, 0) != 0;
}
