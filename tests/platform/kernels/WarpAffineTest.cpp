#include "platform/kernels/ImagePrims.h"
#include "platform/kernels/WarpPaths.h"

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

// Placements without a turn take the separable way; it must give the bytes of the general way,
// including at the clamped edges, for mirrored, tiny and partly outside placements.
TEST(WarpAffineCubic, SeparableWayMatchesGeneralWay)
{
    struct Case {
        const char* name;
        int sw, sh, dw, dh;
        double sx, sy, tx, ty;  // placement x' = sx·x + tx, y' = sy·y + ty
    };
    const Case cases[] = {
        {"shrink by 0.9", 23, 17, 24, 18, 0.9, 0.9, 0.3, 0.7},
        {"grow by 2.3", 9, 7, 25, 19, 2.3, 2.3, -1.2, 0.45},
        {"different scales", 11, 13, 20, 9, 1.7, 0.6, 2.5, -1.25},
        {"mirrored", 10, 8, 21, 14, -1.5, -1.25, 17.2, 12.6},
        {"one pixel", 1, 1, 6, 5, 3.1, 2.2, 1.1, 0.9},
        {"one column", 1, 9, 4, 12, 2.0, 1.3, 0.5, -0.3},
        {"one-pixel destination", 8, 8, 1, 1, 0.1, 0.1, -0.3, -0.25},
        {"partly outside", 16, 12, 10, 9, 1.1, 1.05, -6.3, -4.6},
    };
    for (const Case& c : cases) {
        TestImage src(c.sw, c.sh);
        for (int y = 0; y < c.sh; y++)
            for (int x = 0; x < c.sw; x++)
                src.at(x, y) = PatternPixel(x, y);
        const prim::warp::Image s{src.data(), src.step, c.sw, c.sh};
        const prim::warp::InverseMap m{1 / c.sx, 0, 0, 1 / c.sy, c.tx, c.ty};
        TestImage general(c.dw, c.dh, kUntouched), separable(c.dw, c.dh, kUntouched);
        ASSERT_EQ(prim::warp::WarpGeneral(s, {general.data(), general.step, c.dw, c.dh}, m), 0);
        ASSERT_EQ(prim::warp::WarpSeparable(s, {separable.data(), separable.step, c.dw, c.dh}, m), 0);
        int written = 0;
        for (int y = 0; y < c.dh; y++)
            for (int x = 0; x < c.dw; x++) {
                EXPECT_EQ(separable.at(x, y), general.at(x, y)) << c.name << " at " << x << "," << y;
                written += !(general.at(x, y) == kUntouched);
            }
        EXPECT_GT(written, 0) << c.name;
        EXPECT_EQ(separable.bytes, general.bytes) << c.name << ": padding or rows outside touched";
    }
}

} // namespace
