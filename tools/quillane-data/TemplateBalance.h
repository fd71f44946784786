// Where a template's content sits on its canvas, measured from the drawn pixels: a designer
// places a lockup a little above the middle (the eye takes the geometric centre for low) and
// midway across, so that neither margin is left empty.
#pragma once

#include "TemplateSource.h"

#include <memory>
#include <vector>

class TmpScene;

// The free canvas around the drawn content, in canvas pixels. A shape spanning the canvas (a
// backdrop, a page frame) is the ground, not content, and is left out.
struct Margins {
    int top = 0, bottom = 0, left = 0, right = 0;
    bool empty = true;  // nothing drawn but the ground
};

Margins MeasureMargins(TmpScene& t, const TemplateNote& note);

// How far the content lies off where the eye wants it, in canvas pixels: the top margin
// against 45 % of the free height (positive when it sits low), the left margin against half
// the free width (positive when it sits right).
struct Offsets {
    float down = 0, across = 0;
};

Offsets BalanceOffsets(const Margins& m);

// A template holding copies of the given objects of another, on the same canvas and ground.
std::unique_ptr<TmpScene> CopyOfObjects(const TmpScene& t, const std::vector<size_t>& objs);
