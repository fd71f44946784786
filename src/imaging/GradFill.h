// Painting with a gradient's colour table into an image: the plain rectangle fill of the
// interface, the gloss preview, and the masked linear or radial fill of the effects. Every
// fill samples a table of at most 1001 entries, stepping through it in fixed point.
#pragma once

#include "imaging/GradData.h"
#include "imaging/Vec3.h"
#include "platform/Rect.h"

#include <cstdint>
#include <initializer_list>

class PqAlpha;
class SImage;

// The linear gradient from gd.p1 to gd.p2 over the pixels of gd.rct: opaque entries replace a
// pixel, translucent ones are laid over it.
void FillGradient(SImage& si, const GradData& gd);

// A stop of a fill written out in code: position, opacity and colour 0xRRGGBB.
struct LinearStop {
    float pos, opacity;
    uint32_t rgb;
};
// FillGradient of a gradient made of these stops, from p1 to p2 over r: the backgrounds the
// interface paints.
void FillLinear(SImage& si, const Rect& r, Point p1, Point p2, std::initializer_list<LinearStop> stops);

// Lightens the pixels of gd.rct toward white by the gradient's alpha times mask (one byte per
// pixel of gd.rct, rows of its width); alpha is kept.
void GlossGradient(SImage& si, const uint8_t* mask, const GradData& gd);

// How FillGradientMask combines the gradient with the pixels.
enum GradMode { kGradReplace = 0, kGradOver = 1, kGradBehind = 2, kGradInside = 3 };

// Paints gd through mask placed at pos: linear from a to b, or (radial non-zero) around a with
// the radius |b - a|; the opacity scales the gradient's alpha.
void FillGradientMask(SImage& si, const PqAlpha& mask, Point pos, const GradData& gd, const Vec3& a,
                      const Vec3& b, float opacity, int mode, int radial);
