// What the effect records share beyond their keys: the version that begins every record, the
// comparison rules, device values derived from the object's transforms, the margins kept
// around blurred masks, and the blurred-mask steps of drawing and export.
//
// Every blur radius, margin and offset of the shadows and glows is capped at kFiReach device
// pixels, so that a large zoom or setting never makes masks of unbounded size.
#pragma once

#include "imaging/Vec3.h"
#include "platform/Rect.h"

#include <cstdint>

class Archive;
struct Mat4;
class PqAlpha;
class PqOutline;

constexpr float kFiReach = 100.0f;

// Reads the int32 version that begins a record: false when it is newer than own (a damaged
// negative version counts as unknown too), and Load then returns 0.
bool FiReadVersion(Archive& ar, int32_t own, int32_t* version = nullptr);

// Colours compare near within one unit of the 0..240 scale.
bool FiColorsNear(const Vec3& a, const Vec3& b);

// The comparison gates of the records: enable flags equal, then either both off or (opacities
// equal, then either opacity 0 or the rest equal).
template <class Rest>
bool FiEqualWhenOn(int32_t enableA, int32_t enableB, float opacityA, float opacityB, Rest rest)
{
    if (enableA != enableB) return false;
    if (enableA == 0) return true;
    if (opacityA != opacityB) return false;
    return opacityA == 0 || rest();
}
// Without an opacity gate (the emboss).
template <class Rest>
bool FiEqualWhenOn(int32_t enableA, int32_t enableB, Rest rest)
{
    return enableA == enableB && (enableA == 0 || rest());
}
// Without an enable flag (the fill): opacities equal, then opacity 0 or the rest equal.
template <class Rest>
bool FiEqualWhenVisible(float opacityA, float opacityB, Rest rest)
{
    return opacityA == opacityB && (opacityA == 0 || rest());
}

// The mean length of the images of the unit x and y vectors: how sizes scale with m.
float FiMeanScale(const Mat4& m);

// A length and a direction (radians) passed through s without its translation: the device
// distance and angle (0..2π) of a shadow or light offset.
struct FiPolar {
    float dist;
    float angle;
};
FiPolar FiPolarThrough(const Mat4& s, float dist, float angle);

// v held within ±100 (the controls give 0..100; only damaged data goes below, and its reach
// in pixels would not fit an int); a damaged NaN reads as 0.
inline float FiCap(float v) { return v < kFiReach ? (v > -kFiReach ? v : -kFiReach) : v >= kFiReach ? kFiReach : 0.0f; }
// The whole-pixel offset of a direction and a distance, the distance capped.
Point FiPixelOffset(float angle, float dist);
// The unit of the margins: max(1, int(min(radius, 100) + 0.5)).
int FiMarginUnit(float radius);
// Grows r by k margin units on every side; r must not be empty (a traced check).
void FiInflate(Rect& r, float radius, int k);
// rr = rr ∪ add, traced under text: a union that comes out empty is reported.
int FiUnite(Rect& rr, const Rect& add, const char* text);

// The mask area protocol of the blurred effects that read the object's mask: the part of
// bounds whose copy moved by offset is visible in window (grown by 3n) becomes rcont, is united
// into rclip, and rcont then grows by 3n for the blur. False (rcont empty, rclip unchanged)
// when nothing of it is visible.
bool FiMaskArea(Rect& rclip, const Rect& bounds, const Rect& window, Point offset, int n, Rect& rcont);

// The mask steps of drawing a blurred effect: out = the part of the object's mask ai (which
// covers rclip) that falls inside rcont, blurred with radius. 0 when rcont is empty or the
// mask cannot be had.
int FiBlurredMask(const PqAlpha& ai, const Rect& rclip, const Rect& rcont, float radius, PqAlpha& out);

// The mask steps of exporting an inner effect: r1 = ol's bounds grown by three radii (capped),
// out = ol rendered into a mask of r1 and blurred. 0 when nothing can be drawn.
int FiBlurredOutline(PqOutline& ol, float radius, PqAlpha& out, Rect& r1);
