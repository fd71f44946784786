// The gloss-shape editor of the Gloss page: a preview of the gloss area (a white, graded
// highlight over a grey grid) bounded by a curve through four points, whose two inner control
// points the user drags freely and whose two end points move up and down together, pinned to
// the left and right edges. After every drag step it posts WMU_VALUECHANGED (own id, 0) to its
// parent, which reads the points back with GetPoints.
//
// Points are in gloss units: x and y run from -1000 (left, top) to 1000 (right, bottom) of the
// object's box; points 0 and 3 are the ends, 1 and 2 the inner control points.
#pragma once

#include "controls/BaseButton.h"
#include "imaging/Mat4.h"
#include "imaging/Vec3.h"

class GlossBtn : public BaseButton {
public:
    static constexpr int kOffset = 4;  // the preview's inset from the client edge
    static constexpr int kMargin = 9;  // the pixels of width and height that the units skip
    static constexpr int kGrab = 5;    // a press this close to a handle on both axes takes it (scaled)

    // Gloss units to client pixels and back for a client of w by h pixels. A client too
    // small to hold the preview maps every point as if its span were one pixel, so both
    // directions stay finite.
    static Point ToPixels(const Vec3& p, int w, int h);
    static Vec3 ToUnits(Point px, int w, int h);

    // The preview's gloss gradient over the inner rectangle r0 for points p and an angle in
    // degrees: from a (full opacity) to b, in client pixels.
    static void Axis(const Vec3 p[4], int angle, const Rect& r0, Point& a, Point& b);

    // Copies the four points, forgets any earlier crossing, places the handles and repaints.
    void SetPoints(const Vec3* p);
    Vec3* GetPoints() { return pts; }
    // Ends a drag in progress: later pointer moves of the same press change nothing.
    void CancelDrag() { dragged = -1; }

    int OnLButtonDown(unsigned flags, int x, int y) override;
    void OnDrag(int dx, int dy) override;
    void Draw(PaintDc& dc, const Rect& client) override;

    // The preview's settings, written by the gloss form, which repaints afterwards.
    int grad = 0;     // gradient amount 0..100
    int grada = 0;    // gradient angle in degrees
    int opacity = 0;  // 0..100

    Vec3 pts[4] = {{-1000, 500, 0}, {-500, -500, 0}, {500, -500, 0}, {1000, 500, 0}};
    Point handles[4];
    int dragged = -1;  // the point being dragged, -1 for none
    int swapped = 0;   // the stored inner points are in the opposite order to their handles

private:
    // Gloss units onto the inner rectangle, relative to its top-left corner.
    static Mat4 ToBox(const Rect& r0);
    // Moves the dragged handle to the client point (x, y) within its range.
    void MoveHandle(int x, int y);
    // The stored points from the handles, the inner pair untangled when the curve would loop.
    void PointsFromHandles();
    void DrawGloss(SImage& si, const Rect& r0) const;
    void DrawGrid(SImage& si, const Rect& r0, int delta) const;
    void DrawHandles(SImage& si) const;
};
