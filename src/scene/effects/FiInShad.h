// The inner shadow of a shape or text: its coverage blurred and moved, the tone curve
// inverted, drawn only over the shape's own pixels.
//
// This holds the settings, their stored record and the property keys; the drawing side
// (Measure, ClipRect, Render, ExportCr) is in FiShadowDraw.cpp.
#pragma once

#include "imaging/Vec3.h"
#include "platform/Rect.h"

#include <cstdint>
#include <string>

class Archive;
class PqAlpha;
class PqOutline;
class SImage;
struct Mat4;

struct FiInShad {
    static constexpr int32_t kVersion = 1;

    int32_t enable = 0;
    Vec3 color{0.0f, 0.0f, 0.0f};
    float opacity = 0.5f;
    float size = 1.0f;      // blur radius in document pixels (the form shows four times it)
    float choke = 50.0f;    // 0..100
    float distance = 2.0f;  // document pixels
    float angle = 0.7853982f;

    // Device values; never stored, copied or compared.
    float dsize = 0.0f, dangle = 0.0f, ddist = 0.0f;
    Rect rcont;

    int Load(Archive& ar);
    void Store(Archive& ar) const;
    void CopyTo(FiInShad& dst) const;
    bool IsEqual(const FiInShad& o) const;
    // Keys "enable", "color", "opacity", "size", "choke", "distance", "angle"; a set also
    // resets the device values to the raw ones until the next Measure.
    int GetParam(const std::string& key, intptr_t* value) const;
    void SetParam(const std::string& key, intptr_t value);

    void Measure(const Mat4& s);
    void ClipRect(Rect* rclip, const Rect& bounds, const Rect& window);
    void Inflate(Rect& r) const;
    void Render(SImage& gimg, Point p, const PqAlpha& ai, const Rect& rclip, float o);
    int ExportCr(SImage& si, PqOutline& ol, float o);

private:
    template <class Self, class K>
    static void Keys(Self& s, K& k);
};
