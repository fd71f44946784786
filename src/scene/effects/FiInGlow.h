// The inner glow of a shape or text: light along the inside of its edge ("Edge") or in its
// centre ("Center"), from its own blurred coverage, drawn only over its own pixels.
//
// This holds the settings, their stored record and the property keys; the drawing side
// (Measure, ClipRect, Render, ExportCr) is in FiGlowDraw.cpp.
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

struct FiInGlow {
    static constexpr int32_t kVersion = 1;
    enum Style { kEdge = 0, kCenter = 1 };

    int32_t enable = 0;
    Vec3 color{0.0f, 120.0f, 240.0f};  // white
    float opacity = 0.75f;
    float size = 1.0f;    // blur radius in document pixels (the form shows four times it)
    float choke = 50.0f;  // 0..100
    int32_t style = kEdge;

    // Device values; never stored, copied or compared.
    float dsize = 0.0f;
    Rect rcont;

    int Load(Archive& ar);
    void Store(Archive& ar) const;
    void CopyTo(FiInGlow& dst) const;
    bool IsEqual(const FiInGlow& o) const;
    // Keys "enable", "color", "opacity", "size", "choke", "style"; a set also resets the
    // device radius to the raw one until the next Measure.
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
