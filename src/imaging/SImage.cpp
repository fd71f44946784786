/*
 * Owns a 32-bit pixel buffer of w×h, allocated through SImageMemory and capped below 2^30 pixels,
 * and copies, blends, fills and converts it to and from archive records and pixel buffers. Create
 * and Free keep buf, w and h in step. Most methods leave a null buffer alone or report it.
 */
#include "imaging/SImage.h"

#include "imaging/SImageMemory.h"
#include "imaging/Veri.h"
#include "platform/Archive.h"
#include "platform/ThreadPool.h"
#include "platform/window/PixelBuffer.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>

// The archive record stores the pixels as they lie in memory, blue byte first.
static_assert(std::endian::native == std::endian::little);

namespace {

// Images must stay below 2^30 pixels so that their byte count fits in 32 bits.
constexpr int64_t kMaxPixels = int64_t(1) << 30;

} // namespace

SImage::SImage(SImage&& o) noexcept : buf(o.buf), w(o.w), h(o.h)
{
    o.buf = nullptr;
    o.w = o.h = 0;
}

SImage& SImage::operator=(SImage&& o) noexcept
{
    if (this != &o) {
        Free();
        std::swap(buf, o.buf);
        std::swap(w, o.w);
        std::swap(h, o.h);
    }
    return *this;
}

int SImage::Create(int _w, int _h, uint32_t color, int fill)
{
    Free();
    if (_w <= 0 || _h <= 0) return 1;
    const int64_t n = int64_t(_w) * _h;
    const bool zero = fill && color == 0;
    // Counts of 2^30 pixels or more are refused before allocating, for example 32768×32768. A zero
    // fill is left to the allocator; any other fill colour is written afterwards.
    uint32_t* p = n >= kMaxPixels ? nullptr : static_cast<uint32_t*>(SImageMemory::Alloc(size_t(n) * 4, zero));
    if (!p) {
        VERI_NOMEM();
        return 0;
    }
    buf = p;
    w = _w;
    h = _h;
    if (fill && !zero) Fill(color);
    return 1;
}

int SImage::Recreate(int _w, int _h)
{
    // An image of the same size keeps its buffer and is cleared to 0; otherwise Create allocates a
    // new buffer.
    if (!buf || _w != w || _h != h) return Create(_w, _h, 0);
    Fill(0);
    return 1;
}

void SImage::Free()
{
    SImageMemory::Free(buf);
    buf = nullptr;
    w = h = 0;
}

size_t SImage::GetMemSize() const
{
    if (!VERI_T("buf!=NULL", buf != nullptr)) return 0;
    return size_t(w) * size_t(h) * 4;
}

int SImage::Copy(SImage* d) const
{
    if (d == this) return 1;
    // Create with fill 0 allocates the target without filling it. A source without pixels leaves
    // the target empty, because Create returns 1 for a zero size.
    if (!VERI(d->Create(w,h,0,0))) return 0;
    if (buf) std::memcpy(d->buf, buf, size_t(w) * size_t(h) * 4);
    return 1;
}

int SImage::Copy(SImage& dst, Point offset) const
{
    if (!VERI_T("dst.buf!=NULL", dst.buf != nullptr)) return 0;
    Rect r;
    // Rows and columns outside dst are cut. With a 10×10 source at offset (-3, 2) in an 8×8
    // target, rows 2..7 and columns 0..6 are written, starting from source column 3 and row 0.
    if (!buf || !r.IntersectRect(Rect(0, 0, dst.w, dst.h), Rect(offset, Size(w, h)))) return 1;
    for (int y = r.top; y < r.bottom; y++)
        std::memcpy(dst.buf + size_t(y) * dst.w + r.left,
                    buf + size_t(y - offset.y) * w + (r.left - offset.x), size_t(r.Width()) * 4);
    return 1;
}

int SImage::CopyA(SImage& dst, Point offset) const
{
    if (!VERI_T("dst.buf!=NULL", dst.buf != nullptr)) return 0;
    Rect r;
    if (!buf || !r.IntersectRect(Rect(0, 0, dst.w, dst.h), Rect(offset, Size(w, h)))) return 1;
    for (int y = r.top; y < r.bottom; y++) {
        const uint32_t* s = buf + size_t(y - offset.y) * w + (r.left - offset.x);
        uint32_t* d = dst.buf + size_t(y) * dst.w + r.left;
        for (int x = 0; x < r.Width(); x++) {
            const uint32_t sp = s[x], dp = d[x];
            // The result's alpha is the source's plus 100, capped at 255. Each colour byte takes
            // 155/255 of the source and 100/255 of the target, so 200 over 100 gives (31000 +
            // 10000) / 255 = 160.
            uint32_t out = std::min((sp >> 24) + 100u, 255u) << 24;
            for (int sh = 0; sh < 24; sh += 8)
                out |= ((sp >> sh & 255) * 155 + (dp >> sh & 255) * 100) / 255 << sh;
            d[x] = out;
        }
    }
    return 1;
}

int SImage::Fill(uint32_t color)
{
    if (!buf) return 0;
    const size_t n = size_t(w) * size_t(h);
    // The rows are split across ParallelRows' ranges, and each range fills only its own rows. The
    // return value is the pixel count.
    ParallelRows(h, w, [&](int y0, int y1) { std::fill(buf + size_t(y0) * w, buf + size_t(y1) * w, color); });
    return static_cast<int>(n);
}

void SImage::FillRect(const Rect& rc, uint32_t color)
{
    Rect r;
    if (!buf || !r.IntersectRect(rc, Rect(0, 0, w, h))) return;
    for (int y = r.top; y < r.bottom; y++) {
        uint32_t* row = buf + size_t(y) * w;
        std::fill(row + r.left, row + r.right, color);
    }
}

uint32_t* SImage::Pixel(int x, int y)
{
    if (!buf || x < 0 || y < 0 || x >= w || y >= h) return nullptr;
    return buf + size_t(y) * w + x;
}

const uint32_t* SImage::Pixel(int x, int y) const { return const_cast<SImage*>(this)->Pixel(x, y); }

int SImage::Read(Archive& ar)
{
    int32_t version, _w, _h;
    ar >> version >> _w >> _h;
    Free();
    // A damaged record must neither reach the out-of-memory report nor allocate more than
    // the archive holds.
    if (version > 1 || _w <= 0 || _h <= 0 || int64_t(_w) * _h >= kMaxPixels) return 0;
    const size_t bytes = size_t(_w) * size_t(_h) * 4;
    if (ar.Remaining() < bytes) return 0;
    if (!VERI(Create(_w,_h,0,0))) return 0;
    ar.Read(buf, bytes);
    return 1;
}

int SImage::Write(Archive& ar) const
{
    const int ok = VERI_T("buf!=NULL", buf != nullptr) ? 1 : 0;
    // Even without pixels the record is written whole, so the archive stays in step.
    ar << int32_t(1) << int32_t(ok ? w : 0) << int32_t(ok ? h : 0);
    if (ok) ar.Write(buf, size_t(w) * size_t(h) * 4);
    return ok;
}

int SImage::FromPixelBuffer(const PixelBuffer& pb)
{
    Free();
    if (pb.width <= 0 || pb.height <= 0 ||
        pb.pixels.size() != size_t(pb.width) * size_t(pb.height))
        return 0;
    if (!Create(pb.width, pb.height, 0, 0)) return 0;
    // Alpha is forced opaque, because the top byte of the source pixels is not taken as alpha
    // here.
    for (size_t i = 0; i < pb.pixels.size(); i++) buf[i] = pb.pixels[i] | 0xFF000000u;
    return 1;
}

int SImage::FromStraightPixels(const PixelBuffer& pb)
{
    if (!FromPixelBuffer(pb)) return 0;
    // This overwrites the opaque copy with the original words, alpha included, and then
    // premultiplies them. FromPixelBuffer serves only for its checks and its allocation.
    std::copy(pb.pixels.begin(), pb.pixels.end(), buf);
    Premultiply();
    return 1;
}

int SImage::ToPixelBuffer(PixelBuffer& pb) const
{
    if (!IsValid()) {
        pb = PixelBuffer();
        return 0;
    }
    pb.width = w;
    pb.height = h;
    pb.pixels.assign(buf, buf + size_t(w) * size_t(h));
    return 1;
}
