/*
 * Tests how UiShape gathers float coordinates into 26.6 fixed-point points, each tagged as on the
 * curve or as a conic or cubic control, and how ClosePath turns the gathered points into contours.
 * ClosePath(1) finalises a shape with area into outline, while ClosePath(0) appends the contour to
 * ol. The fixture starts FreeType and records every report the verification presenter receives, so
 * each test can check that none was made. Further checks cover clamping, the point cap and bands
 * that AddLine draws into an image.
 */
#include "scene/UiShape.h"

#include "imaging/Veri.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

class UiShapeTest : public testing::Test {
protected:
    void SetUp() override
    {
        FtLib::InitLibrary();
        // The lambda captures this, so TearDown must remove the presenter before the fixture and
        // its reports vector go away.
        SetVeriPresenter([this](const std::string& r) {
            reports.push_back(r);
            return 1;
        });
    }
    void TearDown() override { SetVeriPresenter(nullptr); }

    std::vector<std::string> reports;
};

TEST_F(UiShapeTest, ASecondMoveMovesTheStartAndFinalisingPlacesTheShapeAtItsPoints)
{
    UiShape s;
    // A second MoveTo replaces the pending start point instead of opening a contour, so only three
    // points remain.
    s.MoveTo(Vec3(1, 1));
    s.MoveTo(Vec3(10, 20));
    s.LineTo(Vec3(30, 20));
    s.LineTo(Vec3(30, 60));
    ASSERT_EQ(s.ClosePath(1), 0);
    ASSERT_EQ(s.outline.NumContours(), 1);
    ASSERT_EQ(s.outline.NumPoints(), 3);
    EXPECT_EQ(s.outline.ContourEnd(0), 2);
    // Each unit becomes 64 fixed-point units: x 10 is 640 and y 20 is 1280.
    EXPECT_EQ(s.outline.ft.points[0].x, 10 * 64);
    EXPECT_EQ(s.outline.ft.points[0].y, 20 * 64);
    EXPECT_TRUE(s.pts.empty());

    // Drawn through its unit frame and matrix, the shape lands where its points were.
    const Mat4 id;
    s.Invalidate();
    ASSERT_EQ(s.Update(id, id, id), 0);
    // A margin of 2 allows for rounding on the way through the unit frame and the identity
    // matrices.
    EXPECT_NEAR(s.obox.left, 10 * 64, 2);
    EXPECT_NEAR(s.obox.top, 20 * 64, 2);
    EXPECT_NEAR(s.obox.right, 30 * 64, 2);
    EXPECT_NEAR(s.obox.bottom, 60 * 64, 2);
}

TEST_F(UiShapeTest, CoordinatesTruncateIntoFixedPointAndStayInRange)
{
    struct Case {
        float v;
        int32_t want;
    };
    // Values truncate toward zero: 0.99 × 64 = 63.36 becomes 63, and -0.99 gives -63, not -64. NaN
    // becomes 0, and anything beyond ±16777216 is clamped to that bound times 64. The y coordinate
    // gets the negated value so both axes are checked at once.
    const Case cases[] = {
        {0.99f, 63},
        {-0.99f, -63},
        {1.0f, 64},
        {-2.5f, -160},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {1e30f, 16777216 * 64},
        {-std::numeric_limits<float>::infinity(), -16777216 * 64},
    };
    for (const Case& c : cases) {
        UiShape s;
        s.LineTo(Vec3(c.v, -c.v));
        ASSERT_EQ(s.pts.size(), 1u);
        EXPECT_EQ(s.pts[0].x, c.want) << c.v;
        EXPECT_EQ(s.pts[0].y, -c.want) << c.v;
    }
}

TEST_F(UiShapeTest, CurvesCarryTheirControlTags)
{
    UiShape s;
    s.MoveTo(Vec3(0, 0));
    s.ConicTo(Vec3(5, 0), Vec3(5, 5));
    s.CubicTo(Vec3(5, 8), Vec3(2, 9), Vec3(0, 9));
    ASSERT_EQ(s.pts.size(), 6u);
    // A conic has one control point and a cubic has two, and each ends on an on-curve point.
    const int tags[] = {FT_CURVE_TAG_ON, FT_CURVE_TAG_CONIC, FT_CURVE_TAG_ON,
                        FT_CURVE_TAG_CUBIC, FT_CURVE_TAG_CUBIC, FT_CURVE_TAG_ON};
    for (int i = 0; i < 6; i++) EXPECT_EQ(s.pts[size_t(i)].tag, tags[i]) << i;
    ASSERT_EQ(s.ClosePath(0), 0);
    EXPECT_EQ(s.ol.NumPoints(), 6);
    EXPECT_TRUE(s.outline.IsEmpty());
    // The next contour follows the first.
    s.MoveTo(Vec3(20, 0));
    s.LineTo(Vec3(30, 0));
    s.LineTo(Vec3(30, 4));
    ASSERT_EQ(s.ClosePath(0), 0);
    ASSERT_EQ(s.ol.NumContours(), 2);
    // The second contour's indices continue after the first six points: 6, 7 and 8, so it ends at
    // 8.
    EXPECT_EQ(s.ol.ContourEnd(0), 5);
    EXPECT_EQ(s.ol.ContourEnd(1), 8);
    EXPECT_EQ(s.ol.Tag(1), FT_CURVE_TAG_CONIC);
    EXPECT_EQ(s.ol.Tag(4), FT_CURVE_TAG_CUBIC);
    EXPECT_EQ(s.ol.ft.points[8].x, 30 * 64);
}

TEST_F(UiShapeTest, NothingToCloseAndFlatShapes)
{
    UiShape s;
    EXPECT_EQ(s.ClosePath(0), 0);
    EXPECT_TRUE(s.ol.IsEmpty());

    s.MoveTo(Vec3(0, 5));
    s.LineTo(Vec3(10, 5));
    s.LineTo(Vec3(20, 5));
    // Three collinear points enclose no area: ClosePath(1) returns 1, leaves outline empty and
    // keeps the contour in ol.
    EXPECT_EQ(s.ClosePath(1), 1);
    EXPECT_TRUE(s.outline.IsEmpty());
    EXPECT_EQ(s.ol.NumContours(), 1);
    // Closing again with no new points keeps the outline as it is.
    EXPECT_EQ(s.ClosePath(0), 0);
    EXPECT_EQ(s.ol.NumContours(), 1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(UiShapeTest, TooManyPointsAreRefusedWithoutAReport)
{
    UiShape s;
    s.MoveTo(Vec3(0, 0));
    s.LineTo(Vec3(1, 1));
    s.LineTo(Vec3(2, 0));
    ASSERT_EQ(s.ClosePath(0), 0);
    s.MoveTo(Vec3(0, 0));
    // The MoveTo plus kMaxCount + 1 LineTo calls exceed the cap, so ClosePath returns -1 and
    // discards every pending point.
    for (int i = 0; i <= PqOutline::kMaxCount; i++) s.LineTo(Vec3(float(i % 7), float(i % 5)));
    EXPECT_EQ(s.ClosePath(0), -1);
    EXPECT_EQ(s.ol.NumContours(), 1);  // the first contour is still there
    EXPECT_TRUE(s.pts.empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(UiShapeTest, ABandCoversItsRectangleAtDeviceCoordinates)
{
    UiShape s;
    // A width of 2 centred on x = 10 covers pixel columns 9 and 10, from row 10 up to row 29.
    s.AddLine(2, Vec3(10, 10), Vec3(10, 30));
    s.AddLine(2, Vec3(20, 20), Vec3(20, 20));  // no length: no band
    ASSERT_EQ(s.ol.NumContours(), 1);
    SImage img;
    ASSERT_TRUE(img.Create(40, 40));
    ASSERT_EQ(s.Render(img, Point{0, 0}), 0);
    // Alpha is the top byte of each 32-bit pixel.
    auto alpha = [&](int x, int y) { return int(*img.Pixel(x, y) >> 24); };
    for (int y = 10; y < 30; y++) {
        EXPECT_EQ(alpha(9, y), 255) << y;
        EXPECT_EQ(alpha(10, y), 255) << y;
        EXPECT_EQ(alpha(8, y), 0) << y;
        EXPECT_EQ(alpha(11, y), 0) << y;
    }
    EXPECT_EQ(alpha(9, 9), 0);
    EXPECT_EQ(alpha(10, 30), 0);
    // Solid black.
    EXPECT_EQ(*img.Pixel(9, 20) & 0xffffff, 0u);
    EXPECT_TRUE(reports.empty());
}

} // namespace
