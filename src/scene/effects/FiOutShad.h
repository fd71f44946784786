// The drop shadow of a shape or text: its coverage blurred, shaped by a tone curve, moved by a
// distance in a direction and drawn behind it.
//
// This holds the settings, their stored record and the property keys; the drawing side
// (Measure, ClipRect, Render, Export) is in FiShadowDraw.cpp.
#pragma once

#include "imaging/Vec3.h"
#include "platform/Rect.h"

#include <cstdint>
#include <string>

class Archive;
class PqAlpha;
class PqOutline;
class SImage;
class SvgEx;
struct Mat4;

struct FiOutShad {
    static constexpr int32_t kVersion = 1;

    int32_t enable = 0;
    Vec3 color{0.0f, 0.0f, 0.0f};
    float opacity = 0.3f;
    float size = 2.0f;      // blur radius in document pixels (the form shows four times it)
    float spread = 0.0f;    // 0..100
    float distance = 3.0f;  // document pixels
    float angle = 0.5235988f;

    // Device values; never stored, copied or compared.
    float dsize = 0.0f, dangle = 0.0f, ddist = 0.0f;
    int32_t dx = 0, dy = 0;
    Rect rcont;

    int Load(Archive& ar);
    void Store(Archive& ar) const;
    void CopyTo(FiOutShad& dst) const;
    bool IsEqual(const FiOutShad& o) const;
    // Keys "enable", "color", "opacity", "size", "spread", "distance", "angle"; a set also
    // resets the device values to the raw ones until the next Measure.
    int GetParam(const std::string& key, intptr_t* value) const;
    void SetParam(const std::string& key, intptr_t value);

    void Measure(const Mat4& s, Rect& r, const Rect& bounds);
    void ClipRect(Rect* rclip, const Rect& bounds, const Rect& window);
    void Inflate(Rect& r, int k) const;
    void Render(SImage& gimg, Point p, const PqAlpha& ai, const Rect& rclip, float o);
    int Export(SvgEx* svg, PqOutline& ol, float o);

private:
    template <class Self, class K>
    static void Keys(Self& s, K& k);
};
