// The gloss every scene object carries: a white highlight bounded by a curve of four points,
// rotated and fitted to the object's box, filled with a fading gradient. This holds its
// settings, their stored record and the property keys of the style form.
#pragma once

#include "imaging/Vec3.h"

#include <cstdint>
#include <string>

class Archive;
class PqOutline;
class SImage;
class SvgEx;
struct Mat4;

struct FiGlitter {
    static constexpr int32_t kVersion = 2;

    int32_t enable = 0;
    // The gloss colour triple handed out to the colour sliders: x and y are tints that are
    // copied but never stored or drawn; z is the gloss opacity 0..240 (240 is 100 %), so a
    // lightness shift scales the gloss strength.
    Vec3 tint{0.0f, 0.0f, 120.0f};
    float rotate = 0.0f;  // rotation of the gloss shape, degrees
    float grad = 0.5f;    // the far end of the gradient keeps (1 - grad) of the opacity
    float grada = 0.0f;   // gradient angle, degrees
    // The curve's points in the gloss frame, where +-1000 is the object's box edge.
    Vec3 pts[4] = {{-1000.0f, 500.0f, 0.0f}, {-500.0f, -500.0f, 0.0f}, {500.0f, -500.0f, 0.0f},
                   {1000.0f, 500.0f, 0.0f}};

    float Opacity() const { return tint.z; }

    // Reads a stored record; 0 for a version newer than ours. Short data throws ArchiveError.
    int Load(Archive& ar);
    void Store(Archive& ar) const;
    void CopyTo(FiGlitter& dst) const;
    bool IsEqual(const FiGlitter& o) const;
    // Keys "enable", "shape", "opacity", "rotate", "grad", "grada" (any case), in the form's
    // units; "shape" carries the address of four Vec3 points (the getter gives our own).
    // The getter leaves an unknown key's value alone and answers the enable flag.
    int GetParam(const std::string& key, intptr_t* value);
    void SetParam(const std::string& key, intptr_t value);

    // Drawing: placed from the unit frame's half sizes and the placement p, drawn over the
    // object's own coverage, exported as a path (inside mask's clip group when given).
    void Measure(float boxw, float boxh, const Mat4& p);
    void Render(float o, SImage& gimg, Point p);
    int Export(SvgEx* svg, float o);
    int Export(SvgEx* svg, const PqOutline* mask, float o);
};
