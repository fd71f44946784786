#include "platform/kernels/ImagePrims.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// A single-channel w x h mask in the caller's layout: stride w, region inset by r.
struct Mask {
    int w, h;
    std::vector<uint8_t> px;
    Mask(int w_, int h_, uint8_t fill = 0) : w(w_), h(h_), px(size_t(w_) * h_, fill) {}
    uint8_t& at(int x, int y) { return px[size_t(y) * w + x]; }
    uint8_t* inset(int r) { return px.data() + size_t(r) * w + r; }
};

// Straight box mean over the full window, for comparison.
Mask Reference(Mask& in, int r, uint8_t border)
{
    Mask out(in.w, in.h, border);
    const int n = (2 * r + 1) * (2 * r + 1);
    for (int y = r; y < in.h - r; y++)
        for (int x = r; x < in.w - r; x++) {
            int s = 0;
            for (int j = -r; j <= r; j++)
                for (int i = -r; i <= r; i++)
                    s += in.at(x + i, y + j);
            out.at(x, y) = uint8_t((2 * s + n) / (2 * n));
        }
    return out;
}

Mask Noise(int w, int h, unsigned seed)
{
    Mask m(w, h);
    for (auto& v : m.px) {
        seed = seed * 1103515245u + 12345u;
        v = uint8_t(seed >> 16);
    }
    return m;
}

TEST(BoxFilter, ImpulseResponseAndUntouchedBorder)
{
    for (int r : {1, 2, 7}) {
        const int size = 4 * r + 3, c = size / 2, n = (2 * r + 1) * (2 * r + 1);
        Mask in(size, size), out(size, size, 77);
        in.at(c, c) = 255;
        ASSERT_EQ(prim::BoxFilter(in.inset(r), size, out.inset(r), size, size - 2 * r, size - 2 * r, r), 0);
        const int peak = (255 * 2 + n) / (2 * n);  // 28 for r = 1, 10 for r = 2, 1 for r = 7
        for (int y = 0; y < size; y++)
            for (int x = 0; x < size; x++) {
                const bool border = x < r || y < r || x >= size - r || y >= size - r;
                const bool covered = std::abs(x - c) <= r && std::abs(y - c) <= r;
                EXPECT_EQ(out.at(x, y), border ? 77 : covered ? peak : 0) << "r " << r << " at " << x << "," << y;
            }
    }
}

TEST(BoxFilter, MeanRoundsToNearest)
{
    struct Case {
        int ones;
        uint8_t want;
    };
    const Case cases[] = {{4, 0}, {5, 1}, {9, 1}};  // 4/9 -> 0, 5/9 -> 1
    for (const Case& c : cases) {
        Mask in(3, 3), out(3, 3);
        for (int i = 0; i < c.ones; i++)
            in.px[i] = 1;
        ASSERT_EQ(prim::BoxFilter(in.inset(1), 3, out.inset(1), 3, 1, 1, 1), 0);
        EXPECT_EQ(out.at(1, 1), c.want) << c.ones << " ones";
    }
    Mask flat(203, 205, 200), out(203, 205);
    ASSERT_EQ(prim::BoxFilter(flat.inset(100), 203, out.inset(100), 203, 3, 5, 100), 0);
    EXPECT_EQ(out.at(101, 102), 200);
    EXPECT_EQ(out.at(102, 104), 200);
}

TEST(BoxFilter, InPlaceEqualsOutOfPlaceAndReference)
{
    struct Case {
        int w, h, r;
    };
    const Case cases[] = {{40, 30, 1}, {41, 29, 3}, {64, 33, 8}, {23, 60, 11}, {5, 5, 0}};
    for (const Case& c : cases) {
        Mask in = Noise(c.w, c.h, unsigned(c.w * 31 + c.r));
        Mask out = in;  // the border keeps the input, as in place does
        const int rw = c.w - 2 * c.r, rh = c.h - 2 * c.r;
        ASSERT_EQ(prim::BoxFilter(in.inset(c.r), c.w, out.inset(c.r), c.w, rw, rh, c.r), 0);
        Mask ref = Reference(in, c.r, 0);
        for (int y = c.r; y < c.h - c.r; y++)
            for (int x = c.r; x < c.w - c.r; x++)
                ASSERT_EQ(out.at(x, y), ref.at(x, y)) << "r " << c.r << " at " << x << "," << y;
        Mask inplace = in;
        ASSERT_EQ(prim::BoxFilterInPlace(inplace.inset(c.r), c.w, rw, rh, c.r), 0);
        EXPECT_EQ(inplace.px, out.px) << "r " << c.r;
    }
}

// The blur of a mask runs both passes on the same region with a zero border.
TEST(BoxFilter, TwoPassesOfTheBlurGiveATent)
{
    const int r = 2, size = 13, c = 6;
    Mask in(size, size), tmp(size, size);
    in.at(c, c) = 255;
    ASSERT_EQ(prim::BoxFilter(in.inset(r), size, tmp.inset(r), size, size - 2 * r, size - 2 * r, r), 0);
    ASSERT_EQ(prim::BoxFilterInPlace(tmp.inset(r), size, size - 2 * r, size - 2 * r, r), 0);
    // First pass: 10 on the 5x5 around the centre; second: 10·k/25 with k the overlap count.
    EXPECT_EQ(tmp.at(c, c), 10);            // 250/25
    EXPECT_EQ(tmp.at(c + 4, c), 2);         // overlap 5 -> 50/25
    EXPECT_EQ(tmp.at(c + 4, c + 4), 0);     // overlap 1 -> 0.4
    EXPECT_EQ(tmp.at(c + 2, c + 1), 5);     // overlap 3·4 -> 120/25 = 4.8
}

} // namespace
