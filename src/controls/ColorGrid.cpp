#include "controls/ColorGrid.h"

#include "platform/window/PaintDc.h"

#include <algorithm>
#include <cmath>

int PickCell(const std::vector<ColorCell>& cells, int n, int x, int y)
{
    const Point p(x + 1, y + 1);
    n = std::min<int>(n, int(cells.size()));
    for (int i = 0; i < n; ++i)
        if (cells[size_t(i)].rc.PtInRect(p)) return i;
    return -1;
}

CursorBitmap PipetteBitmap()
{
    // A thin glass tube from the tip at (11, 20) up to the right, a wider grip and a round
    // bulb at its top: black ink with a one-pixel white rim so it shows on any colour.
    CursorBitmap b;
    b.width = b.height = 32;
    b.hotSpot = Point(11, 20);
    b.black.assign(32 * 32, 0);
    b.mask.assign(32 * 32, 0);
    const auto ink = [&b](float x, float y, float r) {
        for (int py = 0; py < 32; ++py)
            for (int px = 0; px < 32; ++px) {
                const float d = std::hypot(px - x, py - y);
                if (d <= r + 1.0f) b.mask[size_t(py * 32 + px)] = 1;
                if (d <= r) b.black[size_t(py * 32 + px)] = 1;
            }
    };
    for (int i = 0; i <= 10; ++i) ink(11.0f + i * 0.7f, 20.0f - i * 0.7f, i < 3 ? 0.4f : 0.9f);
    for (int i = 0; i <= 4; ++i) ink(18.0f + i * 0.7f, 13.0f - i * 0.7f, 1.6f);
    ink(23.5f, 7.5f, 3.0f);
    // The tube's glass: white inside the black outline, except at the very tip.
    for (int i = 4; i <= 9; ++i) {
        const int px = int(std::lround(11.0f + i * 0.7f)), py = int(std::lround(20.0f - i * 0.7f));
        b.black[size_t(py * 32 + px)] = 0;
    }
    return b;
}

LResult ColorCellGrid::WndProc(unsigned msg, WParam w, LParam l)
{
    if (msg != MSG_LBUTTONDOWN) return BaseButton::WndProc(msg, w, l);
    Wnd* parent = GetParent();
    if (!parent || !enabled) return 0;
    const int i = PickCell(cells, ncells, ParamX(l), ParamY(l));
    if (i >= 0)
        parent->PostMsg(WMU_CLICK, static_cast<WParam>(GetControlId()), reinterpret_cast<LParam>(&cells[size_t(i)].clr));
    return 0;
}

void ColorCellGrid::UsePipette()
{
    RegisterWndClass(0, Cursor::CreateMono(PipetteBitmap()));
}

void ColorCellGrid::PaintCells(SImage& si) const
{
    for (int i = 0; i < ncells && i < int(cells.size()); ++i) si.FillRect(cells[size_t(i)].rc, RgbFromHsl(cells[size_t(i)].clr));
}

void ColorCellGrid::ShadeBottom(SImage& si, const Rect& rc, int delta)
{
    si.ShadeHLine(rc.bottom - 1, rc.left, rc.right, delta);
}

void ColorCellGrid::ShadeRight(SImage& si, const Rect& rc, int y1, int delta)
{
    si.ShadeVLine(rc.right - 1, rc.top, y1, delta);
}

ColorGrid::ColorGrid()
{
    cells.resize(size_t(kCols * kRows));
    ncells = kCols * kRows;
    for (int j = 0; j < kCols; ++j) {
        const float g = float(std::min(16 * j, 255));
        Vec3 rgb(g, g, g);
        rgb.RgbToHsl(cells[size_t(j)].clr);
    }
    // Blue first: the colour rows run from hue 160 round the circle to 140.
    for (int r = 1; r < kRows; ++r)
        for (int j = 0; j < kCols; ++j)
            cells[size_t(r * kCols + j)].clr = Vec3(float((r + 7) % 12 * 20), 240.0f, float(j + 1) * 240.0f / 18.0f);
}

int ColorGrid::Create(Wnd* parent, const Rect& r, int id)
{
    UsePipette();
    return BaseButton::Create(parent, r, id);
}

void ColorGrid::Layout(int dx, int dy)
{
    const int cw = (dx - 2) / kCols, ch = (dy - 2) / kRows;
    // The first column and the first row take the remainders, so the last ones end one
    // pixel inside the black edge.
    const int x0 = dx - 1 - (kCols - 1) * cw, y0 = dy - 1 - (kRows - 1) * ch;
    for (int r = 0; r < kRows; ++r)
        for (int j = 0; j < kCols; ++j) {
            const int left = j == 0 ? 1 : x0 + (j - 1) * cw, right = x0 + j * cw;
            const int top = r == 0 ? 1 : y0 + (r - 1) * ch, bottom = y0 + r * ch;
            cells[size_t(r * kCols + j)].rc = Rect(left, top, right, bottom);
        }
}

void ColorGrid::Draw(PaintDc& dc, const Rect& client)
{
    SImage si;
    const int dx = client.Width(), dy = client.Height();
    Layout(dx, dy);
    NewImage(si, client, 0);
    PaintCells(si);
    for (int r = 0; r < kRows; ++r)
        for (int j = 0; j < kCols; ++j) {
            const Rect& rc = cells[size_t(r * kCols + j)].rc;
            if (r < kRows - 1) ShadeBottom(si, rc, -100);
            if (j < kCols - 1) ShadeRight(si, rc, r < kRows - 1 ? rc.bottom - 1 : rc.bottom, -100);
        }
    si.ShadeFrame(client, 15, 2, 255);
    Present(dc, si);
}
