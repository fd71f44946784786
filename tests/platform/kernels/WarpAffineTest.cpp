#include "platform/kernels/ImagePrims.h"

#include "PrimTestImage.h"

#include <gtest/gtest.h>

namespace {

constexpr Px kUntouched{9, 8, 7, 6};

TEST(WarpAffineCubic, IdentityAndIntegerShiftsAreExact)
{
    struct Case {
        int dx, dy;
    };
    const Case cases[] = {{0, 0}, {3, 2}, {-4, 1}};
    const int sw = 13, sh = 7, dw = 15, dh = 10;
    TestImage src(sw, sh);
    for (int y = 0; y < sh; y++)
        for (int x = 0; x < sw; x++)
            src.at(x, y) = PatternPixel(x, y);
    for (const Case& c : cases) {
        TestImage dst(dw, dh, kUntouched);
        const double m[2][3] = {{1, 0, double(c.dx)}, {0, 1, double(c.dy)}};
        ASSERT_EQ(prim::WarpAffineCubic(src.data(), src.step, sw, sh, dst.data(), dst.step, dw, dh, m), 0);
        for (int y = 0; y < dh; y++)
            for (int x = 0; x < dw; x++) {
                const int sx = x - c.dx, sy = y - c.dy;
                const bool inside = sx >= 0 && sx < sw && sy >= 0 && sy < sh;
                EXPECT_EQ(dst.at(x, y), inside ? src.at(sx, sy) : kUntouched)
                    << "shift " << c.dx << "," << c.dy << " at " << x << "," << y;
            }
    }
}

TEST(WarpAffineCubic, HalfPixelShiftInterpolatesAndClamps)
{
    // x' = x + 0.5: destination x samples source x - 0.5 with weights (-1, 9, 9, -1)/16.
    struct Case {
        const char* name;
        Px src[4];
        Px want[4];
    };
    const Case cases[] = {
        {"ramp",
         {{0, 0, 0, 255}, {64, 64, 64, 255}, {128, 128, 128, 255}, {255, 255, 255, 255}},
         {{0, 0, 0, 255},          // -64/16 clamps to 0
          {28, 28, 28, 255},       // (576 - 128)/16
          {92, 92, 92, 255},       // 1473/16 = 92.06
          {196, 196, 196, 255}}},  // 3128/16 = 195.5 rounds up
        {"colour clamped to alpha",
         {{0, 0, 0, 200}, {200, 0, 0, 200}, {0, 0, 0, 0}, {0, 0, 0, 0}},
         {{0, 0, 0, 200},          // all alpha taps are the edge pixel's
          {113, 0, 0, 213},        // blue 1800/16 = 112.5, alpha 3400/16 = 212.5
          {100, 0, 0, 100},        // blue 112.5 limited by alpha 1600/16 = 100
          {0, 0, 0, 0}}},          // alpha -200/16 clamps to 0
    };
    for (const Case& c : cases) {
        TestImage src(4, 1), dst(5, 2, kUntouched);
        for (int x = 0; x < 4; x++)
            src.at(x, 0) = c.src[x];
        const double m[2][3] = {{1, 0, 0.5}, {0, 1, 0}};
        ASSERT_EQ(prim::WarpAffineCubic(src.data(), src.step, 4, 1, dst.data(), dst.step, 5, 2, m), 0);
        for (int x = 0; x < 4; x++)
            EXPECT_EQ(dst.at(x, 0), c.want[x]) << c.name << " at " << x;
        // x = 4 maps to 3.5, outside the last source pixel; row 1 maps to y = 1.
        EXPECT_EQ(dst.at(4, 0), kUntouched) << c.name;
        for (int x = 0; x < 5; x++)
            EXPECT_EQ(dst.at(x, 1), kUntouched) << c.name << " row 1 at " << x;
    }
}

TEST(WarpAffineCubic, ScaledPlacementCoversItsArea)
{
    // Doubling about the origin: source [-0.5, 2.5) maps to [-1, 5), so destination pixels
    // 0..4 are written and 5 is not; a flat source stays flat.
    const Px flat{40, 50, 60, 200};
    TestImage src(3, 3, flat), dst(7, 7, kUntouched);
    const double m[2][3] = {{2, 0, 0}, {0, 2, 0}};
    ASSERT_EQ(prim::WarpAffineCubic(src.data(), src.step, 3, 3, dst.data(), dst.step, 7, 7, m), 0);
    for (int y = 0; y < 7; y++)
        for (int x = 0; x < 7; x++)
            EXPECT_EQ(dst.at(x, y), x < 5 && y < 5 ? flat : kUntouched) << x << "," << y;
}

} // namespace
