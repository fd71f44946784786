/*
 * Builds and serves one store entry's picture pyramid. CreateMips picks a halving count d and
 * centres the picture in a margin that makes both sides multiples of 2^d, either by copying or by
 * growing the moved-in picture's own buffer. BuildLevels then derives each level from the one
 * above with prim::SuperSample, and GetLevel picks a level by draw scale. Only level 0 goes to the
 * archive; Read rebuilds the rest.
 */
#include "imaging/MipImage.h"

#include "imaging/SImageMemory.h"
#include "imaging/Veri.h"
#include "platform/Archive.h"
#include "platform/kernels/ImagePrims.h"

#include <cstring>
#include <utility>

int MipImage::Set(const SImage& img0, const std::string& id_)
{
    id = id_;
    if (!img0.IsValid()) {
        FreeLevels();
        return 0;
    }
    return VERI(CreateMips(img0));
}

int MipImage::Set(SImage&& img0, const std::string& id_)
{
    id = id_;
    if (!img0.IsValid()) {
        FreeLevels();
        return 0;
    }
    return VERI(CreateMips(std::move(img0)));
}

void MipImage::FreeLevels()
{
    for (SImage& level : img) level.Free();
    imgs = 0;
}

int MipImage::ChooseHalvings(int w, int h)
{
    // Tries the deepest pyramid first and takes the first d whose padding stays under a tenth of
    // each side. 1000 by 600 fails at d = 8 (600 pads to 768) and passes at d = 7, giving 1024 by
    // 640 down to 8 by 5.
    for (int d = kMaxLevels - 1; d >= 1; d--) {
        const int64_t e = int64_t(1) << d;
        const int64_t pw = e * ((w + e - 1) / e) - w;
        const int64_t ph = e * ((h + e - 1) / e) - h;
        if ((pw == 0 || w / pw > 10) && (ph == 0 || h / ph > 10)) return d;
    }
    // Only an odd side of at most 10 fails even a single halving.
    return 0;
}

namespace {

// Level 0's size for a picture and its number of halvings: each side the next multiple of 2^d.
Size PaddedSize(int w, int h, int halvings)
{
    const int e = 1 << halvings;
    return Size(e * ((w + e - 1) / e), e * ((h + e - 1) / e));
}

// Places the picture at `at` in a transparent image of size, in the picture's own buffer:
// grown first, then each row moved to its place from the last row up (a row only ever moves
// to a later address, past the rows not yet moved), then the margins cleared.
bool PadInPlace(SImage& img, Size size, Point at)
{
    const int w0 = img.w, h0 = img.h, w = size.cx, h = size.cy;
    void* grown = SImageMemory::Grow(img.buf, size_t(w) * size_t(h) * 4);
    if (!grown) return false;
    uint32_t* p = static_cast<uint32_t*>(grown);
    img.buf = p;
    for (int y = h0 - 1; y >= 0; --y) std::memmove(p + size_t(y + at.y) * w + at.x, p + size_t(y) * w0, size_t(w0) * 4);
    std::memset(p, 0, size_t(at.y) * w * 4);
    for (int y = at.y; y < at.y + h0; ++y) {
        uint32_t* row = p + size_t(y) * w;
        std::memset(row, 0, size_t(at.x) * 4);
        std::memset(row + at.x + w0, 0, size_t(w - at.x - w0) * 4);
    }
    std::memset(p + size_t(at.y + h0) * w, 0, size_t(h - at.y - h0) * w * 4);
    img.w = w;
    img.h = h;
    return true;
}

}  // namespace

int MipImage::CreateMips(const SImage& img0)
{
    FreeLevels();
    if (!img0.IsValid()) return 0;
    const int d = ChooseHalvings(img0.w, img0.h);
    if (d == 0) {
        if (!img0.Copy(&img[0])) return 0;
        imgs = 1;
        return 1;
    }
    const Size size = PaddedSize(img0.w, img0.h, d);
    // d1/2 goes to the left and the rest to the right, so 25 spare columns split into 12 and 13.
    const int d1 = size.cx - img0.w, d2 = size.cy - img0.h;
    if (!VERI(img[0].Create(size.cx,size.cy,0,1))) return 0;
    if (!VERI_T("img0.Copy(img[0],CPoint(d1/2,d2/2))", img0.Copy(img[0], Point(d1 / 2, d2 / 2)))) {
        FreeLevels();
        return 0;
    }
    return BuildLevels(d);
}

int MipImage::CreateMips(SImage&& img0)
{
    FreeLevels();
    SImage picture = std::move(img0);
    if (!picture.IsValid()) return 0;
    const int d = ChooseHalvings(picture.w, picture.h);
    const Size size = PaddedSize(picture.w, picture.h, d);
    const Point at((size.cx - picture.w) / 2, (size.cy - picture.h) / 2);
    // With no halvings the picture is kept at its own size, unpadded.
    if (d > 0 && !PadInPlace(picture, size, at)) {
        VERI_NOMEM();
        return 0;
    }
    img[0] = std::move(picture);
    if (d == 0) {
        imgs = 1;
        return 1;
    }
    return BuildLevels(d);
}

int MipImage::BuildLevels(int d)
{
    // Level 0 already has sides that are multiples of 2^d, so last is its own size; the smallest
    // level is checked against it at the end.
    const Size last = PaddedSize(img[0].w, img[0].h, d);
    for (int m = 0; m < d; m++) {
        const SImage& src = img[m];
        SImage& dst = img[m + 1];
        const int w_ = src.w / 2, h_ = src.h / 2;
        // Exact halving needs even sides, which the padding guarantees for each of the d steps.
        if (!VERI_T("(w_*2==w)&&(h_*2==h)", (w_ * 2 == src.w) && (h_ * 2 == src.h)) ||
            !VERI(img[m+1].Create(w_,h_,0,0)) ||
            VERI_EC(prim::SuperSample(reinterpret_cast<const uint8_t*>(src.buf), src.w * 4, src.w,
                                      src.h, reinterpret_cast<uint8_t*>(dst.buf), dst.w * 4,
                                      dst.w, dst.h)) != prim::kOk) {
            FreeLevels();
            return 0;
        }
    }
    VERI_T("(w==m1)&&(h==m2)", (img[d].w << d == last.cx) && (img[d].h << d == last.cy));
    imgs = d + 1;
    return 1;
}

SImage* MipImage::GetLevel(const char* id_, float* scale)
{
    if (id_ == nullptr || id != id_) return nullptr;
    if (!VERI(imgs>0)) return nullptr;
    if (scale == nullptr) return &img[0];
    // Single precision throughout, so that 0.35 at factor 1/2 is not below 0.7·f.
    int i = 0;
    float f = 1.0f;
    // A scale of 0.3 passes f = 1 and f = 0.5 (0.3 < 0.35) and stops at 0.25, so the caller draws
    // level 2 at 1.2.
    while (i < imgs - 1 && *scale < 0.7f * f) {
        i++;
        f /= 2;
    }
    *scale = f;
    return &img[i];
}

int64_t MipImage::GetMemSize() const
{
    int64_t total = 0;
    for (int i = 0; i < imgs; i++) total += int64_t(img[i].GetMemSize());
    return total;
}

int MipImage::Write(Archive& ar, const std::string& id_) const
{
    if (id_ != id) return 0;
    ar << kVersion << id;
    // Only level 0 is written; Read rebuilds the reduced levels.
    VERI_T("img[0].Write(a)", img[0].Write(ar));
    return 1;
}

int MipImage::Read(Archive& ar)
{
    VERI(imgs==0);
    const int32_t version = ar.ReadInt();
    // The id is read before the version is checked, so a refused newer record still changes id.
    ar >> id;
    if (version > kVersion) return 0;
    SImage img0;
    if (!img0.Read(ar)) return 0;
    return VERI(CreateMips(std::move(img0)));
}
