#include "imaging/Vec3.h"

#include "platform/Archive.h"

#include <gtest/gtest.h>

namespace {

struct HslCase {
    Vec3 rgb;
    Vec3 hsl;
};

void ExpectNear(const Vec3& got, const Vec3& want, float tol, const char* what)
{
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

} // namespace

TEST(Vec3, RgbToHslTable)
{
    const HslCase cases[] = {
        {{255, 255, 255}, {160, 0, 240}},
        {{0, 0, 0}, {160, 0, 0}},
        {{128, 128, 128}, {160, 0, 120.47059f}},
        {{255, 0, 0}, {0, 240, 120}},
        {{0, 255, 0}, {80, 240, 120}},
        {{0, 0, 255}, {160, 240, 120}},
        // Just below 0 wraps to just below 239, not 240.
        {{255, 0, 1}, {239 - 40.0f / 255, 240, 120}},
        // Light colours take their saturation from 510 - (max + min).
        {{255, 128, 128}, {0, 240, 180.23529f}},
        // Differences below 0.1 count as grey.
        {{100.05f, 100, 100}, {160, 0, 94.14118f}},
    };
    for (const auto& c : cases) {
        Vec3 in = c.rgb, out;
        in.RgbToHsl(out);
        ExpectNear(out, c.hsl, 1e-3f, "rgb to hsl");
    }
}

TEST(Vec3, RgbToHslClampsItsInputInPlace)
{
    Vec3 in(300, -5, 0), out;
    in.RgbToHsl(out);
    EXPECT_EQ(in, Vec3(255, 0, 0));
    ExpectNear(out, {0, 240, 120}, 1e-4f, "clamped red");
}

TEST(Vec3, HslToRgbTable)
{
    const HslCase cases[] = {
        {{1, 0, 0}, {0, 240, 120}},
        {{0, 1, 0}, {80, 240, 120}},
        {{0, 0, 1}, {160, 240, 120}},
        {{1, 0, 0.025f}, {239, 240, 120}},  // a red with a little blue
        {{1, 1, 1}, {0, 0, 240}},
        {{0.5f, 0.5f, 0.5f}, {37, 0.024f, 120}},  // saturation at the grey threshold
        {{1, 0.5f, 0.5f}, {0, 240, 180}},         // the light branch of m2
        {{1, 0, 0}, {-30, 300, 120}},             // out-of-range input is clamped
    };
    for (const auto& c : cases) {
        Vec3 out;
        c.hsl.HslToRgb(out);
        ExpectNear(out, c.rgb, 1e-5f, "hsl to rgb");
    }
    // Just above the threshold the colour is no longer grey.
    Vec3 out;
    Vec3(0, 0.03f, 120).HslToRgb(out);
    EXPECT_GT(out.x, out.y);
}

TEST(Vec3, ToRgbClampsAndRoundsHalfAway)
{
    EXPECT_EQ(Vec3(0.5f, 1.2f, -0.1f).ToRgb(), 0x0080FF00u);
    EXPECT_EQ(Vec3(1, 1, 1).ToRgb(), 0x00FFFFFFu);
    EXPECT_EQ(RGB_MAKE(224, 232, 238), 0x00E0E8EEu);
    EXPECT_EQ(ARGB_MAKE(255, 100, 100, 100), 0xFF646464u);
    EXPECT_EQ(RgbFromHsl({0, 0, 240}), 0x00FFFFFFu);
    EXPECT_EQ(RgbFromHsl(HslFromRgb(0x00336699)), 0x00336699u);
}

TEST(Vec3, ToPointRoundsHalfAwayFromZero)
{
    const struct {
        Vec3 v;
        Point p;
    } cases[] = {
        {{-2.5f, 2.5f}, {-3, 3}},
        {{2.49f, -2.49f}, {2, -2}},
        {{-0.5f, 0.5f}, {-1, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.v.ToPoint(), c.p) << c.v.x << "," << c.v.y;
}

TEST(Vec3, IsNearHslTable)
{
    const struct {
        Vec3 a, b;
        float tol;
        int near;
    } cases[] = {
        {{0, 240, 120}, {238, 240, 120}, 3, 0},  // hue does not wrap
        {{0, 240, 120}, {2, 240, 120}, 3, 1},
        {{0, 240, 120}, {1, 241, 121}, 3, 0},    // distances add up to 3
        {{50, 200, 239}, {150, 10, 238}, 3, 1},  // near white: only lightness counts
        {{50, 200, 1}, {150, 10, 2}, 3, 1},      // near black
        {{50, 1, 100}, {200, 2, 101}, 3, 1},     // nearly grey: hue ignored
        {{50, 1, 100}, {200, 3, 100.5f}, 3, 1},  // not symmetric: the grey case looks
        {{200, 3, 100.5f}, {50, 1, 100}, 3, 0},  // at this colour only
        {{50, 200, 239}, {150, 10, 236.5f}, 3, 1},
        {{150, 10, 236.5f}, {50, 200, 239}, 3, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.a.IsNearHsl(c.b, c.tol), c.near) << c.a.x << "," << c.a.y << "," << c.a.z;
}

TEST(Vec3, SegmentsCrossTable)
{
    const struct {
        Vec3 p1, p2, q1, q2;
        int result;
    } cases[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, 1},
        {{0, 0}, {10, 0}, {0, 5}, {10, 5}, -1},   // parallel
        {{0, 0}, {4, 4}, {0, 10}, {10, 0}, 0},    // would cross beyond p2
        {{0, 0}, {10, 10}, {5, 5}, {10, 0}, 1},   // q starts on p: v = 0 counts
        {{0, 0}, {10, 10}, {10, 0}, {5, 5}, 0},   // q ends on p: v = 1 does not
    };
    for (const auto& c : cases) EXPECT_EQ(SegmentsCross(c.p1, c.p2, c.q1, c.q2), c.result);
}

TEST(Vec3, ArchiveFormIsThreeRawFloats)
{
    MemFile f;
    Archive out(f, Archive::Store);
    out << Vec3(1, -2, 0.5f);
    const std::vector<uint8_t> expect = {0, 0, 0x80, 0x3F, 0, 0, 0, 0xC0, 0, 0, 0, 0x3F};
    EXPECT_EQ(f.Bytes(), expect);
    f.SeekToBegin();
    Archive in(f, Archive::Load);
    Vec3 v;
    in >> v;
    EXPECT_EQ(v, Vec3(1, -2, 0.5f));
}
