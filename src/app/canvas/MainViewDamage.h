// What one frame of the canvas showed, in enough detail to tell which part of the window the
// next frame changes: the top-level objects with their rectangles and cache stamps, the
// selection frames, the caret and the rubber band. Everything outside the damage is the same
// pixels in both frames, so only the damage need reach the screen.
#pragma once

#include "platform/Rect.h"

#include <cstdint>
#include <vector>

class PqObj;

struct ViewFrame {
    struct Item {
        const PqObj* obj = nullptr;
        Rect rect;           // canvas pixels, with effects and reflection
        uint64_t stamp = 0;  // the object's cache stamp after the frame
        int32_t blend = 0;
        bool changed = false;  // its cached rendering was stale when the frame began
    };
    bool valid = false;
    Size size;
    Point zpos;
    uint64_t background = 0;  // which build of the background the frame was drawn on
    bool whole = false;       // something in the frame reaches every pixel
    std::vector<Item> items;  // bottom first
    std::vector<Rect> frames;
    int phase = 0;
    Rect caret, band;
};

// The client rectangle the new frame changes against the old one (all of it when the two
// cannot be compared).
Rect FrameDamage(const ViewFrame& before, const ViewFrame& after);
