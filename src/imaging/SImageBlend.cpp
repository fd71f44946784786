// Compositing, tinting, flattening, the reflection's fading copy and shrinking.
#include "imaging/SImage.h"

#include "imaging/SImagePixel.h"
#include "imaging/Veri.h"
#include "platform/ThreadPool.h"
#include "platform/kernels/ImagePrims.h"

#include <algorithm>

using pixel::Ch;

namespace {

// The parts of a w by h image outside inner: the band above (full width), left and right
// (inner's rows) and below (full width). Returns how many bands there are.
int OutsideBands(const Rect& inner, int w, int h, Rect bands[4])
{
    // An empty inner gives one band, the whole image, so TintOutside of an empty rectangle tints
    // everything.
    if (inner.IsRectEmpty()) {
        bands[0] = Rect(0, 0, w, h);
        return 1;
    }
    // For an inner inside the image the bands never overlap, so TintOutside tints each pixel once.
    // Example: 10 by 8, inner (2, 3, 6, 5) gives (0, 0, 10, 3), (0, 3, 2, 5), (6, 3, 10, 5) and
    // (0, 5, 10, 8).
    int n = 0;
    if (inner.top > 0) bands[n++] = Rect(0, 0, w, inner.top);
    if (inner.left > 0) bands[n++] = Rect(0, inner.top, inner.left, inner.bottom);
    if (inner.right < w) bands[n++] = Rect(inner.right, inner.top, w, inner.bottom);
    if (inner.bottom < h) bands[n++] = Rect(0, inner.bottom, w, h);
    return n;
}

} // namespace

int SImage::Overlay(const SImage& img, Point pos, int blend)
{
    Rect r;
    // If either image is empty or they do not overlap, nothing is drawn and the result is still
    // success.
    if (!buf || !img.buf || !r.IntersectRect(Rect(0, 0, w, h), Rect(pos, Size(img.w, img.h))))
        return 1;
    // D in S keeps nothing where S is absent, so the pixels outside the intersection are cleared
    // before compositing.
    if (blend == 2) {
        Rect bands[4];
        const int n = OutsideBands(r, w, h, bands);
        for (int i = 0; i < n; i++) FillRect(bands[i], 0);
    }
    const int step = w * 4, istep = img.w * 4;
    // d and s point at the intersection's top-left in each image: pos (−3, 2) with r's corner at
    // (0, 2) starts s at img column 3, row 0.
    uint8_t* d = reinterpret_cast<uint8_t*>(buf + size_t(r.top) * w + r.left);
    const uint8_t* s = reinterpret_cast<const uint8_t*>(img.buf + size_t(r.top - pos.y) * img.w +
                                                        (r.left - pos.x));
    const int rw = r.Width(), rh = r.Height();
    int st = prim::kOk;
    // The first image passed is the left operand and the result lands in d: case 0 and the default
    // use the same operation with the operands swapped.
    switch (blend) {
    case 0:
        st = VERI_EC(prim::AlphaComp(s, istep, d, step, d, step, rw, rh, prim::AlphaOver));
        break;
    case 1:
        st = VERI_EC(prim::AlphaComp(d, step, s, istep, d, step, rw, rh, prim::AlphaOut));
        break;
    case 2:
        st = VERI_EC(prim::AlphaComp(d, step, s, istep, d, step, rw, rh, prim::AlphaIn));
        break;
    case 3:
        st = VERI_EC(prim::AlphaComp(s, istep, d, step, d, step, rw, rh, prim::AlphaAtop));
        break;
    case 4:
        st = VERI_EC(prim::AlphaComp(d, step, s, istep, d, step, rw, rh, prim::AlphaPlus));
        break;
    default:
        st = VERI_EC(prim::AlphaComp(d, step, s, istep, d, step, rw, rh, prim::AlphaOver));
        break;
    }
    return st == prim::kOk;
}

void SImage::TintRect(const Rect& rc, uint32_t argb, int mode)
{
    Rect r;
    if ((mode != 1 && mode != 3) || !buf || !r.IntersectRect(rc, Rect(0, 0, w, h))) return;
    // p is the tint premultiplied, blue, green, red by i: 0x80FF0000 gives a 128, inv 128 and red
    // (255·129) >> 8 = 128.
    const uint32_t a = argb >> 24, inv = 256 - a;
    uint32_t p[3];
    for (int i = 0; i < 3; i++) p[i] = (Ch(argb, 8 * i) * (a + 1)) >> 8;
    // Each call gets rows i0 to i1 − 1 counted from r.top, so no two calls write the same row.
    ParallelRows(r.Height(), r.Width(), [&](int i0, int i1) {
        for (int y = r.top + i0; y < r.top + i1; y++) {
            uint32_t* row = buf + size_t(y) * w;
            for (int x = r.left; x < r.right; x++) {
                const uint32_t px = row[x], A = px >> 24;
                uint32_t out;
                if (mode == 1) {
                    out = (((A * inv) >> 8) + a) << 24;
                    for (int i = 0; i < 3; i++) out |= (((Ch(px, 8 * i) * inv) >> 8) + p[i]) << (8 * i);
                } else {
                    // Mode 3 keeps the pixel's alpha and mixes in the tint scaled by it, so no
                    // channel can exceed A: with A 255, red 0 and the tint above, red becomes
                    // (255·128) >> 8 = 127.
                    if (A == 0) continue;
                    out = A << 24;
                    for (int i = 0; i < 3; i++) out |= ((Ch(px, 8 * i) * inv + A * p[i]) >> 8) << (8 * i);
                }
                row[x] = out;
            }
        }
    });
}

void SImage::TintOutside(const Rect& r, uint32_t argb)
{
    Rect bands[4];
    const int n = OutsideBands(r, w, h, bands);
    for (int i = 0; i < n; i++) TintRect(bands[i], argb, 3);
}

void SImage::Flatten(uint32_t bg)
{
    const size_t n = size_t(w) * size_t(h);
    // The alpha byte of bg is never read, and the result alpha is always 255.
    for (size_t k = 0; buf && k < n; k++) {
        const uint32_t px = buf[k], A = px >> 24;
        uint32_t out = 0xFF000000u;
        for (int sh = 0; sh < 24; sh += 8) out |= pixel::Over(Ch(px, sh), Ch(bg, sh), A) << sh;
        buf[k] = out;
    }
}

uint32_t BlendArgb(uint32_t dst, uint32_t argb)
{
    const uint32_t a = argb >> 24;
    // Blending 0x80FFFFFF over 0xFF000000 gives each channel (255·128) / 255 = 128 and clamps
    // alpha to 255, so the result is 0xFF808080.
    uint32_t out = std::min(a + (dst >> 24), 255u) << 24;
    for (int sh = 0; sh < 24; sh += 8) out |= ((Ch(argb, sh) * a + Ch(dst, sh) * (255 - a)) / 255) << sh;
    return out;
}

int SImage::ReflectFade(SImage& dest, int ys, int a, int b, float opacity) const
{
    // Rows are independent: those whose source row lies in the image are faded together, and
    // the first that does not is the traced failure, after the rows before it, as row by row.
    const int rows = dest.w == w && ys < h ? std::clamp(ys + 1, 0, std::max(dest.h, 0)) : 0;
    // Dest row i reads source row ys − i, so there are at most ys + 1 rows: ys 5 with dest.h 3
    // fills dest rows 0 to 2 from source rows 5, 4 and 3.
    const int top = ys;
    ParallelRows(rows, w, [&](int i0, int i1) {
        for (int i = i0; i < i1; i++) {
            // The factor falls from opacity·65536 at row a to 0 at row b, clamped to 0..65536
            // outside a..b; a fade of no height ends at once.
            float f = b != a ? opacity * 65536.0f * (1.0f - float(i - a) / float(b - a))
                             : (i < a ? opacity * 65536.0f : 0.0f);
            // With opacity 1, a 0 and b 10, row 5 gets f 32768, which halves every byte; rows at
            // or past b get 0 and are left untouched.
            f = std::clamp(f, 0.0f, 65536.0f);
            if (!(f >= 1.0f)) continue;  // also catches a NaN opacity
            const uint32_t F = static_cast<uint32_t>(f);
            const uint32_t* s = buf + size_t(top - i) * w;
            uint32_t* d = dest.buf + size_t(i) * dest.w;
            for (int x = 0; x < w; x++) {
                const uint32_t px = s[x];
                if (px == 0) continue;
                uint32_t out = 0;
                // Scaling all four bytes alike keeps the pixel premultiplied; the dest pixel is
                // overwritten, not blended.
                for (int sh = 0; sh < 32; sh += 8) out |= ((Ch(px, sh) * F) >> 16) << sh;
                d[x] = out;
            }
        }
    });
    // When dest is not filled the check below always fails: a short source leaves ys − rows at −1,
    // and rows 0 means the widths differ or ys lies outside 0 to h − 1.
    if (rows >= dest.h) return 1;
    ys -= rows;
    if (!VERI((ys>=0)&&(ys<h)&&(dest.w==w))) return 0;
    return 1;
}

int SImage::Downsample(SImage& dst) const
{
    // The caller creates dst, and its size sets the target; the result is 1 only when the
    // primitive returns 0.
    return VERI_EC(prim::SuperSample(reinterpret_cast<const uint8_t*>(buf), w * 4, w, h,
                                     reinterpret_cast<uint8_t*>(dst.buf), dst.w * 4, dst.w,
                                     dst.h)) == 0
               ? 1
               : 0;
}
