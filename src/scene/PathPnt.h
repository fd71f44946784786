// Points of a contour under construction, in 26.6 fixed point with FreeType's outline tags,
// and the step that closes such a contour into an outline.
#pragma once

#include "imaging/PqOutline.h"
#include "imaging/Vec3.h"

#include <cstdint>
#include <vector>

struct PathPnt {
    int32_t x = 0, y = 0;  // the coordinate times 64, truncated toward zero
    uint8_t tag = FT_CURVE_TAG_ON;

    // Coordinates beyond what an outline can hold are clamped first; NaN becomes 0.
    static PathPnt From(const Vec3& p, uint8_t tag);
};

// Appends pts as one more contour of ol. 0 on success; nonzero, leaving ol as it was, when
// there are no points or the outline would exceed its counts.
int AppendContour(PqOutline& ol, const std::vector<PathPnt>& pts);
