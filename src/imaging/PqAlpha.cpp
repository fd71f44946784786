#include "imaging/PqAlpha.h"

#include "imaging/SImageMemory.h"
#include "imaging/Veri.h"
#include "platform/kernels/ImagePrims.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

uint8_t* PqAlpha::Init(int nw, int nh)
{
    Free();
    if (nw < 0 || nh < 0) return nullptr;
    // One byte at least, so that an empty clip still yields a buffer its caller can trace.
    const size_t n = size_t(nw) * size_t(nh);
    // Pixel indices are ints throughout the effects: a larger mask is refused outright.
    if (n > size_t(INT_MAX)) return nullptr;
    buf = static_cast<uint8_t*>(SImageMemory::Alloc(n ? n : 1, true));
    if (!buf) return nullptr;
    w = nw;
    h = nh;
    return buf;
}

void PqAlpha::Free()
{
    SImageMemory::Free(buf);
    buf = nullptr;
    w = h = 0;
}

void PqAlpha::Swap(PqAlpha& o)
{
    std::swap(buf, o.buf);
    std::swap(w, o.w);
    std::swap(h, o.h);
}

void PqAlpha::Paste(const PqAlpha& src, int x, int y)
{
    if (!buf || !src.buf) return;
    Rect r;
    if (!r.IntersectRect(Rect(0, 0, w, h), Rect(x, y, x + src.w, y + src.h))) return;
    for (int row = r.top; row < r.bottom; row++)
        std::memcpy(Row(row) + r.left, src.Row(row - y) + (r.left - x), size_t(r.Width()));
}

int PqAlpha::Blur(float radius, PqAlpha& dst)
{
    PqAlpha out;
    if (!out.Init(w, h)) {
        VERI_NOMEM();
        return 1;
    }
    // Blur radii are capped far below this by every caller; the cap keeps the cast defined.
    const float capped = std::isfinite(radius) ? std::fmin(std::fmax(radius, -1e6f), 1e6f) : 0.0f;
    const int r = static_cast<int>(std::lround(capped));
    if (r > 0) {
        const size_t dlt = size_t(r) * size_t(w + 1);
        uint8_t* b0 = buf;
        uint8_t* b1 = out.buf;
        const int rw = w - 2 * r, rh = h - 2 * r;
        // A mask not wider and higher than 2r has no inner region: the filter refuses it.
        const bool fits = rw > 0 && rh > 0;
        VERI_EC_T("ippiFilterBox_8u_C1R(b0+dlt,w,b1+dlt,w,roi,mask,anchor)",
                  fits ? prim::BoxFilter(b0 + dlt, w, b1 + dlt, w, rw, rh, r) : int(prim::kErrSize));
        if (fits)
            VERI_EC_T("ippiFilterBox_8u_C1IR(b1+dlt,w,roi,mask,anchor)",
                      prim::BoxFilterInPlace(b1 + dlt, w, rw, rh, r));
    } else if (buf) {
        std::memcpy(out.buf, buf, size_t(w) * size_t(h));
    }
    dst.Free();
    dst.Swap(out);
    return 1;
}
