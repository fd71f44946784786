// The gloss every scene object carries: a white highlight bounded by a curve of four points,
// rotated and fitted to the object's box, filled with a fading gradient. This holds its
// settings, their stored record and the property keys of the style form, and places, draws
// and exports the highlight (FiGlitterDraw.cpp).
//
// The gloss frame has y growing downwards, as the gloss-shape editor shows it: +-1000 are the
// edges of the object's box and the highlight covers what lies above the curve, so the default
// arch lights the upper part of an upright object.
#pragma once

#include "imaging/CuShape.h"
#include "imaging/Vec3.h"
#include "platform/Rect.h"

#include <cstdint>
#include <string>

class Archive;
struct Mat4;
class PqOutline;
class SImage;
class SvgEx;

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

    // Placement, rebuilt by every Measure; never stored, copied or compared.
    CuShape shape;  // the highlight's outline in device pixels
    Rect rcont;     // device bounds of shape
    Vec3 ga, gb;    // gradient axis in device pixels: full opacity at ga, faded at gb
    Vec3 box[4];    // the object's box in device pixels, corner after corner

    FiGlitter() = default;
    // Copies carry the settings only; their placement starts empty.
    FiGlitter(const FiGlitter& o) { o.CopyTo(*this); }
    FiGlitter& operator=(const FiGlitter& o)
    {
        if (this != &o) o.CopyTo(*this);
        return *this;
    }

    float Opacity() const { return tint.z; }

    // Builds the highlight for an object whose box in its unit frame has the half sizes boxw
    // and boxh and which P places in device pixels. Nothing when off.
    //
    // Unit frames run both ways: texts, library shapes, pictures and groups have y growing
    // downwards on the screen, shapes built from points or imported from page coordinates
    // upwards (their placement mirrors y). The highlight goes to the side of the box that is
    // upper on the screen, so it also stays on top when the user mirrors or turns an object
    // upside down; turning through a quarter turn moves it to the other side.
    void Measure(float boxw, float boxh, const Mat4& P);
    // Lightens the object's image where it already has coverage (alpha is kept: the gloss never
    // grows the silhouette); p maps device pixels into gimg; o is the object's opacity.
    void Render(float o, SImage& gimg, Point p);
    // The highlight as a path with its fill; the caller clips it (the shape's clip group).
    int Export(SvgEx* svg, float o);
    // The same inside a clip group of mask (a group's merged outline); nothing without one.
    int Export(SvgEx* svg, const PqOutline* mask, float o);
    // The same inside a clip group of the object's box: a picture has no outline of its own.
    int ExportBoxed(SvgEx* svg, float o);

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
};
