// The gloss-shape editor: the mapping between gloss units and pixels, what a drag does to the
// four points and what it reports, and how the preview looks.
#include "CtrlFixture.h"

#include "controls/GlossBtn.h"

#include <cmath>

namespace {

constexpr int kW = 200, kH = 80;  // client size
constexpr int kX = 10, kY = 10;   // its place in the owner

class GlossBtnTest : public CtrlTest {
protected:
    void SetUp() override
    {
        CtrlTest::SetUp();
        ASSERT_TRUE(gb.Create(owner.get(), Rect(kX, kY, kX + kW, kY + kH), 1600));
        gb.opacity = 50;
        gb.grad = 50;
        gb.SetPoints(kDefault);
        Pump();
        owner->heard.clear();
    }
    void TearDown() override
    {
        gb.Destroy();
        CtrlTest::TearDown();
    }
    // A press on a client point of the editor, a drag through more points, and the release.
    void Drag(Point from, std::initializer_list<Point> to)
    {
        Press(kX + from.x, kY + from.y);
        Point last = from;
        for (Point p : to) {
            Move(kX + p.x, kY + p.y);
            last = p;
        }
        Release(kX + last.x, kY + last.y);
    }
    size_t Changes() const
    {
        size_t n = 0;
        for (const Heard& h : owner->Of(WMU_VALUECHANGED)) n += h.w == 1600 && h.l == 0;
        return n;
    }

    static constexpr Vec3 kDefault[4] = {{-1000, 500, 0}, {-500, -500, 0}, {500, -500, 0}, {1000, 500, 0}};
    GlossBtn gb;
};

TEST(GlossBtnMap, PixelsAndUnitsRoundTripAndStayFiniteWhenTiny)
{
    // The ends of the unit range land on the columns the end points are pinned to.
    EXPECT_EQ(GlossBtn::ToPixels(Vec3(-1000, -1000, 0), kW, kH), Point(4, 4));
    EXPECT_EQ(GlossBtn::ToPixels(Vec3(1000, 1000, 0), kW, kH), Point(kW - 5, kH - 5));
    EXPECT_EQ(GlossBtn::ToPixels(Vec3(0, 0, 0), kW, kH), Point(100, 40));  // 95.5 and 35.5 round up
    const Vec3 cases[] = {{-1000, 500, 0}, {-333, 0, 0}, {250, 1000, 0}, {999, -999, 0}, {0, 0, 0}};
    for (const Vec3& u : cases) {
        const Vec3 back = GlossBtn::ToUnits(GlossBtn::ToPixels(u, kW, kH), kW, kH);
        // Within half a pixel of units.
        EXPECT_NEAR(back.x, u.x, 1000.0 / (kW - 9) + 1e-3) << u.x;
        EXPECT_NEAR(back.y, u.y, 1000.0 / (kH - 9) + 1e-3) << u.y;
        EXPECT_EQ(back.z, 0.0f);
        // Pixels survive the trip exactly.
        const Point px = GlossBtn::ToPixels(u, kW, kH);
        EXPECT_EQ(GlossBtn::ToPixels(GlossBtn::ToUnits(px, kW, kH), kW, kH), px);
    }
    for (const int size : {0, 1, 9, 10}) {
        const Vec3 u = GlossBtn::ToUnits(Point(7, 7), size, size);
        EXPECT_TRUE(std::isfinite(u.x) && std::isfinite(u.y)) << size;
    }
}

TEST_F(GlossBtnTest, EndPointsMoveTogetherPinnedToTheEdges)
{
    // Point 4 sits at (195, 57); dragged up and sideways, both ends follow to the same height.
    ASSERT_EQ(gb.handles[3], Point(195, 57));
    Drag(Point(194, 57), {Point(150, 30), Point(120, 20)});
    EXPECT_EQ(gb.handles[0], Point(4, 20));
    EXPECT_EQ(gb.handles[3], Point(kW - 5, 20));
    EXPECT_EQ(gb.pts[0].x, -1000.0f);
    EXPECT_EQ(gb.pts[3].x, 1000.0f);
    EXPECT_EQ(gb.pts[0].y, gb.pts[3].y);
    EXPECT_EQ(gb.pts[0].y, GlossBtn::ToUnits(Point(4, 20), kW, kH).y);
    EXPECT_EQ(Changes(), 2u);
    // Beyond the bottom, the ends stop at the last row they may take.
    Drag(Point(4, 20), {Point(4, 200)});
    EXPECT_EQ(gb.handles[0].y, kH - 5);
    EXPECT_EQ(gb.pts[0].y, 1000.0f);
}

TEST_F(GlossBtnTest, InnerPointsStayOnePixelInsideTheEndColumns)
{
    const Point h2 = gb.handles[1];
    Drag(h2, {Point(-50, -50)});
    EXPECT_EQ(gb.handles[1], Point(5, 4));
    Drag(Point(5, 4), {Point(500, 500)});
    EXPECT_EQ(gb.handles[1], Point(kW - 6, kH - 5));
    // The ends did not move.
    EXPECT_EQ(gb.pts[0].x, -1000.0f);
    EXPECT_EQ(gb.pts[0].y, GlossBtn::ToUnits(GlossBtn::ToPixels(kDefault[0], kW, kH), kW, kH).y);
}

TEST_F(GlossBtnTest, CrossingDragSwapsTheStoredInnerPointsAndBackAgain)
{
    const Point h2 = gb.handles[1], h3 = gb.handles[2];
    // Point 2 dragged far right: the first segment would cross the last one.
    const Point right(180, 40);
    Drag(h2, {right});
    EXPECT_EQ(gb.swapped, 1);
    EXPECT_EQ(gb.handles[1], right);  // the user keeps the handle
    const Vec3 ur = GlossBtn::ToUnits(right, kW, kH), u3 = GlossBtn::ToUnits(h3, kW, kH);
    EXPECT_EQ(gb.pts[1].x, u3.x);
    EXPECT_EQ(gb.pts[2].x, ur.x);
    EXPECT_EQ(gb.pts[2].y, ur.y);
    EXPECT_EQ(SegmentsCross(gb.pts[0], gb.pts[1], gb.pts[2], gb.pts[3]), 0);
    // Dragged back to where it started, the order is restored.
    Drag(right, {h2});
    EXPECT_EQ(gb.swapped, 0);
    EXPECT_EQ(gb.pts[1].x, GlossBtn::ToUnits(h2, kW, kH).x);
    EXPECT_EQ(gb.pts[2].x, u3.x);
    // New points from the document forget the crossing.
    Drag(h2, {right});
    ASSERT_EQ(gb.swapped, 1);
    gb.SetPoints(kDefault);
    EXPECT_EQ(gb.swapped, 0);
    EXPECT_EQ(gb.handles[1], h2);
}

TEST_F(GlossBtnTest, PressOffEveryHandleChangesAndReportsNothing)
{
    // Points between pixels, as a preset or the document may hold them.
    const Vec3 odd[4] = {{-1000, 123.4f, 0}, {-333.3f, 17.7f, 0}, {333.3f, -17.7f, 0}, {1000, 123.4f, 0}};
    gb.SetPoints(odd);
    Pump();
    owner->heard.clear();
    Drag(Point(100, 70), {Point(110, 60), Point(120, 50), Point(60, 20)});
    EXPECT_EQ(gb.dragged, -1);
    EXPECT_EQ(Changes(), 0u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(gb.pts[i].x, odd[i].x) << i;
        EXPECT_EQ(gb.pts[i].y, odd[i].y) << i;
    }
    // A cancelled drag stops reporting at once.
    Press(kX + gb.handles[1].x, kY + gb.handles[1].y);
    gb.CancelDrag();
    Move(kX + 50, kY + 50);
    Release(kX + 50, kY + 50);
    EXPECT_EQ(Changes(), 0u);
    EXPECT_EQ(gb.pts[1].x, odd[1].x);
}

TEST_F(GlossBtnTest, GradientRunsFromTheLowestPointToTheTopEdge)
{
    const Rect r0(4, 4, kW - 4, kH - 4);
    Point a, b;
    GlossBtn::Axis(kDefault, 0, r0, a, b);
    EXPECT_EQ(a, Point(100, 58));  // the lowest point's height, y 500
    EXPECT_EQ(b, Point(100, 4));   // the box's top edge
    GlossBtn::Axis(kDefault, 90, r0, a, b);
    EXPECT_EQ(a, Point(4, 31));    // across at the middle height of the axis
    EXPECT_EQ(b, Point(196, 31));
}

TEST_F(GlossBtnTest, PreviewShowsGlossHandlesAndTheDisabledVeil)
{
    const Vec3 line1[4] = {{-1000, 0, 0}, {-333, 0, 0}, {333, 0, 0}, {1000, 0, 0}};
    gb.SetPoints(line1);
    gb.grad = 0;
    gb.RedrawNow();
    Pump();
    Keep(Frame(), "glossbtn_line1");
    // The "Line 1" preset: ends at mid-height, inner handles on the same line.
    for (const Point& p : gb.handles) EXPECT_EQ(p.y, 40);
    // Above the line the grey is lightened half way to white; below it stays grey.
    const uint32_t above = PixelAt(kX + 60, kY + 20), below = PixelAt(kX + 60, kY + 60);
    // The background at row 20 is lightness 75 (grey 80); half way to white is 167.
    EXPECT_NEAR(int(above & 0xFF), 167, 4);
    EXPECT_NEAR(int(below & 0xFF), 133, 4);  // lightness 125
    EXPECT_EQ(above >> 16 & 0xFF, above & 0xFF);
    // A handle's face, off the grid lines drawn over it.
    EXPECT_EQ(PixelAt(kX + gb.handles[1].x + 2, kY + gb.handles[1].y + 2), 0x646464u);

    gb.SetPoints(kDefault);
    gb.grad = 50;
    Pump();
    Keep(Frame(), "glossbtn_default");
    gb.Enable(0);
    Pump();
    Keep(Frame(), "glossbtn_disabled");
    const uint32_t veiled = PixelAt(kX + gb.handles[1].x + 2, kY + gb.handles[1].y + 2);
    // 180/255 of the face (220) over the handle's grey (100): 184.7.
    EXPECT_NEAR(int(veiled & 0xFF), 185, 2);
}

} // namespace
