/*
 * Checks how PathPnt turns float coordinates into integer outline points and how AppendContour
 * adds points to a PqOutline. From always multiplies by 64 and truncates toward zero. Out-of-range
 * and NaN input is clamped. AppendContour refuses empty or overflowing contours and leaves the
 * outline untouched when it does.
 */
#include "scene/PathPnt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(PathPnt, CoordinatesTruncateIntoFixedPointAndStayInRange)
{
    struct Case {
        float v;
        int32_t want;
    };
    // 0.99 * 64 = 63.36 truncates to 63, and -0.99 gives -63 rather than -64, so truncation is
    // toward zero. NaN becomes 0, and ±1e30 or infinity clamp to ±16777216 * 64.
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
        const PathPnt p = PathPnt::From(Vec3(c.v, -c.v), FT_CURVE_TAG_CUBIC);
        EXPECT_EQ(p.x, c.want) << c.v;
        EXPECT_EQ(p.y, -c.want) << c.v;
        EXPECT_EQ(p.tag, FT_CURVE_TAG_CUBIC);
    }
}

TEST(PathPnt, ContoursAppendBehindEachOtherAndOversizedOnesAreRefused)
{
    FtLib::InitLibrary();
    PqOutline ol;
    const std::vector<PathPnt> tri = {PathPnt::From(Vec3(0, 0), FT_CURVE_TAG_ON),
                                      PathPnt::From(Vec3(4, 0), FT_CURVE_TAG_CONIC),
                                      PathPnt::From(Vec3(4, 4), FT_CURVE_TAG_ON)};
    // Each contour has three points, so the contour ends are the last indices 2 and 5, and point 5
    // is (4, 4) giving x = 4 * 64.
    ASSERT_EQ(AppendContour(ol, tri), 0);
    ASSERT_EQ(AppendContour(ol, tri), 0);
    ASSERT_EQ(ol.NumContours(), 2);
    EXPECT_EQ(ol.ContourEnd(0), 2);
    EXPECT_EQ(ol.ContourEnd(1), 5);
    EXPECT_EQ(ol.Tag(4), FT_CURVE_TAG_CONIC);
    EXPECT_EQ(ol.ft.points[5].x, 256);

    EXPECT_NE(AppendContour(ol, {}), 0);
    // With 6 points already stored, kMaxCount - 5 more would exceed the limit by exactly one,
    // while kMaxCount - 6 fills it exactly.
    const std::vector<PathPnt> huge(size_t(PqOutline::kMaxCount) - 5, tri[0]);
    EXPECT_NE(AppendContour(ol, huge), 0);
    EXPECT_EQ(ol.NumPoints(), 6);  // left as it was
    const std::vector<PathPnt> fits(size_t(PqOutline::kMaxCount) - 6, tri[0]);
    EXPECT_EQ(AppendContour(ol, fits), 0);
    EXPECT_EQ(ol.NumPoints(), PqOutline::kMaxCount);
}

} // namespace
