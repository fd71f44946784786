// Cutting an outline down to a window around a bitmap, for outlines that reach beyond the
// coordinates FreeType's rasteriser accepts (a quarter of a million pixels from the bitmap's
// origin): a gloss's half-plane of a huge box, or an object placed far off the canvas.
#pragma once

#include "imaging/FtLib.h"

#include <type_traits>
#include <vector>

class OutlineClip {
public:
    // FreeType refuses to render an outline whose control box reaches past this (26.6 units).
    static constexpr FT_Pos kRasterLimit = 0x1000000;

    // Whether the outline can be rendered as it is.
    static bool InRange(const FT_Outline& o);

    // Cuts o to the bitmap (0, 0)-(w, h) in pixels with a margin round it. Inside the margin
    // the winding of every point is that of o, so the coverage drawn into the bitmap is the
    // same; curves wholly inside stay curves. False when the result holds more points or
    // contours than an outline can.
    bool Cut(const FT_Outline& o, int w, int h);

    // The cut outline; valid until the next Cut.
    FT_Outline Result();

private:
    struct Edge {
        enum Kind { Line, Conic, Cubic } kind = Line;
        FT_Vector c1{}, c2{}, to{};
    };
    using Contour = std::vector<Edge>;

    void AddCurve(const FT_Vector& from, const Edge& e, int depth);
    void ClipContour(Contour& c) const;
    bool Emit(const Contour& c);

    friend struct OutlineClipWalk;
    FT_BBox keep_{}; // curves wholly inside stay curves
    FT_BBox near_{}; // pieces of curves that miss this become their chord
    Contour current_;
    std::vector<Contour> contours_;
    std::vector<FT_Vector> points_;
    std::vector<std::remove_pointer_t<decltype(FT_Outline::tags)>> tags_;
    std::vector<std::remove_pointer_t<decltype(FT_Outline::contours)>> ends_;
    int flags_ = 0;
};
