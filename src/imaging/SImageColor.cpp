// Colour shift, premultiplication and the row conversion of the file writers.
#include "imaging/SImage.h"

#include "imaging/Mat4.h"
#include "imaging/SImageMemory.h"
#include "imaging/SImagePixel.h"
#include "imaging/Veri.h"
#include "platform/kernels/ImagePrims.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using pixel::Ch;
using pixel::Over;
using pixel::Straight;

namespace {

// The colour matrix of a shift: saturation first, then hue; rows are the output channels red,
// green, blue. The twist works on memory order blue, green, red, so rows and columns are
// reversed for it. The lightness offset is applied afterwards, scaled by each pixel's alpha.
void TwistCoefficients(float s, float theta, float m[3][4])
{
    const Mat4 c = SaturateMatrix(s) * HueRotateMatrix(theta);  // hue·saturation
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++) m[i][j] = c.m[2 - i][2 - j];
        m[i][3] = 0;
    }
}

} // namespace

int SImage::ColorShift(const Vec3& hsl, float opacity)
{
    if (hsl.x == 119.5f && hsl.y == 120 && hsl.z == 120 && opacity == 1) return 1;
    if (!buf) return 1;
    opacity = opacity >= 0 ? std::min(opacity, 1.0f) : 0.0f;  // a NaN becomes 0 too
    const size_t n = size_t(w) * size_t(h);
    uint32_t* out = static_cast<uint32_t*>(SImageMemory::Alloc(n * 4, false));
    if (!out) {
        VERI_NOMEM();
        return 0;
    }
    // A damaged file can hold any number here: each part is held to the range of its slider
    // (what is no number to the neutral value), so the arithmetic below stays in range.
    auto held = [](float v, float lo, float hi, float neutral) { return std::isnan(v) ? neutral : std::clamp(v, lo, hi); };
    const float e = (held(hsl.z, 0, 240, 120) / 120 - 1) * 255;
    const float s = (held(hsl.y, 0, 240, 120) - 120) / 120;
    const float theta = (held(hsl.x, 0, 239, 119.5f) / 119.5f - 1) * 3.14159265f;
    float m[3][4];
    TwistCoefficients(s, theta, m);
    const int step = w * 4;
    if (VERI_EC_T("ippiColorTwist32f_8u_AC4R((Ipp8u*)buf,w*4,(Ipp8u*)buf2,w*4,isz,imc)",
                  prim::ColorTwist(reinterpret_cast<const uint8_t*>(buf), step,
                                   reinterpret_cast<uint8_t*>(out), step, w, h, m)) != 0) {
        SImageMemory::Free(out);
        return 0;
    }
    const uint32_t o = static_cast<uint32_t>(std::floor(opacity * 256));
    const int f = static_cast<int>(e * opacity);
    for (size_t k = 0; k < n; k++) {
        const uint32_t A = buf[k] >> 24, t = out[k];
        // Each channel is clamped to the new alpha, so lightening a semi-transparent pixel
        // keeps it premultiplied.
        const int a2 = static_cast<int>((A * o) >> 8);
        const int lift = (static_cast<int>(A) * f) >> 8;  // arithmetic: rounds down
        uint32_t px = uint32_t(a2) << 24;
        for (int sh = 0; sh < 24; sh += 8) {
            const int c = static_cast<int>((Ch(t, sh) * o) >> 8) + lift;
            px |= uint32_t(std::clamp(c, 0, a2)) << sh;
        }
        out[k] = px;
    }
    SImageMemory::Free(buf);
    buf = out;
    return 1;
}

void SImage::Premultiply()
{
    const size_t n = size_t(w) * size_t(h);
    for (size_t k = 0; buf && k < n; k++) {
        const uint32_t px = buf[k], A = px >> 24;
        uint32_t out = px & 0xFF000000u;
        for (int sh = 0; sh < 24; sh += 8) out |= ((Ch(px, sh) * A) >> 8) << sh;
        buf[k] = out;
    }
}

void SImage::Unpremultiply()
{
    const size_t n = size_t(w) * size_t(h);
    for (size_t k = 0; buf && k < n; k++) {
        const uint32_t px = buf[k], A = px >> 24;
        if (A == 0) {
            buf[k] = 0;
            continue;
        }
        uint32_t out = px & 0xFF000000u;
        for (int sh = 0; sh < 24; sh += 8) out |= Straight(Ch(px, sh), A) << sh;
        buf[k] = out;
    }
}

uint8_t* SImage::ExportRow(int y, uint32_t bg, int type)
{
    if (!buf || y < 0 || y >= h) return nullptr;
    uint32_t* row = buf + size_t(y) * w;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(row);
    if (type == 0 || type == 5) {
        for (int x = 0; x < w; x++) {
            const uint32_t px = row[x], A = px >> 24;
            uint8_t* p = bytes + 4 * x;
            if (A == 0) {
                p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            p[0] = static_cast<uint8_t>(Straight(Ch(px, 16), A));
            p[1] = static_cast<uint8_t>(Straight(Ch(px, 8), A));
            p[2] = static_cast<uint8_t>(Straight(Ch(px, 0), A));
            p[3] = static_cast<uint8_t>(A);
        }
        return bytes;
    }
    // Three bytes a pixel written from the start of the row: the write position never passes
    // the pixel being read.
    for (int x = 0; x < w; x++) {
        const uint32_t px = row[x], A = px >> 24;
        uint8_t* p = bytes + 3 * x;
        p[0] = static_cast<uint8_t>(Over(Ch(px, 16), Ch(bg, 16), A));
        p[1] = static_cast<uint8_t>(Over(Ch(px, 8), Ch(bg, 8), A));
        p[2] = static_cast<uint8_t>(Over(Ch(px, 0), Ch(bg, 0), A));
    }
    return bytes;
}

void PremulArgb(uint32_t* colors, int n)
{
    if (!colors || n <= 0) return;
    VERI_EC(prim::Premultiply(reinterpret_cast<uint8_t*>(colors), n * 4, n, 1));
}
