// An object record of the oldest project files, as their reader fills it in; the shape and
// text objects convert it into their own fields. Sizes and angles are as the old files kept
// them (rotation in turns, shadow angle in degrees, stroke width a twentieth of today's).
#pragma once

#include "imaging/PqOutline.h"
#include "imaging/Vec3.h"

#include <cstdint>
#include <string>

struct PqOldObj {
    // Outer part.
    std::string refname;
    float posx = 0, posy = 0;  // the object's centre
    float extra1 = 0, extra2 = 0;
    int32_t objtype = 1;  // 0 text, 1 shape, 2 picture

    // Base part.
    int32_t kind = 0;
    std::string text;
    float hstretch = 1;
    float height = 0, width = 0;  // a text's height is its font size
    float spacing = 0;
    float rotation = 0;  // turns
    int32_t flagA = 0;
    int32_t flip = 0;    // 1 mirrors x, 2 mirrors y
    int32_t flagB = 0;
    int32_t rotated = 0; // nonzero: rotation applies
    Vec3 color;
    int32_t strokeon = 0;
    int32_t shadowon = 0;
    int32_t shadowsize = 0;
    float strokeparam = 0;
    float strokewidth = 0;
    Vec3 strokecolor;
    int32_t shadowangle = 0;  // degrees
    int32_t shadowdist = 0;
    float shadowparam = 0;
    Vec3 shadowcolor;
    int32_t gradon = 0;
    int32_t gradangle = 0;  // degrees
    Vec3 gradcolor1, gradcolor2;
    float gradopacity1 = 0, gradopacity2 = 0;
    std::string font;
    int32_t fontflags = 0;
    PqOutline outline;  // present when kind is kOutlineKind
};

// The base part's kind that carries an outline record.
constexpr int32_t kOldOutlineKind = 4096;
