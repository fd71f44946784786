// Builds outlines from code: a path is given point by point with move, line and conic
// (quadratic) steps, and each closed contour is appended to the outline this object is. Two
// ready-made shapes come with it: the gloss area (a region bounded by a smooth curve and a
// large box) and the rounded square on which style samples are drawn.
//
// Builder coordinates are floats in the outline's own units; they are stored in 26.6 fixed
// point, truncated toward zero. The result is used like any other outline (transformed,
// rendered, exported); it is not reoriented here, so its points stay in the order given.
#pragma once

#include "imaging/PqOutline.h"
#include "imaging/Vec3.h"

#include <cstdint>
#include <vector>

// One pending point: 26.6 coordinates and the tag (1 on the curve, 0 a conic control point).
struct PathPnt {
    int32_t x = 0;
    int32_t y = 0;
    uint8_t tag = 1;
};

class CuShape : public PqOutline {
public:
    // Half size of the square that closes the gloss area.
    static constexpr float kBox = 1500.0f;

    // Frees the outline and forgets pending points; returns 0.
    int Reset();
    // Starts a contour; the previous one must have been closed (a traced check).
    void MoveTo(const Vec3& p);
    void LineTo(const Vec3& p);
    void ConicTo(const Vec3& c, const Vec3& p);
    // Appends the pending points as one contour (closed implicitly: the last point joins the
    // first) and clears them. Nothing happens without pending points. Returns 0.
    int ClosePath();

    // The part of the box of half size 1500 above the curve from p[3] back to p[0] (two conic
    // arcs with the controls p[2] and p[1], joined at their midpoint) and above the rays that
    // continue the curve's end tangents to the box; y grows downwards. Returns 0.
    int MakeHalfPlane(const Vec3 p[4]);
    // A square of half size a around the origin whose corners are conic arcs starting b from
    // the centre lines; a must exceed b (a traced check). Returns 0.
    int MakeRoundRect(float a, float b);

    std::vector<PathPnt> newpnts;
    Vec3 cur;  // the last point given to a path step

private:
    void Append(const Vec3& p, uint8_t tag);
};
