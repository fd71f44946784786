// The stroke of a shape or text: a band of even width centred on the transformed outline,
// filled with a solid colour or a gradient; the style decides which half shows (centre over
// everything, outside behind the fill, inside within it).
//
// This holds the settings, their stored record and the property keys; the drawing side
// (Measure, Render, Export) is in FiStrokeDraw.cpp.
#pragma once

#include "imaging/GradData.h"
#include "imaging/PqOutline.h"
#include "imaging/Vec3.h"
#include "platform/Rect.h"

#include <cstdint>
#include <string>

class Archive;
class SImage;
class SvgEx;
struct Mat4;

struct FiStroke {
    static constexpr int32_t kVersion = 1;
    enum Style { kCenter = 0, kOutside = 1, kInside = 2 };

    FiStroke();

    int32_t enable = 0;
    int32_t style = kOutside;
    int32_t fill = 0;  // 0 solid, 1 linear gradient, 2 radial gradient
    float opacity = 1.0f;
    float size = 5.0f;  // relative to the object's placement scale
    Vec3 color{0.0f, 0.0f, 0.0f};
    GradData gd;
    float gangle = 0.0f;  // radians
    float gscale = 1.0f;

    // Device values and built geometry; never stored, copied or compared.
    Vec3 ga, gb;
    Rect rcont;
    PqOutline ol;
    float dradius = 0.0f;

    int Load(Archive& ar);
    void Store(Archive& ar) const;
    void CopyTo(FiStroke& dst) const;
    bool IsEqual(const FiStroke& o) const;
    // Keys "enable", "style", "opacity", "size", "fill", "color", "gd", "gangle", "gscale".
    int GetParam(const std::string& key, intptr_t* value) const;
    void SetParam(const std::string& key, intptr_t value);

    void Measure(const Mat4& p, const PqOutline& shape, Rect& r, float boxw, float boxh);
    void Render(float o, SImage& gimg, Point p);
    int Export(SvgEx* svg, float o);

private:
    template <class Self, class K>
    static void Keys(Self& s, K& k);
};
