#include "imaging/PqAlpha.h"

#include "PqOutlineTestShapes.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

void Fill(PqAlpha& m, int w, int h, uint8_t v)
{
    m.Init(w, h);
    for (int i = 0; i < w * h; i++) m.buf[i] = v;
}

} // namespace

TEST(PqAlpha, InitZeroesAndRefusesImpossibleSizes)
{
    PqAlpha m;
    ASSERT_NE(m.Init(3, 2), nullptr);
    EXPECT_EQ(m.w, 3);
    EXPECT_EQ(m.h, 2);
    for (int i = 0; i < 6; i++) EXPECT_EQ(m.buf[i], 0);

    const struct { int w, h; } bad[] = {{-1, 5}, {5, -1}, {INT_MAX, INT_MAX}};
    for (const auto& b : bad) {
        m.Init(3, 2);
        EXPECT_EQ(m.Init(b.w, b.h), nullptr) << b.w << "x" << b.h;
        EXPECT_EQ(m.buf, nullptr);
        EXPECT_EQ(m.w, 0);
        EXPECT_EQ(m.h, 0);
    }
    EXPECT_NE(m.Init(0, 4), nullptr);  // an empty clip still gets a buffer to trace
    m.Free();
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(m.w + m.h, 0);
}

TEST(PqAlpha, SwapExchangesBuffersAndSizes)
{
    PqAlpha a, b;
    Fill(a, 2, 3, 9);
    uint8_t* ab = a.buf;
    a.Swap(b);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.w, 0);
    EXPECT_EQ(b.buf, ab);
    EXPECT_EQ(b.w, 2);
    EXPECT_EQ(b.h, 3);
}

TEST(PqAlpha, PasteCopiesOnlyTheOverlap)
{
    const struct { int x, y; Rect covered; } cases[] = {
        {1, 1, Rect(1, 1, 4, 3)},
        {-1, -1, Rect(0, 0, 2, 1)},
        {3, 2, Rect(3, 2, 5, 4)},
        {6, 0, Rect()},
        {-3, 0, Rect()},
    };
    PqAlpha src;
    Fill(src, 3, 2, 200);
    for (const auto& c : cases) {
        PqAlpha dst;
        Fill(dst, 5, 4, 7);
        dst.Paste(src, c.x, c.y);
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 5; x++)
                EXPECT_EQ(dst.Row(y)[x], c.covered.PtInRect({x, y}) ? 200 : 7) << c.x << "," << c.y << " at " << x << "," << y;
    }
}

TEST(PqAlpha, BlurOfAnImpulseIsATent)
{
    PqAlpha m, out;
    m.Init(11, 11);
    m.Row(5)[5] = 255;
    EXPECT_EQ(m.Blur(0.5f, out), 1);  // rounds to r = 1: a 3 by 3 box, twice
    ASSERT_EQ(out.w, 11);
    ASSERT_EQ(out.h, 11);
    // First pass: 255/9 = 28 over the 3 by 3 box; the second sums 9, 6, 4, 3, 2 or 1 of those.
    const struct { int dx, dy, v; } taps[] = {
        {0, 0, 28}, {1, 0, 19}, {0, -1, 19}, {1, 1, 12}, {2, 0, 9}, {2, 1, 6}, {2, 2, 3}, {3, 0, 0},
    };
    for (const auto& t : taps) EXPECT_EQ(out.Row(5 + t.dy)[5 + t.dx], t.v) << t.dx << "," << t.dy;
    EXPECT_EQ(m.Row(5)[5], 255) << "the source is unchanged";
}

TEST(PqAlpha, BlurLeavesABorderOfTheRadiusAndCopiesBelowHalf)
{
    PqAlpha m, out;
    m.Init(12, 9);
    for (int i = 0; i < 12 * 9; i++) m.buf[i] = 255;
    m.Blur(1.0f, out);
    for (int x = 0; x < 12; x++) {
        EXPECT_EQ(out.Row(0)[x], 0);
        EXPECT_EQ(out.Row(8)[x], 0);
    }
    for (int y = 0; y < 9; y++) {
        EXPECT_EQ(out.Row(y)[0], 0);
        EXPECT_EQ(out.Row(y)[11], 0);
    }
    EXPECT_EQ(out.Row(4)[6], 255);   // far enough from the zero border
    EXPECT_EQ(out.Row(1)[6], 170);   // the second pass reads the zero border: 6 of 9

    m.Row(3)[4] = 17;
    m.Blur(0.4f, m);  // rounds to 0: a plain copy, into the mask itself
    EXPECT_EQ(m.w, 12);
    EXPECT_EQ(m.Row(3)[4], 17);
    EXPECT_EQ(m.Row(0)[0], 255);
}

TEST(PqAlpha, BlurOfAMaskTooSmallForTheRadiusIsReported)
{
    shapes::VeriRecorder veri;
    PqAlpha m, out;
    m.Init(4, 20);
    m.Row(2)[2] = 255;
    EXPECT_EQ(m.Blur(2.0f, out), 1);
    EXPECT_TRUE(veri.Saw("ippiFilterBox_8u_C1R(b0+dlt,w,b1+dlt,w,roi,mask,anchor)"));
    ASSERT_EQ(out.w, 4);
    for (int i = 0; i < 4 * 20; i++) EXPECT_EQ(out.buf[i], 0);
}
