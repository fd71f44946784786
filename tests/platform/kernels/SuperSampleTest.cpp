#include "platform/kernels/ImagePrims.h"
#include "platform/kernels/SuperSampleAxis.h"

#include "PrimIsas.h"
#include "PrimTestImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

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

using prim::ShrinkSums;

// Every path: the kernels of each instruction set the machine runs, and the 64-bit sums.
struct Path {
    prim::Isa isa;
    ShrinkSums sums;
    std::string Name() const { return sums == ShrinkSums::Wide ? "wide" : IsaName(isa); }
};

std::vector<Path> AllPaths()
{
    std::vector<Path> all;
    for (prim::Isa isa : RunningIsas())
        all.push_back({isa, ShrinkSums::Fit});
    all.push_back({prim::Isa::Scalar, ShrinkSums::Wide});
    return all;
}

TEST(SuperSample, HalvingMatchesBlockAveragesAtAnyWidth)
{
    // Widths around the vector blocks of four and eight destination pixels, in a padded region,
    // on every path.
    for (const Path& path : AllPaths()) {
        for (int dw : {1, 3, 4, 5, 7, 8, 9, 11, 17}) {
            const int dh = 3, sw = 2 * dw, sh = 2 * dh;
            TestImage src(sw + 1, sh + 1), dst(dw + 1, dh, {7, 7, 7, 7});
            for (int y = 0; y <= sh; y++)
                for (int x = 0; x <= sw; x++)
                    src.at(x, y) = PatternPixel(x, y);
            ASSERT_EQ(prim::SuperSampleOn(path.isa, path.sums, &src.at(1, 1).b, src.step, sw, sh, dst.data(),
                                          dst.step, dw, dh),
                      0);
            for (int y = 0; y < dh; y++) {
                for (int x = 0; x < dw; x++) {
                    const Px p[4] = {src.at(2 * x + 1, 2 * y + 1), src.at(2 * x + 2, 2 * y + 1),
                                     src.at(2 * x + 1, 2 * y + 2), src.at(2 * x + 2, 2 * y + 2)};
                    auto mean = [&](uint8_t Px::*c) {
                        return uint8_t((p[0].*c + p[1].*c + p[2].*c + p[3].*c + 2) / 4);
                    };
                    EXPECT_EQ(dst.at(x, y), (Px{mean(&Px::b), mean(&Px::g), mean(&Px::r), mean(&Px::a)}))
                        << path.Name() << " width " << dw << " at " << x << "," << y;
                }
                EXPECT_EQ(dst.at(dw, y), (Px{7, 7, 7, 7})) << path.Name() << " width " << dw << " row " << y;
            }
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

// The documented result from first principles: measured in units where a source pixel is dw
// by dh, destination pixel (x, y) is the rectangle [x·sw, (x+1)·sw) x [y·sh, (y+1)·sh); each
// source pixel counts with its overlapping area, and the sum over the area sw·sh is rounded
// half up. Only the source pixels under the rectangle are visited, for speed.
uint8_t ReferenceMean(TestImage& src, int ox, int oy, int sw, int sh, int dw, int dh, int x, int y,
                      int c)
{
    auto overlap = [](int64_t a0, int64_t a1, int64_t b0, int64_t b1) {
        return std::max<int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
    };
    unsigned __int128 sum = 0;
    const int j0 = int(int64_t(y) * sh / dh), j1 = int((int64_t(y + 1) * sh + dh - 1) / dh);
    const int i0 = int(int64_t(x) * sw / dw), i1 = int((int64_t(x + 1) * sw + dw - 1) / dw);
    for (int j = j0; j < j1; j++) {
        const int64_t oyj = overlap(int64_t(y) * sh, int64_t(y + 1) * sh, int64_t(j) * dh, int64_t(j + 1) * dh);
        if (!oyj)
            continue;
        for (int i = i0; i < i1; i++) {
            const int64_t oxi = overlap(int64_t(x) * sw, int64_t(x + 1) * sw, int64_t(i) * dw, int64_t(i + 1) * dw);
            const uint8_t* p = &src.at(ox + i, oy + j).b;
            sum += (unsigned __int128)(oxi * oyj) * p[c];
        }
    }
    const unsigned __int128 area = (unsigned __int128)sw * sh;
    return uint8_t((2 * sum + area) / (2 * area));
}

// Shrinks random pixels of a region at offset (1, 2) of a padded buffer and compares every
// channel with the reference; the destination region also sits inside a larger buffer whose
// other bytes must stay as they were.
void ExpectMatchesReference(const Path& path, int sw, int sh, int dw, int dh, unsigned seed)
{
    std::mt19937 rng(seed);
    TestImage src(sw + 3, sh + 3), dst(dw + 2, dh + 1);
    for (uint8_t& b : src.bytes)
        b = uint8_t(rng());
    for (uint8_t& b : dst.bytes)
        b = 0x5A;
    const std::vector<uint8_t> before = dst.bytes;
    const std::string name = path.Name();
    ASSERT_EQ(prim::SuperSampleOn(path.isa, path.sums, &src.at(1, 2).b, src.step, sw, sh, &dst.at(1, 1).b, dst.step, dw, dh), 0)
        << name << " " << sw << "x" << sh << " -> " << dw << "x" << dh;
    int bad = 0;
    for (int y = 0; y < dst.h; y++)
        for (int x = 0; x < dst.w; x++)
            for (int c = 0; c < 4; c++) {
                const uint8_t got = (&dst.at(x, y).b)[c];
                const bool inside = x >= 1 && x <= dw && y >= 1;
                const uint8_t want = inside ? ReferenceMean(src, 1, 2, sw, sh, dw, dh, x - 1, y - 1, c) : 0x5A;
                if (got != want && bad++ < 5)
                    ADD_FAILURE() << name << " " << sw << "x" << sh << " -> " << dw << "x" << dh << " at " << x - 1 << ","
                                  << y - 1 << " channel " << c << ": " << int(got) << ", want " << int(want);
            }
    for (int y = 0; y < dst.h; y++)  // the padding after each row
        for (int b = 4 * dst.w; b < dst.step; b++)
            ASSERT_EQ(dst.row(y)[b], before[size_t(y) * dst.step + b]) << "row padding written";
}

struct SizeCase {
    int sw, sh, dw, dh;
};

// Ratios that callers use and ones that stress the arithmetic: 1-pixel destinations, primes,
// near-identity (many units per pixel), tall and thin, many taps per pixel, vertical sums past
// 15 and 16 bits, horizontal weights past 15 bits, and totals for both forms of the division.
const SizeCase kSizes[] = {
    {3, 3, 2, 2},       {6, 4, 4, 3},     {30, 18, 20, 12}, {2, 2, 1, 1},    {4, 6, 2, 3},
    {7, 5, 5, 5},       {35, 25, 25, 15}, {1, 1, 1, 1},     {17, 13, 17, 13}, {13, 11, 1, 1},
    {70, 3, 1, 3},      {1, 40, 1, 7},    {97, 89, 89, 83}, {53, 61, 2, 59}, {64, 64, 5, 9},
    {9, 7, 4, 3},       {2, 90, 1, 13},   {71, 1, 70, 1},   {1920, 3, 1280, 2}, {256, 12, 170, 8},
    {41, 263, 40, 262}, {23, 600, 7, 1},  {300, 2, 299, 1}, {257, 16, 256, 15}, {5, 1031, 3, 1030},
    {13, 131, 12, 130}, {9, 128, 8, 127}, {32771, 1, 32770, 1}, {32767, 2, 32766, 1},
    {100, 300, 77, 299}, {61, 1031, 19, 5},
};

TEST(SuperSample, MatchesExactAreaMeanOnSizeTable)
{
    unsigned seed = 1;
    for (const Path& path : AllPaths())
        for (const SizeCase& c : kSizes)
            ExpectMatchesReference(path, c.sw, c.sh, c.dw, c.dh, seed++);
}

TEST(SuperSample, MatchesExactAreaMeanOnRandomSizes)
{
    // Every width 1..70 as a source, so each tap count and each row length of the vector loops
    // is met with a random destination size.
    for (const Path& path : AllPaths()) {
        std::mt19937 rng(99);
        for (int sw = 1; sw <= 70; sw++) {
            const int sh = 1 + int(rng() % 24);
            const int dw = 1 + int(rng() % sw), dh = 1 + int(rng() % sh);
            ExpectMatchesReference(path, sw, sh, dw, dh, unsigned(sw));
        }
    }
}

TEST(SuperSample, EveryPathChecksArguments)
{
    uint8_t a[64] = {}, d[16] = {};
    for (const Path& path : AllPaths()) {
        EXPECT_EQ(prim::SuperSampleOn(path.isa, path.sums, nullptr, 16, 4, 4, d, 8, 2, 2), prim::kErrNull);
        EXPECT_EQ(prim::SuperSampleOn(path.isa, path.sums, a, 16, 4, 4, d, 32, 8, 2), prim::kErrSize);
        EXPECT_EQ(prim::SuperSampleOn(path.isa, path.sums, a, 16, 4, 4, d, 4, 2, 2), prim::kErrStep);
    }
}

// Checks the division at both sides of every step of the rounded quotient: the result is
// monotonic in x, so being right at each x where it must step up means it is right over the
// whole range 0..255·n.
void ExpectDivisorExact(uint64_t n)
{
    prim::RoundDivisor div;
    ASSERT_TRUE(div.Make(n, 255 * n)) << n;
    const uint64_t half = n / 2;
    for (uint64_t q = 0; q <= 255; q++) {
        // (x + half) / n steps up to q at x = q·n − half.
        const uint64_t up = q * n >= half ? q * n - half : 0;
        if (up > 0) {
            ASSERT_EQ(div(uint32_t(up - 1)), q - 1) << "n " << n << " x " << up - 1;
        }
        ASSERT_EQ(div(uint32_t(up)), q) << "n " << n << " x " << up;
    }
    ASSERT_EQ(div(uint32_t(255 * n)), 255u) << "n " << n;
}

TEST(SuperSampleDivisor, ExactAtEveryStep)
{
    // Every total up to 5000 (both forms of the division occur), random ones up to the largest
    // the 32-bit path takes, and powers of two and their neighbours.
    for (uint64_t n = 1; n <= 5000; n++)
        ExpectDivisorExact(n);
    std::mt19937 rng(3);
    for (int i = 0; i < 20000; i++)
        ExpectDivisorExact(1 + rng() % 8405024);
    for (int b = 8; b <= 23; b++)
        for (uint64_t n : {(uint64_t(1) << b) - 1, uint64_t(1) << b, (uint64_t(1) << b) + 1})
            ExpectDivisorExact(n);
    ExpectDivisorExact(8405024);  // 255.5·n just below 2^31
}

TEST(SuperSampleDivisor, ExactEverywhereForCommonTotals)
{
    // Totals of 3:2 (9), 4:3 (16), 7:5 (49), 256 -> 170 (128·128), 1920x1080 -> 1910x1074
    // (192·180) and 1920x1080 -> 1371x771 (640·360), tried at every sum.
    for (uint64_t n : {9u, 16u, 49u, 16384u, 34560u, 230400u}) {
        prim::RoundDivisor div;
        ASSERT_TRUE(div.Make(n, 255 * n)) << n;
        for (uint64_t x = 0; x <= 255 * n; x++)
            ASSERT_EQ(div(uint32_t(x)), (x + n / 2) / n) << "n " << n << " x " << x;
    }
}

TEST(SuperSampleDivisor, RefusesTotalsPastThirtyOneBits)
{
    prim::RoundDivisor div;
    EXPECT_FALSE(div.Make(8405025, 255 * 8405025ull));
    EXPECT_FALSE(div.Make(uint64_t(1) << 24, 255ull << 24));
    ASSERT_TRUE(div.Make(9, 255 * 9));
    EXPECT_TRUE(div.narrow);
    ASSERT_TRUE(div.Make(34560, 255 * 34560));
    EXPECT_FALSE(div.narrow);
}

} // namespace
