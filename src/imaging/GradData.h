// The one gradient type: separate lists of colour stops and opacity stops, interpolated
// linearly or smoothly, with its archive record, the colour table the fills sample and the
// stop list handed to vector export. Stop lists need not be sorted; every consumer sorts a
// copy by position.
#pragma once

#include "imaging/Vec3.h"
#include "platform/Rect.h"

#include <cstdint>
#include <vector>

class Archive;

struct GradStop {
    float pos = 0;      // 0..1 along the gradient
    float opacity = 0;  // 0..1 in opacity stops; 0 in colour stops
    Vec3 color;         // hue, saturation, lightness in colour stops (red, green, blue 0..1
                        // in the stops of ExportStops); 0 in opacity stops
    int selected = 0;   // picked in the gradient editor; not stored
};

// The sort order of stops: by position.
inline bool StopLess(const GradStop& a, const GradStop& b) { return a.pos < b.pos; }

struct GradData {
    static constexpr int32_t kVersion = 1;

    Rect rct;        // area of the interface fills; not stored
    Point p1, p2;    // gradient line of the interface fills; not stored
    std::vector<GradStop> colors;
    std::vector<GradStop> opacs;
    int32_t style = 0;  // 0 linear between stops, otherwise smooth steps

    void Clear();
    // One colour stop and one opacity stop at the same position.
    void AddStop(float pos, float opacity, const Vec3& color);

    // Whether style, stop counts, colour stop positions and colours or opacity stop positions
    // and opacities differ, stop by stop; the interface fields and selection don't count.
    int operator!=(const GradData& o) const;
    bool operator==(const GradData& o) const { return !(*this != o); }

    // Fills n entries with premultiplied 0xAARRGGBB colours at the positions i/(n-1); the
    // opacity scales the whole alpha ramp. A list with fewer than two stops gives a constant.
    void MakeLut(uint32_t* lut, int n, float opacity) const;
    // Appends the stops for vector output at every distinct hundredth where this gradient has
    // a stop: red, green, blue 0..1 and opacity, always linearly interpolated.
    void ExportStops(std::vector<GradStop>& out) const;
};

Archive& operator<<(Archive& ar, const GradData& gd);
// Replaces both lists. A newer version throws FileError; a count that the remaining data
// cannot hold or fewer than two stops of either kind throws ArchiveError (damaged record).
Archive& operator>>(Archive& ar, GradData& gd);
