// The tone tables of the shadows and glows: a natural cubic spline through four knots shapes
// the blurred coverage, and the effect's opacity and the layer opacity are folded in, so that
// drawing is one 256-byte lookup per pixel.
#pragma once

#include <cstdint>

enum class FiTone {
    DropShadow,       // spread hardens the outer edge
    OuterGlow,        // as the drop shadow, but the spread always applies
    InnerShadow,      // choke moves the start inwards; inverted coverage
    InnerGlowEdge,    // as the inner shadow
    InnerGlowCenter,  // choke as above, coverage not inverted
};

// The knots for spread (outer kinds) or choke (inner kinds), 0..100 (clamped), at device
// radius r: the spread or choke moves its knot only where IROUND(min(r, 100)) > 0, except for
// the outer glow.
void FiToneKnots(FiTone kind, float amount, float radius, double x[4], double y[4]);

// table[i] = int(layerOpacity · f(e) · opacity), e the curve at i/255 scaled to 0..255 and
// f(e) = e, or 255 - e for the inverted kinds.
void FiToneTable(FiTone kind, float amount, float radius, float opacity, float layerOpacity, uint8_t table[256]);
