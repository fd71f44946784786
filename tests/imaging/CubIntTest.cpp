/*
 * Tests CubInt, a table of (x, y) points evaluated between neighbours either along straight lines
 * (smooth 0) or along a smoothstep curve that is flat at each point (smooth 1). Values outside the
 * table clamp to its end points. A repeated or decreasing x makes its segment skipped. A table
 * filled past, or short of, its declared size raises a report but still answers.
 */
#include "imaging/CubInt.h"

#include "PqOutlineTestShapes.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

CubInt Table(int smooth, const std::vector<std::pair<float, float>>& pts)
{
    // The constructor takes the number of points to expect and the smoothing flag.
    CubInt t(int(pts.size()), smooth);
    for (const auto& p : pts) t.Add(p.first, p.second);
    return t;
}

} // namespace

TEST(CubInt, ValuesOfLinearAndSmoothTables)
{
    // The smooth quarter case is 3t² − 2t³ at t = 0.25, which is 0.15625, times 255: 39.84375. The
    // smooth step from (2, 10) to (4, 30) reaches the midpoint value 20 at x = 3.
    const struct { int smooth; std::vector<std::pair<float, float>> pts; float x, want; const char* what; } cases[] = {
        {0, {{0, 0}, {1, 255}}, 0.5f, 127.5f, "linear middle"},
        {0, {{0, 0}, {1, 255}}, 0.25f, 63.75f, "linear quarter"},
        {1, {{0, 0}, {1, 255}}, 0.5f, 127.5f, "smooth middle"},
        {1, {{0, 0}, {1, 255}}, 0.25f, 39.84375f, "smooth quarter"},
        {1, {{2, 10}, {4, 30}}, 3.0f, 20.0f, "smooth step away from the origin"},
        {0, {{0, 0}, {1, 255}}, -5.0f, 0.0f, "below the first x"},
        {1, {{0, 0}, {1, 255}}, 7.0f, 255.0f, "above the last x"},
        {0, {{0, 0}, {1, 100}, {1, 200}, {2, 300}}, 1.0f, 100.0f, "repeated x: the earlier segment wins"},
        {0, {{0, 0}, {1, 100}, {1, 200}, {2, 300}}, 1.5f, 250.0f, "after a repeated x"},
        {0, {{0, 0}, {2, 100}, {1, 50}, {3, 200}}, 1.5f, 75.0f, "decreasing x: its segment is skipped"},
        {0, {{0, 0}, {2, 100}, {1, 50}, {3, 200}}, 2.5f, 162.5f, "after a decreasing x"},
        {0, {{0, 5}, {0, 9}}, 0.0f, 5.0f, "zero-width table"},
    };
    for (const auto& c : cases) {
        const CubInt t = Table(c.smooth, c.pts);
        EXPECT_FLOAT_EQ(t.Eval(c.x), c.want) << c.what;
    }
}

TEST(CubInt, SmoothStepsAreFlatAtBothEnds)
{
    const CubInt t = Table(1, {{0, 0}, {1, 255}, {3, 55}});
    const float e = 1e-3f;
    // Slopes near 0 and on both sides of 1 are close to zero, so the curve is flat at each point.
    EXPECT_NEAR((t.Eval(e) - t.Eval(0)) / e, 0.0f, 1.0f);
    EXPECT_NEAR((t.Eval(1) - t.Eval(1 - e)) / e, 0.0f, 1.0f);
    EXPECT_NEAR((t.Eval(1 + e) - t.Eval(1)) / e, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(t.Eval(2), 155.0f);
    EXPECT_GT((t.Eval(0.5f + e) - t.Eval(0.5f)) / e, 255.0f);  // steeper than the chord inside
}

TEST(CubInt, OverfillingAndUnfinishedTablesAreReportedAndStayUsable)
{
    shapes::VeriRecorder veri;
    CubInt t(3, 0);
    EXPECT_EQ(t.Add(0, 0), 1);
    EXPECT_EQ(t.Add(1, 10), 2);
    // With two of three points added, Eval works on the one built segment and raises the cur==ns
    // report.
    EXPECT_FLOAT_EQ(t.Eval(0.5f), 5.0f);  // uses the one segment built
    EXPECT_TRUE(veri.Saw("cur==ns"));
    EXPECT_FLOAT_EQ(t.Eval(4.0f), 10.0f);
    EXPECT_EQ(t.Add(2, 30), 3);
    // The fourth Add is refused and the count stays at 3.
    EXPECT_EQ(t.Add(3, 99), 3);  // refused: no room
    EXPECT_TRUE(veri.Saw("cur<ns"));
    EXPECT_FLOAT_EQ(t.Eval(1.5f), 20.0f);
    EXPECT_FLOAT_EQ(t.Eval(9.0f), 30.0f);

    CubInt none(2, 1);
    // A table with no points evaluates to 0.
    EXPECT_FLOAT_EQ(none.Eval(1.0f), 0.0f);
}
