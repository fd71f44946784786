#include "imaging/MipImage.h"

#include "imaging/Veri.h"
#include "platform/Archive.h"
#include "platform/kernels/ImagePrims.h"

#include <cstring>

int MipImage::Set(const SImage& img0, const std::string& id_)
{
    id = id_;
    if (!img0.IsValid()) {
        FreeLevels();
        return 0;
    }
    return VERI(CreateMips(img0));
}

void MipImage::FreeLevels()
{
    for (SImage& level : img) level.Free();
    imgs = 0;
}

int MipImage::ChooseHalvings(int w, int h)
{
    for (int d = kMaxLevels - 1; d >= 1; d--) {
        const int64_t e = int64_t(1) << d;
        const int64_t pw = e * ((w + e - 1) / e) - w;
        const int64_t ph = e * ((h + e - 1) / e) - h;
        if ((pw == 0 || w / pw > 10) && (ph == 0 || h / ph > 10)) return d;
    }
    return 0;
}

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
    const int e = 1 << d;
    const int m1 = (img0.w + e - 1) / e;
    const int m2 = (img0.h + e - 1) / e;
    const int w = e * m1, h = e * m2;
    const int d1 = w - img0.w, d2 = h - img0.h;
    if (!VERI(img[0].Create(w,h,0,1))) return 0;
    if (!VERI_T("img0.Copy(img[0],CPoint(d1/2,d2/2))", img0.Copy(img[0], Point(d1 / 2, d2 / 2)))) {
        FreeLevels();
        return 0;
    }
    for (int m = 0; m < d; m++) {
        const SImage& src = img[m];
        SImage& dst = img[m + 1];
        const int w_ = src.w / 2, h_ = src.h / 2;
        if (!VERI_T("(w_*2==w)&&(h_*2==h)", (w_ * 2 == src.w) && (h_ * 2 == src.h)) ||
            !VERI(img[m+1].Create(w_,h_,0,0)) ||
            VERI_EC(prim::SuperSample(reinterpret_cast<const uint8_t*>(src.buf), src.w * 4, src.w,
                                      src.h, reinterpret_cast<uint8_t*>(dst.buf), dst.w * 4,
                                      dst.w, dst.h)) != prim::kOk) {
            FreeLevels();
            return 0;
        }
    }
    const SImage& last = img[d];
    VERI_T("(w==m1)&&(h==m2)", (last.w == m1) && (last.h == m2));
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
    VERI_T("img[0].Write(a)", img[0].Write(ar));
    return 1;
}

int MipImage::Read(Archive& ar)
{
    VERI(imgs==0);
    const int32_t version = ar.ReadInt();
    ar >> id;
    if (version > kVersion) return 0;
    SImage img0;
    if (!img0.Read(ar)) return 0;
    return VERI(CreateMips(img0));
}
