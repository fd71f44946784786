/*
 * Tests Spline, a natural cubic spline built by Init from parallel x and y arrays and read by
 * Eval. It must pass through every knot and continue straight beyond the ends, fall back to a
 * constant or a chord for degenerate tables, and report through the shapes VeriRecorder when
 * evaluated unbuilt.
 */
#include "imaging/Spline.h"

#include "PqOutlineTestShapes.h"

#include <gtest/gtest.h>

namespace {

Spline Make(std::initializer_list<double> xs, std::initializer_list<double> ys)
{
    Spline s;
    s.Init(xs.begin(), ys.begin(), int(xs.size()));
    return s;
}

} // namespace

TEST(Spline, TwoPointsGiveTheLineAlsoBeyondTheEnds)
{
    const Spline s = Make({1, 3}, {10, 20});
    // The slope is (20 - 10) / (3 - 1) = 5, so x = -4 gives 10 + (-5) * 5 = -15.
    for (double x : {-4.0, 1.0, 2.0, 3.0, 10.0}) EXPECT_DOUBLE_EQ(s.Eval(x), 10 + (x - 1) * 5) << x;
}

TEST(Spline, NaturalSplineThroughThreePoints)
{
    // Through (0,0), (1,1), (2,0) the natural spline is 1.5x - 0.5x³ on [0, 1], mirrored on [1, 2].
    const Spline s = Make({0, 1, 2}, {0, 1, 0});
    // At 0.5 the curve gives 0.75 - 0.0625 = 0.6875. Beyond the ends Eval follows the chord of the
    // end interval, slope 1 on the left and -1 on the right, so x = -1 and x = 3 both give -1
    // rather than following the end tangent of ±1.5.
    const struct { double x, want; } cases[] = {
        {0, 0}, {0.5, 0.6875}, {1, 1}, {1.5, 0.6875}, {2, 0}, {3, -1}, {-1, -1},
    };
    for (const auto& c : cases) EXPECT_NEAR(s.Eval(c.x), c.want, 1e-12) << c.x;
    EXPECT_DOUBLE_EQ(s.Eval(1), 1.0);  // exactly the knot's value
    EXPECT_EQ(s.Knots()[0].c, 0.0);
    EXPECT_EQ(s.Knots()[2].c, 0.0);
    const double h = 1e-4;  // second difference at the ends
    EXPECT_NEAR((s.Eval(0) - 2 * s.Eval(h) + s.Eval(2 * h)) / (h * h), 0.0, 1e-3);
    EXPECT_NEAR((s.Eval(2) - 2 * s.Eval(2 - h) + s.Eval(2 - 2 * h)) / (h * h), 0.0, 1e-3);
}

TEST(Spline, PassesThroughEveryKnotOfALongerTable)
{
    const double xs[] = {0, 0.5, 2, 2.25, 7, 9};
    const double ys[] = {3, -1, 4, 4, 0, 12};
    Spline s;
    s.Init(xs, ys, 6);
    for (int i = 0; i < 6; i++) EXPECT_NEAR(s.Eval(xs[i]), ys[i], 1e-9) << i;
    // A count of 2 uses only (0, 3) and (0.5, -1), a line giving 1 at 0.25.
    s.Init(xs, ys, 2);  // replaces the earlier knots
    EXPECT_DOUBLE_EQ(s.Eval(0.25), 1.0);
}

TEST(Spline, DegenerateTablesFallBackWithoutDividingByZero)
{
    // The chord case joins the end points (0, 0) and (4, 8), so x = 2 gives 4.
    const struct { std::vector<double> x, y; double at, want; const char* what; } cases[] = {
        {{5}, {7}, 100, 7, "one point: constant"},
        {{0, 2, 1, 4}, {0, 9, 9, 8}, 2, 4, "x not increasing: the chord of the ends"},
        {{1, 1}, {3, 6}, 0, 3, "repeated x: constant"},
        {{0, 0, 0}, {2, 2, 2}, 5, 2, "all x equal"},
        {{}, {}, 3, 0, "no points"},
    };
    for (const auto& c : cases) {
        Spline s;
        s.Init(c.x.data(), c.y.data(), int(c.x.size()));
        EXPECT_DOUBLE_EQ(s.Eval(c.at), c.want) << c.what;
    }
}

TEST(Spline, EvaluatingANeverBuiltSplineIsReportedAndGivesZero)
{
    shapes::VeriRecorder veri;
    const Spline s;
    EXPECT_EQ(s.Eval(1.0), 0.0);
    EXPECT_TRUE(veri.Saw("splines!=NULL"));
}
