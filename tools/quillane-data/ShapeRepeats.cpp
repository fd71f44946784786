#include "ShapeRepeats.h"

#include "imaging/Mat4.h"
#include "imaging/SImage.h"
#include "scene/ShapeLib.h"

#include <algorithm>
#include <cstdint>

namespace {

// Silhouettes are drawn finely, then brought to one place and size: the covered pixels' box,
// centred, its longer side kSide pixels of a kCell cell, about the size the gallery shows
// them, where a repeat would be seen. Two drawings of one subject seldom leave the same margin
// round it.
constexpr int kDrawCell = 160, kDrawSize = 150, kCell = 64, kSide = 60;

struct Silhouette {
    std::string name;
    std::vector<uint8_t> covered;  // one byte a pixel: 1 where the item covers half of it
    int count = 0;
};

std::vector<uint8_t> Rasterise(PqObj& item)
{
    SImage img;
    img.Create(kDrawCell, kDrawCell);
    const Mat4 v = Mat4::Scale(kDrawSize);
    item.SetSelected(0);
    item.Invalidate();
    item.Update(v, v, v);
    item.Render(img, Point(kDrawCell / 2, kDrawCell / 2));
    std::vector<uint8_t> covered(size_t(kDrawCell) * kDrawCell);
    for (size_t i = 0; i < covered.size() && img.IsValid(); i++) covered[i] = (img.buf[i] >> 24) >= 128;
    return covered;
}

// The fine drawing's covered box scaled, keeping its proportions, to the cell's middle.
std::vector<uint8_t> Normalise(const std::vector<uint8_t>& fine)
{
    int x0 = kDrawCell, y0 = kDrawCell, x1 = -1, y1 = -1;
    for (int y = 0; y < kDrawCell; y++)
        for (int x = 0; x < kDrawCell; x++)
            if (fine[size_t(y) * kDrawCell + size_t(x)]) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    std::vector<uint8_t> out(size_t(kCell) * kCell);
    if (x1 < 0) return out;
    const float side = float(std::max(x1 - x0, y1 - y0) + 1), cx = float(x0 + x1 + 1) / 2, cy = float(y0 + y1 + 1) / 2;
    for (int v = 0; v < kCell; v++)
        for (int u = 0; u < kCell; u++) {
            const int x = int(cx + (float(u) + 0.5f - kCell / 2.0f) * side / kSide);
            const int y = int(cy + (float(v) + 0.5f - kCell / 2.0f) * side / kSide);
            if (x >= 0 && y >= 0 && x < kDrawCell && y < kDrawCell) out[size_t(v) * kCell + size_t(u)] = fine[size_t(y) * kDrawCell + size_t(x)];
        }
    return out;
}

Silhouette Draw(PqObj& item)
{
    Silhouette s{item.objname, Normalise(Rasterise(item)), 0};
    for (uint8_t c : s.covered) s.count += c;
    return s;
}

// The share of pixels where the two differ.
float Difference(const Silhouette& a, const Silhouette& b)
{
    int either = 0, one = 0;
    for (size_t i = 0; i < a.covered.size(); i++) {
        either += a.covered[i] | b.covered[i];
        one += a.covered[i] ^ b.covered[i];
    }
    return either ? float(one) / float(either) : 0.0f;
}

} // namespace

std::vector<ShapeRepeat> FindRepeats(ShapeLib& lib, float slack, const std::vector<ShapeAlike>& alike)
{
    const auto allowed = [&](const std::string& item, const std::string& like) {
        return std::any_of(alike.begin(), alike.end(), [&](const ShapeAlike& a) { return a.item == item && a.like == like; });
    };
    std::vector<Silhouette> seen;
    std::vector<ShapeRepeat> repeats;
    for (int c = 0; c < lib.CountCats(); c++)
        for (int i = 0; i < lib.CountShapes(c); i++) {
            Silhouette s = Draw(*lib.GetShape(c, i));
            for (const Silhouette& earlier : seen) {
                // Silhouettes whose areas differ by more than the slack can't be within it.
                const int bigger = std::max(s.count, earlier.count), smaller = std::min(s.count, earlier.count);
                if (float(bigger - smaller) > slack * float(bigger)) continue;
                const float d = Difference(s, earlier);
                if (d <= slack && !allowed(s.name, earlier.name)) {
                    repeats.push_back({s.name, earlier.name, d});
                    break;
                }
            }
            seen.push_back(std::move(s));
        }
    return repeats;
}
