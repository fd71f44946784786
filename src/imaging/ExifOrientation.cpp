#include "imaging/ExifOrientation.h"

#include <cstring>

namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;
constexpr size_t kTiffStart = 6;  // after "Exif\0\0"

// Reads the TIFF block's numbers in its own byte order, refusing any read past its end.
struct TiffReader {
    const uint8_t* p;
    size_t n;
    bool big;
    bool U16(size_t at, uint16_t& v) const
    {
        if (at > n || n - at < 2) return false;
        v = big ? uint16_t(p[at] << 8 | p[at + 1]) : uint16_t(p[at + 1] << 8 | p[at]);
        return true;
    }
    bool U32(size_t at, uint32_t& v) const
    {
        uint16_t a, b;
        if (!U16(at, a) || !U16(at + 2, b)) return false;
        v = big ? uint32_t(a) << 16 | b : uint32_t(b) << 16 | a;
        return true;
    }
};

}  // namespace

int ExifOrientation::Read(const uint8_t* data, size_t size)
{
    if (!data || size < kTiffStart + 8 || std::memcmp(data, "Exif\0\0", kTiffStart) != 0) return 1;
    const uint8_t* t = data + kTiffStart;
    const bool big = t[0] == 'M' && t[1] == 'M';
    if (!big && !(t[0] == 'I' && t[1] == 'I')) return 1;
    const TiffReader r{t, size - kTiffStart, big};
    uint16_t magic = 0, count = 0;
    uint32_t ifd = 0;
    if (!r.U16(2, magic) || magic != 42 || !r.U32(4, ifd) || !r.U16(ifd, count)) return 1;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t entry = size_t(ifd) + 2 + 12 * size_t(i);
        uint16_t tag = 0, type = 0, value = 0;
        uint32_t n = 0;
        if (!r.U16(entry, tag) || !r.U16(entry + 2, type) || !r.U32(entry + 4, n) || !r.U16(entry + 8, value))
            return 1;
        if (tag != kOrientationTag) continue;
        return type == kShortType && n == 1 && value >= 1 && value <= 8 ? value : 1;
    }
    return 1;
}

ExifOrientation::ExifOrientation(int o, int w, int h)
    : o_(o >= 1 && o <= 8 ? o : 1), w_(w), h_(h), swap_(o_ >= 5) {}

// The upright position of stored pixel (x, y): mirrored for 2 and 4, turned half round for 3,
// transposed for 5, turned a quarter clockwise for 6, transposed the other way for 7 and
// turned a quarter anticlockwise for 8.
long long ExifOrientation::Offset(int x, int y) const
{
    int ux = x, uy = y;
    switch (o_) {
    case 2: ux = w_ - 1 - x; break;
    case 3: ux = w_ - 1 - x, uy = h_ - 1 - y; break;
    case 4: uy = h_ - 1 - y; break;
    case 5: ux = y, uy = x; break;
    case 6: ux = h_ - 1 - y, uy = x; break;
    case 7: ux = h_ - 1 - y, uy = w_ - 1 - x; break;
    case 8: ux = y, uy = w_ - 1 - x; break;
    default: break;
    }
    return static_cast<long long>(uy) * Width() + ux;
}

long long ExifOrientation::RowStart(int y) const { return Offset(0, y); }

long long ExifOrientation::Step() const { return w_ > 1 ? Offset(1, 0) - Offset(0, 0) : 1; }
