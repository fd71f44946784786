// The outer glow of a shape or text: its outline grown by the spread, rendered into a mask of
// its own, blurred, shaped by a tone curve and drawn behind it.
//
// This holds the settings, their stored record and the property keys; the drawing side
// (Measure, ClipRect, Render, Export) is in FiGlowDraw.cpp.
#pragma once

#include "imaging/PqOutline.h"
#include "imaging/Vec3.h"
#include "platform/Rect.h"

#include <cstdint>
#include <string>

class Archive;
class SImage;
class SvgEx;
struct Mat4;

struct FiOutGlow {
    static constexpr int32_t kVersion = 1;

    int32_t enable = 0;
    Vec3 color{0.0f, 240.0f, 120.0f};  // pure red
    float opacity = 0.75f;
    float size = 5.0f;    // blur radius in document pixels (the form shows four times it)
    float spread = 0.0f;  // 0..100

    // Device values and built geometry; never stored, copied or compared.
    float dsize = 0.0f;
    Rect rcont;
    PqOutline ol;

    int Load(Archive& ar);
    void Store(Archive& ar) const;
    void CopyTo(FiOutGlow& dst) const;
    bool IsEqual(const FiOutGlow& o) const;
    // Keys "enable", "color", "opacity", "size", "spread".
    int GetParam(const std::string& key, intptr_t* value) const;
    void SetParam(const std::string& key, intptr_t value);

    void Measure(const Mat4& s, const Mat4& p, const PqOutline& shape, Rect& r);
    void ClipRect(const Rect& window);
    void Inflate(Rect& r) const;
    // own: img holds the glow alone (replace), else the glow goes behind what img holds.
    void Render(float o, SImage& img, Point p, int own);
    int Export(SvgEx* svg, float o);

private:
    template <class Self, class K>
    static void Keys(Self& s, K& k);
};
