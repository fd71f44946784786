// The reflection every scene object carries: a mirror image of the object's finished rendering,
// placed below it and fading out. This holds its settings, their stored record and the
// property keys of the style form; the placement rectangles are rebuilt by each measurement.
// Placing, drawing, compositing and exporting are in FiReflectDraw.cpp.
//
// The reflection mirrors the object's finished image, which already carries the object's
// opacity, so none of the drawing operations takes an opacity of its own: the object's
// opacity reaches the reflection exactly once, in the raster pipeline and in SVG alike.
#pragma once

#include "imaging/SImage.h"
#include "platform/Rect.h"

#include <cstdint>
#include <string>

class Archive;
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
    SImage rimg;  // the rendered reflection, of r2c's size
    Rect rbuilt;  // the r2c that rimg was rendered for

    FiReflect() = default;
    // Copies carry the settings only; their placement and image start empty.
    FiReflect(const FiReflect& o) { o.CopyTo(*this); }
    FiReflect& operator=(const FiReflect& o)
    {
        if (this != &o) o.CopyTo(*this);
        return *this;
    }

    // Places r2 below the object's device rectangle r (with every effect but the reflection).
    // The size counts as 0..1 and the position as -0.25..0.25 of the object's height, so the
    // mirrored rows always lie inside the object. An empty r gives no reflection.
    void Measure(const Rect& r);
    // Called with the object's target window before it clips its effects: takes the visible
    // part of the reflection (r2c) and widens window by the object rows it mirrors, so that an
    // object above the window still renders what its reflection shows; a window wholly below
    // the object becomes those rows alone.
    void ExtendWindow(Rect& window);
    // The object's images moved by d: rimg is kept for the window part it mirrors, moved too.
    void Follow(Point d);
    // Builds rimg from the object's finished image gimg (p maps device pixels into gimg), which
    // must span the rows ExtendWindow asked for and r2c's columns.
    void Render(const SImage& gimg, Point p);
    // Composites rimg into the target with the object's composition code. Returns 1.
    int Overlay(SImage& img, Point zpos, int blend);
    // The object's whole composition: the reflection, then the object's image gimg, whose
    // device top-left is gpos, both with the object's code. A Clipping Mask clips with object
    // and reflection as one mask (two separate clips would each wipe out the other). An rimg
    // built for another window is rebuilt from gimg first. Returns 1.
    int Composite(SImage& img, Point zpos, int blend, const SImage& gimg, Point gpos);
    // Writes the reflection of si, the object rendered into an image exactly covering rsrc, as
    // an embedded picture at r2. Returns 0.
    int Export(SvgEx* svg, const SImage& si) const;

    // Reads a stored record; 0 for a version newer than ours. Short data throws ArchiveError.
    int Load(Archive& ar);
    void Store(Archive& ar) const;
    void CopyTo(FiReflect& dst) const;
    bool IsEqual(const FiReflect& o) const;
    // Keys "enable", "opacity", "size", "pos" (any case), in the form's units. The getter
    // leaves an unknown key's value alone and answers the enable flag.
    int GetParam(const std::string& key, intptr_t* value) const;
    void SetParam(const std::string& key, intptr_t value);
};
