// The vector geometry of shapes, texts, clip and mask outlines and stroke borders: a FreeType
// outline owned by this object. Coordinates are 26.6 fixed point (64 units = one pixel), image
// pixels with y growing downwards wherever an outline is rendered or exported. Every outline is
// kept in FreeType's TrueType orientation (FixOrientation after each transform): inversion,
// stroke borders and offsetting rely on it. All memory goes through FtLib::library.
//
// The record is held rather than mirrored because FreeType's releases differ in the integer
// types of its counts, tags and contour ends; reach it through `ft` and the accessors.
#pragma once

#include "imaging/FtLib.h"
#include "platform/Rect.h"

#include FT_OUTLINE_H

#include <cstdint>
#include <type_traits>

namespace Json { class Value; }
class Archive;
struct Mat4;
class PathSink;
class PqAlpha;

// Whole pixels from 26.6 units, halves away from zero, held within a billion pixels either
// way so that rectangles built from them leave room for margins.
int Ft26ToInt(FT_Pos v);

// Turns the winding of every contour of o over. FreeType's own reversal leaves a contour that
// ended on a cubic's control points (its closing curve leading back to the first point)
// starting on one, which it then refuses to draw; each contour here starts on an on-curve
// point again.
void ReverseOutline(FT_Outline& o);

class PqOutline {
public:
    // Counts are at most this (FreeType's limit for the stored record); Merge refuses more.
    static constexpr int kMaxCount = 32767;
    // Stored coordinates beyond this (in 26.6 units, four million pixels) are damage: no
    // canvas comes near it, and rendering arithmetic on them would overflow.
    static constexpr int64_t kMaxCoord = int64_t(1) << 28;
    // Stroking refuses results with more points or contours than this.
    static constexpr int kMaxStrokeCount = 32000;
    // The element types of the tag and contour arrays in this FreeType release.
    using TagT = std::remove_pointer_t<decltype(FT_Outline::tags)>;
    using ContourT = std::remove_pointer_t<decltype(FT_Outline::contours)>;

    // The last GetUnitMatrix's result, kept for readers of the older interface; use the
    // returned flag instead.
    static int flatbox;

    PqOutline() { Init(); }
    ~PqOutline() { Free(); }
    PqOutline(const PqOutline&) = delete;
    PqOutline& operator=(const PqOutline&) = delete;
    PqOutline(PqOutline&& o) noexcept;
    PqOutline& operator=(PqOutline&& o) noexcept;

    // Lifetime and state.
    int Init();
    void Free();
    bool IsEmpty() const { return ft.points == nullptr; }
    int NumPoints() const { return static_cast<int>(ft.n_points); }
    int NumContours() const { return static_cast<int>(ft.n_contours); }
    int Tag(int i) const { return static_cast<unsigned char>(ft.tags[i]); }
    int ContourEnd(int i) const { return static_cast<int>(ft.contours[i]); }
    void CopyTo(PqOutline* dst) const;
    int IsEqual(const PqOutline& o) const;
    // Whether this is o moved by (dx, dy) 26.6 units: the same contours, tags and points, each
    // point exactly that far on.
    bool IsOffsetOf(const PqOutline& o, FT_Pos dx, FT_Pos dy) const;
    FT_Orientation GetOrientation() const;
    void FixOrientation();

    // Geometry.
    void Transform(const Mat4& m);
    void Slant(float k);
    [[nodiscard]] int Invert(const Rect& r0);
    [[nodiscard]] int Merge(const PqOutline& o);
    [[nodiscard]] int GetContour(int i, PqOutline* o2) const;
    void GetCBox(FT_BBox* box) const;
    FT_BBox CBox() const;
    void GetBounds(Rect& r, int margin) const;
    bool HasArea() const;
    // The matrix taking the control box onto the unit square (larger side 1, centred, y up);
    // answers 1 when the box is flat and the identity was given instead (hw, hh untouched).
    int GetUnitMatrix(Mat4& m, float* hw, float* hh) const;

    // Storage and exchange.
    void Write(Archive& ar);
    [[nodiscard]] int Read(Archive& ar);
    int LoadJson(const Json::Value& d);
    int Export(PathSink* svg) const;

    // Rendering, stroking and warping.
    int Render(PqAlpha& ai, Point pos);
    // Whether some contour runs through two points the stroker tells apart: it passes over
    // steps of less than two units (1/32 pixel) each way, so a contour that stays within them
    // of its first point strokes to nothing, and stroking an outline without such a contour
    // is a (traced) failure: callers with outlines from files, or shrunk to nothing, ask first.
    bool HasSegment() const;
    [[nodiscard]] int Stroke(float radius, const PqOutline& src);
    [[nodiscard]] int StrokeBorder(float radius, const PqOutline& src);
    void Offset(float d);
    // Moves every point by (dx, dy) 26.6 units.
    void Shift(FT_Pos dx, FT_Pos dy);
    void Warp(float amount, float origin, int kind, float size, FT_Vector& q1, FT_Vector& q2);

    FT_Outline ft;

private:
    int Allocate(int np, int nc);
    int StrokeWith(float radius, const PqOutline& src, bool borderOnly);
};
