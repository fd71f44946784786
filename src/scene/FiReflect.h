// The reflection every scene object carries: a mirror image of the object's finished rendering,
// placed below it and fading out. This holds its settings, their stored record and the
// property keys of the style form; the placement rectangles are rebuilt by each measurement.
#pragma once

#include "platform/Rect.h"

#include <cstdint>
#include <string>

class Archive;
class SImage;
class SvgEx;

struct FiReflect {
    static constexpr int32_t kVersion = 1;

    int32_t enable = 0;
    float opacity = 0.25f;  // opacity of the first mirrored row, 0..1
    float size = 0.5f;      // height relative to the object's height
    float pos = 0.0f;       // gap (negative: overlap) relative to the object's height

    // Placement in device pixels: never stored, copied or compared.
    Rect rsrc;  // the object's rectangle
    Rect r2;    // the whole reflection
    Rect r2c;   // the part of r2 inside the current window
    Rect r2c_;  // the part of the object that r2c mirrors

    // Reads a stored record; 0 for a version newer than ours. Short data throws ArchiveError.
    int Load(Archive& ar);
    void Store(Archive& ar) const;
    void CopyTo(FiReflect& dst) const;
    bool IsEqual(const FiReflect& o) const;
    // Keys "enable", "opacity", "size", "pos" (any case), in the form's units. The getter
    // leaves an unknown key's value alone and answers the enable flag.
    int GetParam(const std::string& key, intptr_t* value) const;
    void SetParam(const std::string& key, intptr_t value);

    // Drawing: placed below the object's rectangle r; the target window widened by the rows
    // the visible reflection mirrors; built from the object's finished image; composited
    // into the target before the object (returns 1); exported from an image of the object.
    void Measure(const Rect& r);
    void ExtendWindow(Rect& window);
    void Render(float o, const SImage& gimg, Point p);
    int Overlay(SImage& img, Point zpos, int blend);
    int Export(SvgEx* svg, SImage& si, float o);
};
