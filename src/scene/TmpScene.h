// A template: a whole document plus what the template view needs to lay it out.
#pragma once

#include "platform/Rect.h"
#include "scene/PqSceneHolder.h"

class TmpScene : public PqSceneHolder {
public:
    // Width over height of the canvas, measured when a collection is loaded; 1.0 before, and
    // for a canvas without height.
    float aspect = 1.0f;
    Rect trect;  // the thumbnail's place in the template view
    Rect crect;  // the thumbnail's grid cell
    int32_t marked = 0;

    // Brings the objects up to date at scale 1 and takes the canvas's aspect.
    void Measure();
};
