#include "platform/kernels/ImagePrims.h"
#include "platform/kernels/KernelUtil.h"

#include "PrimIsas.h"
#include "PrimTestImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// The documented colour twist of one pixel, summed left to right in single precision.
Px TwistReference(const Px& p, const float m[3][4])
{
    const float c0 = p.b, c1 = p.g, c2 = p.r;
    uint8_t out[3];
    for (int i = 0; i < 3; i++) {
        float s = m[i][0] * c0 + m[i][1] * c1 + m[i][2] * c2 + m[i][3];
        s = s < 0.f ? 0.f : (s > 255.f ? 255.f : s);
        out[i] = uint8_t(s + 0.5f);
    }
    return {out[0], out[1], out[2], p.a};
}

Px PremultiplyReference(const Px& p)
{
    auto mul = [&](uint8_t c) { return uint8_t((c * p.a + 127) / 255); };
    return {mul(p.b), mul(p.g), mul(p.r), p.a};
}

std::vector<uint8_t> RandomBytes(size_t n, std::mt19937& rng)
{
    std::vector<uint8_t> v(n);
    for (auto& b : v)
        b = uint8_t(rng());
    return v;
}

// Rows of w pixels that start `offset` bytes into each row of a buffer (not always on a pixel
// boundary) and are followed by `pad` bytes that must stay untouched.
struct Layout {
    int offset, pad;
    int Step(int w) const { return offset + 4 * w + pad; }
};

Px PixelAt(const std::vector<uint8_t>& buf, const Layout& l, int w, int x, int y)
{
    const uint8_t* p = buf.data() + size_t(y) * l.Step(w) + l.offset + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

void SetPixel(std::vector<uint8_t>& buf, const Layout& l, int w, int x, int y, const Px& v)
{
    uint8_t* p = buf.data() + size_t(y) * l.Step(w) + l.offset + 4 * x;
    p[0] = v.b, p[1] = v.g, p[2] = v.r, p[3] = v.a;
}

// Empty when equal, otherwise where the first difference is.
std::string FirstDifference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want,
                            int step)
{
    for (size_t i = 0; i < want.size(); i++)
        if (got[i] != want[i])
            return "byte " + std::to_string(i % step) + " of row " + std::to_string(i / step) +
                   ": got " + std::to_string(got[i]) + ", want " + std::to_string(want[i]);
    return "";
}

// Mostly random coefficients and offsets (so both saturations and fractions occur), every
// fourth matrix on a quarter grid so that sums land exactly on halves.
void RandomMatrix(std::mt19937& rng, bool quarters, float m[3][4])
{
    std::uniform_real_distribution<float> coef(-1.25f, 1.25f), offset(-80.f, 80.f);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 4; j++) {
            const float v = j < 3 ? coef(rng) : offset(rng);
            m[i][j] = quarters ? float(int(v * 4)) / 4 : v;
        }
}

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
        {INFINITY, {0, 0, 0, 9}, {255, 255, 255, 9}},
        {-INFINITY, {255, 255, 255, 9}, {0, 0, 0, 9}},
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

// Wide rows run in blocks and their last pixels one by one: on every path the machine runs,
// every width, row layout and the in-place call must give the per-pixel rule's bytes and leave
// everything outside untouched.
TEST(ColorTwist, EveryPathWidthAndLayoutFollowsThePerPixelRule)
{
    struct Case {
        Layout src, dst;
        bool inPlace;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, false},
        {{4, 12}, {8, 36}, false},
        {{1, 7}, {3, 5}, false},  // rows off the pixel grid of their buffers
        {{0, 0}, {0, 0}, true},
        {{6, 10}, {6, 10}, true},
    };
    const int h = 3;
    for (prim::Isa isa : RunningIsas()) {
        std::mt19937 rng(7);
        for (const Case& c : cases)
            for (int w = 1; w <= 70; w++) {
                float m[3][4];
                RandomMatrix(rng, w % 4 == 0, m);
                std::vector<uint8_t> src = RandomBytes(size_t(c.src.Step(w)) * h, rng);
                std::vector<uint8_t> dst =
                    c.inPlace ? src : RandomBytes(size_t(c.dst.Step(w)) * h, rng);
                std::vector<uint8_t> want = dst;
                for (int y = 0; y < h; y++)
                    for (int x = 0; x < w; x++)
                        SetPixel(want, c.dst, w, x, y, TwistReference(PixelAt(src, c.src, w, x, y), m));
                uint8_t* out = c.inPlace ? src.data() : dst.data();
                ASSERT_EQ(prim::ColorTwistOn(isa, src.data() + c.src.offset, c.src.Step(w), out + c.dst.offset,
                                             c.dst.Step(w), w, h, m),
                          0);
                EXPECT_EQ(FirstDifference(c.inPlace ? src : dst, want, c.dst.Step(w)), "")
                    << IsaName(isa) << " width " << w << (c.inPlace ? " in place" : "") << ", offsets "
                    << c.src.offset << "/" << c.dst.offset;
            }
    }
}

// Each product is rounded to single precision before it is added: here m0·159 rounds up to
// 84.30423 and the sum is exactly 72.5, so 73. Kept exact, as a fused multiply-add would, the
// sum falls just below the half and gives 72. Every path must keep the rounding, also those
// whose instruction sets have a fused multiply-add.
TEST(ColorTwist, ProductsAreRoundedBeforeTheyAreSummed)
{
    const float m0 = 0x1.0f786p-1f, m1 = -0x1.afb29cp-2f;
    const float m[3][4] = {{m0, m1, 0, 0}, {m0, m1, 0, 0}, {m0, m1, 0, 0}};
    const Px in{159, 28, 0, 200}, want{73, 73, 73, 200};
    ASSERT_EQ(TwistReference(in, m), want);
    const int w = 40;  // blocks and single pixels
    for (prim::Isa isa : RunningIsas()) {
        TestImage img(w, 2, in);
        ASSERT_EQ(prim::ColorTwistOn(isa, img.data(), img.step, img.data(), img.step, w, 2, m), 0);
        for (int y = 0; y < 2; y++)
            for (int x = 0; x < w; x++)
                EXPECT_EQ(img.at(x, y), want) << IsaName(isa) << " at " << x;
    }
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

// Every colour value against every alpha on every path the machine runs, once in long rows
// (blocks) and once as a column of one-pixel rows (the per-pixel function).
TEST(Premultiply, EveryColourAndAlphaOnEveryPath)
{
    for (prim::Isa isa : RunningIsas()) {
        for (bool column : {false, true}) {
            const int w = column ? 1 : 256, h = column ? 65536 : 256;
            TestImage img(w, h, {}, column ? 0 : 12);
            for (int i = 0; i < 65536; i++) {
                const uint8_t c = uint8_t(i), a = uint8_t(i >> 8);
                img.at(i % w, i / w) = {c, uint8_t(255 - c), uint8_t(c * 97), a};
            }
            TestImage before = img;
            ASSERT_EQ(prim::PremultiplyOn(isa, img.data(), img.step, w, h), 0);
            for (int i = 0; i < 65536; i++) {
                const Px in = before.at(i % w, i / w);
                ASSERT_EQ(img.at(i % w, i / w), PremultiplyReference(in))
                    << IsaName(isa) << " colour " << int(in.b) << " alpha " << int(in.a)
                    << (column ? " one by one" : "");
            }
        }
    }
}

// Widths around the block of 16 pixels, rows off the pixel grid, on every path.
TEST(Premultiply, EveryPathWidthAndLayoutFollowsThePerPixelRule)
{
    const Layout layouts[] = {{0, 0}, {4, 20}, {3, 9}};
    const int h = 3;
    for (prim::Isa isa : RunningIsas()) {
        std::mt19937 rng(11);
        for (const Layout& l : layouts)
            for (int w = 1; w <= 70; w++) {
                std::vector<uint8_t> buf = RandomBytes(size_t(l.Step(w)) * h, rng), want = buf;
                for (int y = 0; y < h; y++)
                    for (int x = 0; x < w; x++)
                        SetPixel(want, l, w, x, y, PremultiplyReference(PixelAt(buf, l, w, x, y)));
                ASSERT_EQ(prim::PremultiplyOn(isa, buf.data() + l.offset, l.Step(w), w, h), 0);
                EXPECT_EQ(FirstDifference(buf, want, l.Step(w)), "")
                    << IsaName(isa) << " width " << w << ", offset " << l.offset;
            }
    }
}

} // namespace
