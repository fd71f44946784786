#include "controls/ColorUseGrid.h"

#include "scene/PqScene.h"
#include "scene/StBase.h"
#include "platform/window/PaintDc.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr Vec3 kWhite(0, 0, 240), kBlack(0, 0, 0);

float Sane(float v, float hi) { return std::isfinite(v) ? std::clamp(v, 0.0f, hi) : 0.0f; }

} // namespace

void RemoveNearColors(std::vector<Vec3>& colors, float tol)
{
    for (size_t i = 0; i < colors.size(); ++i) {
        const Vec3 earlier = colors[i];
        colors.erase(std::remove_if(colors.begin() + std::ptrdiff_t(i) + 1, colors.end(),
                                    [&](const Vec3& later) { return earlier.IsNearHsl(later, tol); }),
                     colors.end());
    }
}

std::vector<Vec3> ColorUseGrid::Collect(std::vector<Vec3> used)
{
    // A damaged colour (not a number, out of range) would never count as near anything, so
    // the thinning below could not end; every colour is made a real one first.
    for (Vec3& c : used) c = Vec3(Sane(c.x, 240), Sane(c.y, 240), Sane(c.z, 240));
    used.insert(used.begin(), kBlack);
    used.insert(used.begin(), kWhite);
    RemoveNearColors(used, 3);
    // Beyond 723 every pair of colours in range is near, so the loop ends by then; the cap
    // only guards against that reasoning going stale.
    for (float tol = 6; used.size() > size_t(kMaxCells) && tol <= 1000; tol += 3) RemoveNearColors(used, tol);
    if (used.size() > size_t(kMaxCells)) used.resize(kMaxCells);
    if (used.size() > 12 && used.size() % 2) used.insert(used.begin(), kWhite);
    return used;
}

void ColorUseGrid::Layout(const std::vector<Vec3>& colors, const Rect& r)
{
    const int n = std::min<int>(int(colors.size()), kMaxCells);
    ncells = n;
    if (n == 0) return;
    const int W = r.Width() - 2, H = r.Height() - 2;
    const int cols = n > 12 ? 2 : 1, rows = n / cols;
    const int ch = H / rows, top0 = 1 + H - rows * ch;  // the first row takes the remainder
    for (int i = 0; i < n; ++i) {
        const int row = i / cols, col = i % cols;
        const int top = row == 0 ? 1 : top0 + row * ch, bottom = top0 + (row + 1) * ch;
        int left = 1, right = W + 1;
        if (cols == 2) {
            left = col == 0 ? 1 : W / 2 + 1;
            right = col == 0 ? W / 2 + 1 : 2 * (W / 2) + 1;
        }
        cells[size_t(i)] = {colors[size_t(i)], Rect(left, top, right, bottom)};
    }
}

int ColorUseGrid::Create(Wnd* parent, const Rect& r, int id)
{
    std::vector<Vec3> used;
    if (StBase::gscene) StBase::gscene->GetColors(used);
    Layout(Collect(std::move(used)), r);
    UsePipette();
    return BaseButton::Create(parent, r, id);
}

void ColorUseGrid::Draw(PaintDc& dc, const Rect& client)
{
    SImage si;
    const int dx = client.Width(), dy = client.Height();
    NewImage(si, client, 0);
    PaintCells(si);
    for (int i = 0; i < ncells; ++i) {
        const Rect& rc = cells[size_t(i)].rc;
        if (rc.bottom < dy - 1) ShadeBottom(si, rc, -200);
        // The white added beside the first white reads as one wide cell.
        const bool joined = i == 0 && ncells > 1 && cells[0].clr == cells[1].clr;
        if (rc.right < dx - 1 && !joined) ShadeRight(si, rc, rc.bottom - 1, -200);
    }
    si.ShadeFrame(client, 15, 2, 255);
    Present(dc, si);
}
