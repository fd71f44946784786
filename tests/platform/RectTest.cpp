/*
 * Checks Rect, built from left, top, right and bottom, whose right and bottom edges lie outside it
 * and which is empty once its width or height is zero or less. Extents too large for an int
 * saturate with their sign. IntersectRect and UnionRect return 1 or 0 and write their result into
 * the rect they are called on.
 */
#include "platform/Rect.h"

#include <gtest/gtest.h>

TEST(Rect, EmptinessAndPointTests)
{
    EXPECT_TRUE(Rect(0, 0, 0, 5).IsRectEmpty());
    EXPECT_TRUE(Rect(0, 0, 5, -1).IsRectEmpty());
    EXPECT_FALSE(Rect(0, 0, 1, 1).IsRectEmpty());
    Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 20);
    EXPECT_EQ(r.TopLeft(), Point(10, 20));
    EXPECT_TRUE(r.PtInRect({10, 20}));
    EXPECT_FALSE(r.PtInRect({30, 25}));  // right edge exclusive
    EXPECT_FALSE(r.PtInRect({15, 40}));  // bottom edge exclusive
    // Inflating by 2, 3 moves each side outward: 10-2=8, 20-3=17, 30+2=32, 40+3=43.
    r.InflateRect(2, 3);
    EXPECT_EQ(r, Rect(8, 17, 32, 43));
    r.OffsetRect(-8, -17);
    EXPECT_EQ(r, Rect(0, 0, 24, 26));
}

TEST(Rect, ExtentsBeyondAnIntSaturateWithTheirSign)
{
    constexpr int big = INT32_MAX, small = INT32_MIN;
    EXPECT_EQ(Rect(small, small, big, big).Width(), big);
    EXPECT_EQ(Rect(small, small, big, big).Height(), big);
    // The height, 5 minus INT32_MIN, overflows an int; saturated to INT32_MAX it stays positive,
    // so the rect is not empty.
    EXPECT_FALSE(Rect(-2, small, big, 5).IsRectEmpty());
    EXPECT_EQ(Rect(big, 0, small, 1).Width(), small);
    EXPECT_TRUE(Rect(big, 0, small, 1).IsRectEmpty());
    EXPECT_EQ(Rect(big - 1, big - 3, big, big).CenterPoint(), Point(big - 1, big - 2));
    // The centre halves the sum, truncating toward zero, without overflowing: INT32_MIN plus
    // INT32_MAX is -1, which gives 0.
    EXPECT_EQ(Rect(small, 0, big, 0).CenterPoint(), Point(0, 0));
}

TEST(Rect, IntersectAndUnionTable)
{
    struct Case {
        const char* name;
        Rect a, b;
        int interOk;
        Rect inter;
        int unionOk;
        Rect uni;
    };
    const Case cases[] = {
        {"disjoint", {0, 0, 10, 10}, {20, 20, 30, 30}, 0, {}, 1, {0, 0, 30, 30}},
        {"touching", {0, 0, 10, 10}, {10, 0, 20, 10}, 0, {}, 1, {0, 0, 20, 10}},
        {"nested", {0, 0, 10, 10}, {2, 3, 4, 5}, 1, {2, 3, 4, 5}, 1, {0, 0, 10, 10}},
        {"overlap", {0, 0, 10, 10}, {5, 5, 15, 15}, 1, {5, 5, 10, 10}, 1, {0, 0, 15, 15}},
        {"one empty", {0, 0, 10, 10}, {50, 50, 50, 60}, 0, {}, 1, {0, 0, 10, 10}},
        {"both empty", {5, 5, 5, 5}, {7, 7, 3, 3}, 0, {}, 0, {}},
    };
    for (const Case& c : cases) {
        // Starting from a non-empty rect shows that a failed intersection resets it to an empty
        // one; rects that only touch share no area, because their edges are exclusive.
        Rect r(1, 2, 3, 4);
        EXPECT_EQ(r.IntersectRect(c.a, c.b), c.interOk) << c.name;
        EXPECT_EQ(r, c.inter) << c.name;
        Rect u(1, 2, 3, 4);
        EXPECT_EQ(u.UnionRect(c.a, c.b), c.unionOk) << c.name;
        EXPECT_EQ(u, c.uni) << c.name;
    }
}
