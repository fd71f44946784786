// A shape built from path commands in floating-point coordinates instead of a library
// outline: the document's text caret (a band drawn at device coordinates) and the shapes of
// imported drawings. Each closed contour is appended to the transformed outline; finalising
// makes it the base outline, placed so that it draws exactly at the coordinates given.
#pragma once

#include "imaging/CuShape.h"
#include "scene/PqShape.h"

#include <vector>

class UiShape : public PqShape {
public:
    UiShape();

    int Update(const Mat4& m0, const Mat4& ms, const Mat4& mo) override;
    // Updates with identity matrices and draws through the shape's pipeline.
    int Render(SImage& img, Point zpos) override;

    // Only x and y of the points are used.
    void MoveTo(const Vec3& p);
    void LineTo(const Vec3& p);
    void ConicTo(const Vec3& c, const Vec3& e);
    void CubicTo(const Vec3& c1, const Vec3& c2, const Vec3& e);
    // Closes the contour being built. Without finalise the outline stays a device-space band:
    // returns 0. With finalise it becomes the base outline: 0, or 1 when it has no area. A
    // contour the outline cannot take (more than its point or contour limit) is dropped: -1.
    int ClosePath(int finalise);
    // A band of the given width along p0-p1, closed without finalising; nothing when the two
    // points are the same.
    void AddLine(float width, const Vec3& p0, const Vec3& p1);

    std::vector<PathPnt> pts;  // the contour being built, 26.6

private:
    void Add(const Vec3& p, uint8_t tag);
    bool overflow_ = false;
};
