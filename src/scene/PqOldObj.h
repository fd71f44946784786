// An object record of the oldest project files (versions 0 to 9), read only: an outer part
// (position, kind) around a base part (text, size, fill, stroke, shadow, gradient, font and
// for shapes an outline). The shape and text objects convert it with ImportLegacy.
#pragma once

#include "imaging/PqOutline.h"
#include "imaging/Vec3.h"

#include <cstdint>
#include <string>

class Archive;

struct PqOldObj {
    static constexpr int32_t kOuterVersion = 1;
    static constexpr int32_t kBaseVersion = 3;
    // A base part of this kind ends with an outline record.
    static constexpr int32_t kKindOutline = 4096;

    // Reads the outer part with its base part; 0 for a newer version or a damaged font or
    // outline. The archive's own errors propagate.
    int Load(Archive& ar);

    // Outer part.
    int32_t outerversion = 0;
    std::string refname;
    float posx = 0, posy = 0, extra1 = 0, extra2 = 0;  // centre of the object; extras unused
    int32_t objtype = 0;                              // 0 text, 1 shape, 2 picture

    // Base part.
    int32_t version = 0;
    int32_t kind = 0;
    std::string text;
    float hstretch = 1;
    float height = 0, width = 0;  // for a text the height is the font size
    float spacing = 0;            // letter spacing in pixels
    float rotation = 0;           // in turns, when rotated is nonzero
    int32_t flagA = 0;
    int32_t flip = 0;             // 1 or 2: mirrored in one of the axes
    int32_t flagB = 0;
    int32_t rotated = 0;
    Vec3 color;
    int32_t strokeon = 0;
    int32_t shadowon = 0;
    int32_t shadowsize = 0;
    float strokeparam = 0;        // stroke opacity
    float strokewidth = 0;
    Vec3 strokecolor;
    int32_t shadowangle = 0;      // degrees
    int32_t shadowdist = 0;
    float shadowparam = 0;        // shadow opacity
    Vec3 shadowcolor;
    int32_t gradon = 0;
    int32_t gradangle = 0;        // degrees
    Vec3 gradcolor1, gradcolor2;
    float gradopacity1 = 0, gradopacity2 = 0;
    std::string font;
    int32_t fontflags = 0;
    PqOutline outline;            // only when kind is kKindOutline

private:
    int LoadBase(Archive& ar);
};
