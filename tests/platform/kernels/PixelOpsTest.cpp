#include "platform/kernels/ImagePrims.h"

#include "PrimTestImage.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorTwist, IdentityIsBitExactForEveryValue)
{
    const float identity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    TestImage src(256, 3), dst(256, 3);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 256; x++)
            src.at(x, y) = {uint8_t(x), uint8_t(255 - x), uint8_t(x ^ 0x5A), uint8_t(x * 7 + y)};
    ASSERT_EQ(prim::ColorTwist(src.data(), src.step, dst.data(), dst.step, 256, 3, identity), 0);
    EXPECT_EQ(src.bytes, dst.bytes);
    TestImage same = src;
    ASSERT_EQ(prim::ColorTwist(same.data(), same.step, same.data(), same.step, 256, 3, identity), 0);
    EXPECT_EQ(same.bytes, src.bytes);
}

TEST(ColorTwist, GreyMatrixRoundsAndSaturates)
{
    struct Case {
        float offset;
        Px in, want;
    };
    // Every row is (0.25 B + 0.5 G + 0.25 R + offset); alpha passes through.
    const Case cases[] = {
        {0, {10, 20, 31, 99}, {20, 20, 20, 99}},      // 20.25 -> 20
        {0, {1, 0, 1, 7}, {1, 1, 1, 7}},              // 0.5 rounds up
        {0, {1, 0, 0, 7}, {0, 0, 0, 7}},              // 0.25 -> 0
        {0, {255, 255, 255, 255}, {255, 255, 255, 255}},
        {100, {200, 200, 200, 0}, {255, 255, 255, 0}},  // saturates high
        {-100, {40, 80, 40, 50}, {0, 0, 0, 50}},        // saturates low
        {0.5f, {3, 3, 3, 3}, {4, 4, 4, 3}},             // 3.5 rounds up
    };
    for (const Case& c : cases) {
        const float m[3][4] = {{0.25f, 0.5f, 0.25f, c.offset}, {0.25f, 0.5f, 0.25f, c.offset},
                               {0.25f, 0.5f, 0.25f, c.offset}};
        TestImage src(19, 2, c.in), dst(19, 2);
        ASSERT_EQ(prim::ColorTwist(src.data(), src.step, dst.data(), dst.step, 19, 2, m), 0);
        for (int y = 0; y < 2; y++)
            for (int x = 0; x < 19; x++)
                EXPECT_EQ(dst.at(x, y), c.want) << "offset " << c.offset << " at " << x;
    }
}

TEST(ColorTwist, RowsAreOutputChannelsInMemoryOrder)
{
    // Swap B and R, halve G.
    const float m[3][4] = {{0, 0, 1, 0}, {0, 0.5f, 0, 0}, {1, 0, 0, 0}};
    TestImage img(1, 1, {10, 100, 250, 255});
    ASSERT_EQ(prim::ColorTwist(img.data(), img.step, img.data(), img.step, 1, 1, m), 0);
    EXPECT_EQ(img.at(0, 0), (Px{250, 50, 10, 255}));
}

TEST(Premultiply, RoundsToNearestAndKeepsAlpha)
{
    struct Case {
        Px in, want;
    };
    const Case cases[] = {
        {{255, 255, 255, 255}, {255, 255, 255, 255}},
        {{255, 200, 1, 0}, {0, 0, 0, 0}},
        {{255, 100, 1, 128}, {128, 50, 1, 128}},  // 100·128/255 = 50.2, 1·128/255 = 0.502
        {{255, 100, 1, 127}, {127, 50, 0, 127}},  // 1·127/255 = 0.498
        {{0, 37, 255, 1}, {0, 0, 1, 1}},
    };
    TestImage img(5, 2);
    for (int i = 0; i < 5; i++)
        img.at(i, 0) = img.at(i, 1) = cases[i].in;
    ASSERT_EQ(prim::Premultiply(img.data(), img.step, 5, 2), 0);
    for (int y = 0; y < 2; y++)
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(img.at(i, y), cases[i].want) << "case " << i;
    EXPECT_EQ(img.bytes[4 * 5], 0xEE) << "padding after the row was written";
}

} // namespace
