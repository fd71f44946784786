// Painting a colour into an image through a coverage mask, in the four ways the effects need.
#include "imaging/PqAlpha.h"

#include "imaging/SImage.h"

namespace {

struct Rgb {
    int32_t c[3];  // blue, green, red: the byte order of a pixel
};

inline int32_t Chan(uint32_t px, int i) { return static_cast<int32_t>(px >> (8 * i) & 255); }

inline uint32_t Pack(const int32_t c[3], uint32_t a)
{
    return a << 24 | static_cast<uint32_t>(c[2]) << 16 | static_cast<uint32_t>(c[1]) << 8 |
           static_cast<uint32_t>(c[0]);
}

// One pixel of each mode with coverage k > 0; each returns the new pixel.
inline uint32_t Replace(uint32_t, const Rgb& s, int32_t k)
{
    int32_t c[3];
    for (int i = 0; i < 3; i++) c[i] = (s.c[i] * (k + 1)) >> 8;
    return Pack(c, static_cast<uint32_t>(k));
}

inline uint32_t Over(uint32_t px, const Rgb& s, int32_t k)
{
    int32_t c[3];
    for (int i = 0; i < 3; i++) {
        const int32_t d = Chan(px, i);
        c[i] = d + (((s.c[i] - d) * k) >> 8);
    }
    const int32_t a = Chan(px, 3);
    return Pack(c, static_cast<uint32_t>(((a * (256 - k)) >> 8) + k));
}

inline uint32_t Behind(uint32_t px, const Rgb& s, int32_t k)
{
    const int32_t a = Chan(px, 3);
    if (a >= 255) return px;
    const int32_t u = (256 - a) * k;
    int32_t c[3];
    for (int i = 0; i < 3; i++) c[i] = Chan(px, i) + ((s.c[i] * u) >> 16);
    return Pack(c, static_cast<uint32_t>(a + (u >> 8)));
}

inline uint32_t Inside(uint32_t px, const Rgb& s, int32_t k)
{
    const int32_t a = Chan(px, 3);
    if (a <= 0) return px;
    const int32_t v = ((k + 1) * a) >> 8;
    int32_t c[3];
    for (int i = 0; i < 3; i++) c[i] = (Chan(px, i) * (256 - k) + s.c[i] * v) >> 8;
    return Pack(c, static_cast<uint32_t>(a));
}

template <uint32_t (*Op)(uint32_t, const Rgb&, int32_t)>
void DrawRows(const PqAlpha& m, SImage& img, const Rect& r, Point pos, const Rgb& s, const uint8_t* lut,
              int32_t ca)
{
    for (int y = r.top; y < r.bottom; y++) {
        const uint8_t* q = m.Row(y - pos.y) + (r.left - pos.x);
        uint32_t* d = img.buf + size_t(y) * size_t(img.w) + r.left;
        for (int x = 0; x < r.Width(); x++) {
            const int32_t k = lut ? lut[q[x]] : (q[x] * (ca + 1)) >> 8;
            if (k > 0) d[x] = Op(d[x], s, k);
        }
    }
}

} // namespace

void PqAlpha::Draw(SImage& img, Point pos, uint32_t argb, const uint8_t* lut, int mode) const
{
    Rect r;
    if (!buf || !img.buf || !r.IntersectRect(Rect(0, 0, img.w, img.h), Rect(pos, Size(w, h)))) return;
    // Inside with a tone table: what the mask does not reach counts as mask value 0.
    if (mode == kInside && lut) img.TintOutside(r, (argb & 0x00FFFFFFu) | uint32_t(lut[0]) << 24);
    const Rgb s{{Chan(argb, 0), Chan(argb, 1), Chan(argb, 2)}};
    const int32_t ca = Chan(argb, 3);
    switch (mode) {
    case kReplace: DrawRows<Replace>(*this, img, r, pos, s, lut, ca); break;
    case kOver: DrawRows<Over>(*this, img, r, pos, s, lut, ca); break;
    case kBehind: DrawRows<Behind>(*this, img, r, pos, s, lut, ca); break;
    case kInside: DrawRows<Inside>(*this, img, r, pos, s, lut, ca); break;
    default: break;
    }
}
