// The emboss of a shape or text: its coverage blurred, turned into a height field through one
// of eight contour curves scaled by the depth, and the pixels it has drawn lightened or
// darkened by the height difference seen along the light direction.
//
// This holds the settings, their stored record and the property keys; the drawing side
// (Measure, ClipRect, Render, ExportCr) is in FiEmbossDraw.cpp.
#pragma once

#include "platform/Rect.h"

#include <cstdint>
#include <string>

class Archive;
class PqAlpha;
class PqOutline;
class SImage;
struct Mat4;

struct FiEmboss {
    static constexpr int32_t kVersion = 1;

    int32_t enable = 0;
    float depth = 255.0f;  // 255 is 100 %
    float size = 1.0f;     // light distance in document pixels
    float angle = 1.5707964f;
    float soften = 1.0f;   // blur of the coverage in document pixels
    int32_t contour = 3;   // 0..7

    // Device values; never stored, copied or compared.
    float dsize = 0.0f, dangle = 0.0f, dblur = 0.0f;
    Rect rcont;

    int Load(Archive& ar);
    void Store(Archive& ar) const;
    void CopyTo(FiEmboss& dst) const;
    bool IsEqual(const FiEmboss& o) const;
    // Keys "enable", "depth", "size", "angle", "soften", "contour"; a set also resets the
    // device values to the raw ones until the next Measure.
    int GetParam(const std::string& key, intptr_t* value) const;
    void SetParam(const std::string& key, intptr_t value);

    void Measure(const Mat4& s);
    void ClipRect(Rect* rclip, const Rect& bounds, const Rect& window);
    void Render(SImage& gimg, Point p, const PqAlpha& ai, const Rect& rclip, float o);
    // The shading as a layer over si, an image of the outline's bounds (ExportCr) or placed at
    // device position at (ExportAt), for drawing over what the shape drew there, where that
    // is opaque; ol is the shape's outline.
    int ExportCr(SImage& si, PqOutline& ol, float o);
    int ExportAt(SImage& si, Point at, PqOutline& ol, float o);

private:
    template <class Self, class K>
    static void Keys(Self& s, K& k);
};
