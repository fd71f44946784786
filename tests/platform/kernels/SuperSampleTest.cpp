#include "platform/kernels/ImagePrims.h"

#include "PrimTestImage.h"

#include <gtest/gtest.h>

namespace {

TEST(SuperSample, TwoByTwoBlocksAverageWithHalvesUp)
{
    TestImage src(4, 2), dst(2, 1);
    src.at(0, 0) = {0, 0, 0, 0}, src.at(1, 0) = {10, 20, 30, 40};
    src.at(0, 1) = {10, 20, 30, 40}, src.at(1, 1) = {1, 2, 3, 4};
    src.at(2, 0) = src.at(3, 0) = src.at(2, 1) = {255, 255, 255, 255};
    src.at(3, 1) = {0, 0, 0, 0};
    ASSERT_EQ(prim::SuperSample(src.data(), src.step, 4, 2, dst.data(), dst.step, 2, 1), 0);
    EXPECT_EQ(dst.at(0, 0), (Px{5, 11, 16, 21}));  // 21/4, 42/4 = 10.5, 63/4, 84/4
    EXPECT_EQ(dst.at(1, 0), (Px{191, 191, 191, 191}));
}

TEST(SuperSample, HalvingMatchesBlockAveragesAtAnyWidth)
{
    // Widths around the vector block of four destination pixels, in a padded region.
    for (int dw : {1, 3, 4, 5, 11}) {
        const int dh = 3, sw = 2 * dw, sh = 2 * dh;
        TestImage src(sw + 1, sh + 1), dst(dw + 1, dh, {7, 7, 7, 7});
        for (int y = 0; y <= sh; y++)
            for (int x = 0; x <= sw; x++)
                src.at(x, y) = PatternPixel(x, y);
        ASSERT_EQ(prim::SuperSample(&src.at(1, 1).b, src.step, sw, sh, dst.data(), dst.step, dw, dh), 0);
        for (int y = 0; y < dh; y++) {
            for (int x = 0; x < dw; x++) {
                const Px p[4] = {src.at(2 * x + 1, 2 * y + 1), src.at(2 * x + 2, 2 * y + 1),
                                 src.at(2 * x + 1, 2 * y + 2), src.at(2 * x + 2, 2 * y + 2)};
                auto mean = [&](uint8_t Px::*c) {
                    return uint8_t((p[0].*c + p[1].*c + p[2].*c + p[3].*c + 2) / 4);
                };
                EXPECT_EQ(dst.at(x, y), (Px{mean(&Px::b), mean(&Px::g), mean(&Px::r), mean(&Px::a)}))
                    << "width " << dw << " at " << x << "," << y;
            }
            EXPECT_EQ(dst.at(dw, y), (Px{7, 7, 7, 7})) << "width " << dw << " row " << y;
        }
    }
}

TEST(SuperSample, ThreeToTwoWeighsPartialPixels)
{
    // Along each axis destination pixel 0 takes 2/3 of source 0 and 1/3 of source 1.
    const uint8_t v[3][3] = {{0, 90, 180}, {90, 180, 255}, {180, 255, 255}};
    TestImage src(3, 3), dst(2, 2);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 3; x++)
            src.at(x, y) = {v[y][x], 0, uint8_t(255 - v[y][x]), 255};
    ASSERT_EQ(prim::SuperSample(src.data(), src.step, 3, 3, dst.data(), dst.step, 2, 2), 0);
    EXPECT_EQ(dst.at(0, 0), (Px{60, 0, 195, 255}));   // 540/9, 1755/9
    EXPECT_EQ(dst.at(1, 0), (Px{177, 0, 78, 255}));   // 1590/9, 705/9
    EXPECT_EQ(dst.at(0, 1), (Px{177, 0, 78, 255}));
    EXPECT_EQ(dst.at(1, 1), (Px{247, 0, 8, 255}));    // 2220/9, 75/9
}

TEST(SuperSample, OddRatiosStayPremultiplied)
{
    struct Case {
        int sw, sh, dw, dh;
    };
    const Case cases[] = {{9, 7, 4, 3}, {31, 17, 30, 16}, {64, 5, 7, 1}, {13, 13, 13, 13}};
    for (const Case& c : cases) {
        TestImage src(c.sw, c.sh), dst(c.dw, c.dh);
        for (int y = 0; y < c.sh; y++)
            for (int x = 0; x < c.sw; x++)
                src.at(x, y) = PatternPixel(x, y);
        ASSERT_EQ(prim::SuperSample(src.data(), src.step, c.sw, c.sh, dst.data(), dst.step, c.dw, c.dh), 0);
        for (int y = 0; y < c.dh; y++)
            for (int x = 0; x < c.dw; x++) {
                const Px p = dst.at(x, y);
                EXPECT_TRUE(p.b <= p.a && p.g <= p.a && p.r <= p.a)
                    << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh << " at " << x << "," << y;
                if (c.sw == c.dw && c.sh == c.dh) {
                    EXPECT_EQ(p, src.at(x, y));
                }
            }
    }
}

} // namespace
