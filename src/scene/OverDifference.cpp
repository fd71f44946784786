#include "scene/OverDifference.h"

#include "imaging/SImage.h"

#include <algorithm>
#include <cmath>

namespace {

// One premultiplied pixel: X over L = C in each channel and in alpha,
// alpha: Xa + La (1 - Xa) = Ca; colour: Xc + Lc (1 - Xa) = Cc.
uint32_t Difference(uint32_t l, uint32_t c)
{
    const float la = float(l >> 24) / 255, ca = float(c >> 24) / 255;
    if (ca < la) return 0;
    const float xa = la >= 1 ? 1 : std::clamp((ca - la) / (1 - la), 0.0f, 1.0f);
    uint32_t out = uint32_t(std::lround(xa * 255)) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const float lc = float((l >> shift) & 255) / 255, cc = float((c >> shift) & 255) / 255;
        const float xc = std::clamp(cc - lc * (1 - xa), 0.0f, xa);
        out |= uint32_t(std::lround(xc * 255)) << shift;
    }
    return out;
}

} // namespace

void OverDifference(const SImage& below, SImage& after)
{
    if (below.w != after.w || below.h != after.h) return;
    for (int y = 0; y < after.h; y++) {
        const uint32_t* l = below.Pixel(0, y);
        uint32_t* c = after.Pixel(0, y);
        for (int x = 0; x < after.w; x++) c[x] = Difference(l[x], c[x]);
    }
}
