// The canvas background: the page in its rim and glow over the grid, or the checkerboard of a
// transparent background. It is rebuilt only when the size, the grid or the page change.
#include "app/canvas/MainView.h"

#include "imaging/Veri.h"
#include "scene/PqScene.h"
#include "scene/StBase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kRim = 20;  // the page's rim and glow, in pixels

uint32_t Rgb(int r, int g, int b) { return static_cast<uint32_t>((r << 16) | (g << 8) | b); }
int Red(uint32_t c) { return static_cast<int>((c >> 16) & 255); }
int Green(uint32_t c) { return static_cast<int>((c >> 8) & 255); }
int Blue(uint32_t c) { return static_cast<int>(c & 255); }

}  // namespace

Rect MainView::PageFor(int dx, int dy, Point zpos) const
{
    const PqScene* doc = StBase::gscene;
    const Rect r = doc->GetCanvasRect(doc->zoom);
    if (doc->fixed == 1) {
        Rect fixed = r;
        fixed.OffsetRect(zpos);
        return fixed;
    }
    int hw = std::max(std::abs(r.left), std::abs(r.right));
    int hh = std::max(std::abs(r.top), std::abs(r.bottom));
    if (hw > 4 * hh / 3) hh = 3 * hw / 4;
    else hw = 4 * hh / 3;
    const int pw = std::max(dx / 20 + 2 * hw, 400), ph = std::max(dy / 20 + 2 * hh, 300);
    return Rect(Point(zpos.x - pw / 2, zpos.y - ph / 2), Size(pw, ph));
}

int MainView::MakeBackground(int dx, int dy, Point zpos)
{
    const PqScene* doc = StBase::gscene;
    const bool sameSize = bi.w == dx && bi.h == dy;
    // During a live transform the page keeps its place, so it does not move under the drag.
    const Rect r = sameSize && doc->transforming && built ? page : PageFor(dx, dy, zpos);
    // The grid runs along the rulers' ticks.
    const float step = hrul ? hrul->pixstep : 0;
    const float gx = hrul ? hrul->firstoff : 0;
    const float gy = vrul ? vrul->firstoff : 0;
    Vec3 rgb;
    doc->bgcolor.HslToRgb(rgb);
    const uint32_t bg = Rgb(static_cast<int>(rgb.x * 255), static_cast<int>(rgb.y * 255), static_cast<int>(rgb.z * 255));
    // A new background colour or transparency from the image options shows at once too.
    if (built && sameSize && step == gridstep && gx == gridx && gy == gridy && r == page && bg == bgkey &&
        doc->transparent == transkey)
        return 1;
    gridstep = step;
    gridx = gx;
    gridy = gy;
    page = r;
    bgkey = bg;
    transkey = doc->transparent;
    if (!VERI(bi.Create(dx, dy, bg))) return 0;
    built = true;
    bgbuilds++;
    if (!doc->transparent) DrawGrid(bg);
    if (page.IsRectEmpty()) return 1;
    DrawPageSurround();
    if (doc->transparent) DrawChecker();
    return 1;
}

void MainView::DrawGrid(uint32_t bg)
{
    if (!(gridstep > 0)) return;
    const uint32_t line = Rgb((4 * Red(bg) + 134) / 5, (4 * Green(bg) + 180) / 5, (4 * Blue(bg) + 202) / 5);
    for (float x = gridx; x < bi.w; x += gridstep) bi.VLine(static_cast<int>(x + 0.5f), 0, bi.h, line);
    for (float y = gridy; y < bi.h; y += gridstep) bi.HLine(static_cast<int>(y + 0.5f), 0, bi.w, line);
}

// The area round the page in three gradients, then a white rim that fades into a blue glow
// along the page's outside edges and round its corners.
void MainView::DrawPageSurround()
{
    const int dx = bi.w, dy = bi.h;
    const int L = std::clamp(page.left, 0, dx), T = std::clamp(page.top, 0, dy);
    const int R = std::clamp(page.right, 0, dx), B = std::clamp(page.bottom, 0, dy);
    const float down = kPi / 2;
    bi.GradientRect(0, 0, dx, T, 0xFF000000u | Rgb(239, 239, 241), 0xFF000000u | Rgb(214, 230, 237), down, 1.0f);
    bi.GradientRect(0, T, L, B - T, 0xFF000000u | Rgb(214, 230, 237), 0xFF000000u | Rgb(134, 180, 202), down, 1.0f);
    bi.GradientRect(R, T, dx - R, B - T, 0xFF000000u | Rgb(214, 230, 237), 0xFF000000u | Rgb(134, 180, 202), down, 1.0f);
    bi.GradientRect(0, B, dx, dy - B, 0xFF000000u | Rgb(134, 180, 202), 0xFF000000u | Rgb(230, 240, 244), down, 1.0f);
    uint32_t ramp[kRim];
    MakeRamp(ramp, kRim, 0xFF000000u | Rgb(26, 151, 212), Rgb(134, 180, 202), -0.2f);
    ramp[0] = 0xFFFFFFFFu;
    for (int i = 0; i < kRim; ++i) {
        bi.BlendHLine(T - 1 - i, L, R, ramp[i]);
        bi.BlendHLine(B + i, L, R, ramp[i]);
        bi.BlendVLine(L - 1 - i, T, B, ramp[i]);
        bi.BlendVLine(R + i, T, B, ramp[i]);
    }
    for (int i = 0; i < kRim; ++i) {
        for (int j = 0; j < kRim; ++j) {
            const int d = static_cast<int>(std::floor(std::sqrt(static_cast<double>(i * i + j * j)) + 0.5));
            if (d >= kRim) continue;
            const Point corners[4] = {{L - 1 - j, T - 1 - i}, {R + j, T - 1 - i}, {L - 1 - j, B + i}, {R + j, B + i}};
            for (const Point& p : corners)
                if (p.x >= 0 && p.y >= 0 && p.x < dx && p.y < dy) *bi.Pixel(p.x, p.y) = BlendArgb(*bi.Pixel(p.x, p.y), ramp[d]);
        }
    }
}

// A transparent background shows as a checkerboard of grid squares inside the page.
void MainView::DrawChecker()
{
    if (!(gridstep > 0)) return;
    Rect clip;
    clip.IntersectRect(page, Rect(0, 0, bi.w, bi.h));
    const float x0 = gridx - gridstep * std::ceil((gridx - page.left) / gridstep + 1);
    const float y0 = gridy - gridstep * std::ceil((gridy - page.top) / gridstep + 1);
    int row = 0;
    for (float y = y0; y < clip.bottom; y += gridstep, ++row) {
        int col = 0;
        for (float x = x0; x < clip.right; x += gridstep, ++col) {
            Rect cell(static_cast<int>(x + 0.5f), static_cast<int>(y + 0.5f), static_cast<int>(x + gridstep + 0.5f),
                      static_cast<int>(y + gridstep + 0.5f));
            Rect part;
            if (!part.IntersectRect(cell, clip)) continue;
            bi.FillRect(part, (row + col) % 2 == 0 ? 0xFFFFFFFFu : 0xFF000000u | Rgb(215, 230, 237));
        }
    }
}
