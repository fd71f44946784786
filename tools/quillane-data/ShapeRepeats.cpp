#include "ShapeRepeats.h"

#include "imaging/Mat4.h"
#include "imaging/SImage.h"
#include "scene/ShapeLib.h"

#include <algorithm>
#include <cstdint>

namespace {

// Silhouettes are compared at about the size the gallery shows them, where a repeat would be
// seen.
constexpr int kCell = 64, kSize = 60;

struct Silhouette {
    std::string name;
    std::vector<uint8_t> covered;  // one byte a pixel: 1 where the item covers half of it
    int count = 0;
};

Silhouette Draw(PqObj& item)
{
    SImage img;
    img.Create(kCell, kCell);
    const Mat4 v = Mat4::Scale(kSize);
    item.SetSelected(0);
    item.Invalidate();
    item.Update(v, v, v);
    item.Render(img, Point(kCell / 2, kCell / 2));
    Silhouette s{item.objname, std::vector<uint8_t>(size_t(kCell) * kCell), 0};
    for (size_t i = 0; i < s.covered.size() && img.IsValid(); i++) {
        s.covered[i] = (img.buf[i] >> 24) >= 128;
        s.count += s.covered[i];
    }
    return s;
}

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

std::vector<ShapeRepeat> FindRepeats(ShapeLib& lib, float slack)
{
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
                if (d <= slack) {
                    repeats.push_back({s.name, earlier.name, d});
                    break;
                }
            }
            seen.push_back(std::move(s));
        }
    return repeats;
}
