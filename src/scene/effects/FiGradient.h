// The fill of a shape or text: a solid colour, a linear or a radial gradient painted through
// the shape's coverage mask as the first thing in its image, and written as the shape's fill
// in the vector export. The fill has no enable flag: opacity 0 hides it.
#pragma once

#include "imaging/GradData.h"
#include "imaging/Vec3.h"
#include "platform/Rect.h"

#include <cstdint>
#include <string>

class Archive;
class PqAlpha;
class SImage;
class SvgEx;
struct Mat4;
namespace Json {
class Value;
}

struct FiGradient {
    static constexpr int32_t kVersion = 1;
    enum Kind { kSolid = 0, kLinear = 1, kRadial = 2 };

    FiGradient();

    int32_t fill = kSolid;
    Vec3 color{0.0f, 240.0f, 120.0f};  // pure red
    float opacity = 1.0f;
    float angle = 1.5707964f;  // direction of the linear gradient, radians
    float scale = 1.0f;        // length factor of the gradient axis
    float horg = 0.0f;         // origin of the gradient in the unit frame
    float vorg = 0.0f;
    GradData gd;

    // Device values, rebuilt by Measure and ClipRect; never stored, copied or compared.
    Vec3 ga, gb;  // gradient axis (radial: centre and a point on the rim)
    Rect rcont;   // mask area of the last render

    // Reads a stored record; 0 for a version newer than ours. Short data throws ArchiveError.
    int Load(Archive& ar);
    void Store(Archive& ar) const;
    void CopyTo(FiGradient& dst) const;
    bool IsEqual(const FiGradient& o) const;
    // Keys "fill", "color", "opacity", "angle", "gd", "scale", "vorg", "horg" (any case) in
    // the form's units. There is no enable flag, so the getter always answers 1.
    int GetParam(const std::string& key, intptr_t* value) const;
    void SetParam(const std::string& key, intptr_t value);
    // The solid colour of a JSON shape: "clr" with red "b", green "c", blue "d" (0..255).
    // 0 when the colour is missing or not made of numbers.
    int LoadJson(const Json::Value& value);

    // The gradient axis from the unit frame's half sizes and the placement p.
    void Measure(float boxw, float boxh, const Mat4& p);
    // rclip = window ∩ bounds, kept as our own area; whether it is not empty.
    bool ClipRect(Rect* rclip, const Rect& bounds, const Rect& window);
    // Paints through ai (covering rclip) into gimg at device offset p; o is the layer opacity.
    void Render(SImage& gimg, Point p, const PqAlpha& ai, const Rect& rclip, float o) const;
    // Fills the rectangle bb, or the writer's current path when bb is null. Returns 0.
    int Export(SvgEx* svg, const Rect* bb, float o) const;

private:
    template <class Self, class K>
    static void Keys(Self& s, K& k);
};
