// A placed picture. Its pixels live once in the image store (StBase::bitman) as a pyramid and
// are named by bmid; the object holds the id, its placement, a colour shift and its opacity.
// Its unit frame is the full-size pixel grid of the stored level 0 (margin included) centred
// on the origin, so an identity placement shows the picture at its natural size around the
// document's origin. It renders by warping the pyramid level that suits the current scale
// with cubic interpolation; a picture whose id the store does not hold has no bounds and
// draws nothing.
#pragma once

#include "imaging/Mat4.h"
#include "imaging/Vec3.h"
#include "scene/PqObj.h"

#include <string>

class PqBitmap : public PqObj {
public:
    static constexpr int32_t kVersion = 1;
    // The neutral colour shift (hue, saturation, lightness on 0..240).
    static constexpr Vec3 kNeutralShift{119.5f, 120.0f, 120.0f};

    PqBitmap() { type = PQO_BITMAP; }

    void CopyTo(PqObj* dst) const override;
    int IsEqual(const PqObj* o, EqualBy by = kEqualState) const override;
    void GetColorRefs(std::vector<Vec3*>& refs, int selonly) override;
    // Only "styles.general.opacity" (exactly so) on a selected picture, in percent.
    bool GetParam(const char* path, intptr_t* value) override;
    void SetParam(const char* path, intptr_t value) override;
    int Update(const Mat4& m0, const Mat4& ms, const Mat4& mo) override;
    int Render(SImage& img, Point zpos) override;
    int RenderWithin(SImage& img, Point zpos, const Rect& area) override;
    void ShiftSelected(Point d) override;
    int Load(Archive& ar) override;
    int Store(Archive& ar) override;
    int Export(SvgEx* svg) override;

    // Points the object at another stored picture and names it; the next update and render
    // use the new picture.
    void SetBitmap(const std::string& id, const std::string& name);

    std::string bmid;
    Mat4 dmat;                   // pixels of the chosen level to device pixels (last update)
    Vec3 cshift = kNeutralShift;
    SImage* si = nullptr;        // the level chosen by the last update, owned by the store

private:
    // The geometry step of Update: the level, dmat and the bounds measured anew.
    void Place(const Mat4& m0, const Mat4& mo);
    // Warps the chosen level into dst, whose pixel (0, 0) lies at device point origin, then
    // applies the colour shift and opacity.
    int WarpInto(SImage& dst, Point origin) const;
};
