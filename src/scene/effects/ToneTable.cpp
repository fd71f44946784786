/*
 * Builds the tone curve of the shadows and glows and the lookup table taken from it. FiToneKnots
 * places four knots on the diagonal and may move one x knot by the spread or choke. FiToneTable
 * runs a spline through those knots, inverts the result for two inner kinds, and scales each entry
 * by both opacities.
 */
#include "scene/effects/ToneTable.h"

#include "imaging/Spline.h"
#include "scene/IRound.h"
#include "scene/effects/FiCommon.h"

#include <algorithm>

namespace {

bool Inverted(FiTone kind) { return kind == FiTone::InnerShadow || kind == FiTone::InnerGlowEdge; }
bool Outer(FiTone kind) { return kind == FiTone::DropShadow || kind == FiTone::OuterGlow; }

}  // namespace

void FiToneKnots(FiTone kind, float amount, float radius, double x[4], double y[4])
{
    // Outside 0..100 the knots would stop increasing; damaged values are held at the ends.
    const double a = std::clamp(static_cast<double>(amount == amount ? amount : 0.0f), 0.0, 100.0);
    const bool moves = kind == FiTone::OuterGlow || IROUND(FiCap(radius)) > 0;
    x[0] = 0;
    x[1] = 0.02;
    x[2] = 0.98;
    x[3] = 1;
    if (moves) {
        // With an amount of 50, a drop shadow's x[2] becomes 0.53, so the curve reaches 0.98 at
        // about half the input coverage.
        if (Outer(kind))
            x[2] = 0.98 - 0.9 * a / 100;
        else
            x[1] = 0.02 + 0.9 * a / 100;
    }
    y[0] = 0;
    y[1] = 0.02;
    y[2] = 0.98;
    y[3] = 1;
}

void FiToneTable(FiTone kind, float amount, float radius, float opacity, float layerOpacity, uint8_t table[256])
{
    double x[4], y[4];
    FiToneKnots(kind, amount, radius, x, y);
    Spline curve;
    curve.Init(x, y, 4);
    const bool invert = Inverted(kind);
    for (int i = 0; i < 256; i++) {
        // The spline may overshoot between knots, so each value is held to 0..255.
        const double e = std::clamp(curve.Eval(i / 255.0) * 255.0, 0.0, 255.0);
        const double v = static_cast<double>(layerOpacity) * (invert ? 255.0 - e : e) * opacity;
        // With a layer opacity of 0.5 and an opacity of 1, an e of 255 gives 127.5, which is
        // stored as 127.
        table[i] = static_cast<uint8_t>(v > 0 ? (v < 255 ? v : 255) : 0);  // NaN from damage reads as 0
    }
}
