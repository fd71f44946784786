#include "platform/kernels/ImagePrims.h"
#include "platform/kernels/WarpPaths.h"

#include "PrimTestImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using prim::Isa;

constexpr Px kUntouched{9, 8, 7, 6};
constexpr Isa kKernels[] = {Isa::Scalar, Isa::Sse2, Isa::Avx2};

const char* KernelName(Isa k)
{
    return k == Isa::Scalar ? "plain" : (k == Isa::Sse2 ? "sse2" : "avx2");
}

// A source region at an odd offset inside a larger random image: taps that stray outside the
// region pick up its neighbours and show.
struct Source {
    TestImage buf;
    int ox, oy, w, h;
    Source(std::mt19937& rng, int w_, int h_, int ox_, int oy_, int pad)
        : buf(w_ + ox_ + 2, h_ + oy_ + 1, {}, pad), ox(ox_), oy(oy_), w(w_), h(h_)
    {
        for (int y = 0; y < buf.h; y++)
            for (int x = 0; x < buf.w; x++) {
                // Mostly random, with runs of black and white that give the steepest edges.
                const unsigned r = rng();
                const uint8_t a = (r & 7) == 0 ? 255 : ((r & 7) == 1 ? 0 : uint8_t(r >> 8));
                const auto part = [&](int shift) { return uint8_t((r >> shift) % (a + 1u)); };
                buf.at(x, y) = (r & 7) < 2 ? Px{a, a, a, a} : Px{part(16), part(20), part(24), a};
            }
    }
    const uint8_t* data() { return buf.row(oy) + 4 * ox; }
    Px at(int x, int y) { return buf.at(ox + x, oy + y); }
};

// The documented warp computed directly in double precision: the exact Catmull-Rom value of
// each channel before rounding, or nothing for pixels whose centre maps outside.
struct Exact {
    bool inside;
    double v[4];
};

double CatmullRom(int i, double t)
{
    const double t2 = t * t, t3 = t2 * t;
    switch (i) {
    case 0: return 0.5 * (-t3 + 2 * t2 - t);
    case 1: return 0.5 * (3 * t3 - 5 * t2 + 2);
    case 2: return 0.5 * (-3 * t3 + 4 * t2 + t);
    default: return 0.5 * (t3 - t2);
    }
}

Exact ExactPixel(Source& s, const double c[2][3], int x, int y)
{
    const double det = c[0][0] * c[1][1] - c[0][1] * c[1][0];
    const double i00 = c[1][1] / det, i01 = -c[0][1] / det, i10 = -c[1][0] / det, i11 = c[0][0] / det;
    const double tx = x - c[0][2], ty = y - c[1][2];
    const double sx = i00 * tx + i01 * ty, sy = i10 * tx + i11 * ty;
    Exact e{sx >= -0.5 && sx < s.w - 0.5 && sy >= -0.5 && sy < s.h - 0.5, {0, 0, 0, 0}};
    if (!e.inside)
        return e;
    const int ix = int(std::floor(sx)), iy = int(std::floor(sy));
    for (int j = 0; j < 4; j++)
        for (int i = 0; i < 4; i++) {
            const int px = std::clamp(ix - 1 + i, 0, s.w - 1), py = std::clamp(iy - 1 + j, 0, s.h - 1);
            const double w = CatmullRom(i, sx - ix) * CatmullRom(j, sy - iy);
            const Px p = s.at(px, py);
            e.v[0] += w * p.b;
            e.v[1] += w * p.g;
            e.v[2] += w * p.r;
            e.v[3] += w * p.a;
        }
    return e;
}

// The exact value rounded half up and clamped as documented.
Px RoundExact(const Exact& e)
{
    const auto round = [](double v) { return int(std::floor(v + 0.5)); };
    const int a = std::clamp(round(e.v[3]), 0, 255);
    const auto colour = [&](double v) { return uint8_t(std::clamp(round(v), 0, a)); };
    return {colour(e.v[0]), colour(e.v[1]), colour(e.v[2]), uint8_t(a)};
}

bool WithinOne(Px a, Px b)
{
    return std::abs(a.b - b.b) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.r - b.r) <= 1 &&
           std::abs(a.a - b.a) <= 1;
}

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
        TestImage general(c.dw, c.dh, kUntouched);
        ASSERT_EQ(prim::warp::WarpGeneral(s, {general.data(), general.step, c.dw, c.dh}, m, Isa::Scalar), 0);
        int written = 0;
        for (int y = 0; y < c.dh; y++)
            for (int x = 0; x < c.dw; x++)
                written += !(general.at(x, y) == kUntouched);
        EXPECT_GT(written, 0) << c.name;
        for (Isa k : kKernels) {
            if (!prim::IsaRuns(k))
                continue;
            TestImage separable(c.dw, c.dh, kUntouched);
            ASSERT_EQ(prim::warp::WarpSeparable(s, {separable.data(), separable.step, c.dw, c.dh}, m, k), 0);
            for (int y = 0; y < c.dh; y++)
                for (int x = 0; x < c.dw; x++)
                    EXPECT_EQ(separable.at(x, y), general.at(x, y))
                        << c.name << " " << KernelName(k) << " at " << x << "," << y;
            EXPECT_EQ(separable.bytes, general.bytes) << c.name << " " << KernelName(k) << ": padding touched";
        }
    }
}

// Each destination pixel against the exact value, or untouched where its centre maps outside.
void ExpectNearExact(Source& src, TestImage& dst, const double c[2][3], const char* name)
{
    for (int y = 0; y < dst.h; y++)
        for (int x = 0; x < dst.w; x++) {
            const Exact e = ExactPixel(src, c, x, y);
            const Px got = dst.at(x, y);
            if (!e.inside) {
                ASSERT_EQ(got, kUntouched) << name << " at " << x << "," << y;
                continue;
            }
            ASSERT_TRUE(WithinOne(got, RoundExact(e)))
                << name << " at " << x << "," << y << ": got " << int(got.b) << " " << int(got.g)
                << " " << int(got.r) << " " << int(got.a) << ", exact " << e.v[0] << " " << e.v[1]
                << " " << e.v[2] << " " << e.v[3];
        }
}

// Far-off, huge and tiny placements, where the double coordinates are coarse or a row holds at
// most one inside pixel: nothing is read or written outside, and what is written is right.
TEST(WarpAffineCubic, ExtremePlacementsStayInside)
{
    struct Case {
        const char* name;
        double c[2][3];
    };
    const Case cases[] = {
        {"far off", {{1, 0, 1e12}, {0, 1, -3e11}}},
        {"far off, turned", {{0.8, -0.6, 1e12}, {0.6, 0.8, 1e12}}},
        {"huge", {{1e7, 0, 13}, {0, 3e6, 9}}},
        {"huge, turned", {{2e6, -3e6, 11}, {1e6, 4e6, 7}}},
        // Source pixel (4, 3) lands on destination pixel (17, 11), the only one written.
        {"tiny", {{1e-7, 0, 17 - 4e-7}, {0, 1e-7, 11 - 3e-7}}},
        {"tiny, turned", {{1e-6, 2e-6, 17 - 1e-5}, {-2e-6, 1e-6, 11 + 5e-6}}},
        {"thin sliver", {{40, 0, 0}, {0, 1e-3, 12.2}}},
        {"steep shear", {{1, 4.5, -3.3}, {0, 1, 3.3}}},
        {"huge shear", {{1, 1e5, -3e5}, {0, 1, 3.3}}},
    };
    std::mt19937 rng(7);
    for (const Case& c : cases) {
        Source src(rng, 9, 7, 1, 1, 4);
        TestImage dst(40, 30, kUntouched, 8);
        const std::vector<uint8_t> before = dst.bytes;
        ASSERT_EQ(prim::WarpAffineCubic(src.data(), src.buf.step, 9, 7, dst.data(), dst.step, 40, 30, c.c), 0) << c.name;
        ExpectNearExact(src, dst, c.c, c.name);
        for (int y = 0; y < 30; y++)
            ASSERT_EQ(0, std::memcmp(dst.row(y) + 160, before.data() + size_t(y) * dst.step + 160, 8)) << c.name;
    }
}

// Random placements of random sources of every small size: each pixel within one of the exact
// Catmull-Rom value, exactly the pixels whose centre maps inside written, and every inner loop
// (general and separable, each instruction set) giving the same bytes.
TEST(WarpAffineCubic, RandomPlacementsMatchExactCubicWithinOne)
{
    std::mt19937 rng(20261216);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int pads[] = {0, 4, 12, 36};
    for (int trial = 0; trial < 300; trial++) {
        const int sw = 1 + trial % 70, sh = 1 + int(rng() % 23);
        const int dw = 1 + int(rng() % 70), dh = 1 + int(rng() % 20);
        Source src(rng, sw, sh, int(rng() % 3), int(rng() % 2), pads[rng() % 4]);
        // Every third placement is axis-aligned (the separable way), some mirrored.
        const double angle = trial % 3 == 0 ? 0.0 : (unit(rng) - 0.5) * 7.0;
        const double kx = (0.3 + 2.7 * unit(rng)) * (rng() % 5 == 0 ? -1 : 1);
        const double ky = (0.3 + 2.7 * unit(rng)) * (rng() % 5 == 0 ? -1 : 1);
        const double ca = std::cos(angle), sa = std::sin(angle);
        const double c[2][3] = {{kx * ca, -ky * sa, (unit(rng) - 0.3) * dw},
                                {kx * sa, ky * ca, (unit(rng) - 0.3) * dh}};
        TestImage dst(dw, dh, kUntouched, pads[rng() % 4]);
        ASSERT_EQ(prim::WarpAffineCubic(src.data(), src.buf.step, sw, sh, dst.data(), dst.step, dw, dh, c), 0);
        const std::vector<uint8_t> before = TestImage(dw, dh, kUntouched, dst.step - 4 * dw).bytes;
        ExpectNearExact(src, dst, c, ("trial " + std::to_string(trial)).c_str());
        for (int y = 0; y < dh; y++)
            ASSERT_EQ(0, std::memcmp(dst.row(y) + 4 * dw, before.data() + size_t(y) * dst.step + 4 * dw,
                                     size_t(dst.step - 4 * dw)))
                << "trial " << trial << ": padding of row " << y << " touched";

        // The same placement through every inner loop.
        const double det = c[0][0] * c[1][1] - c[0][1] * c[1][0];
        const prim::warp::InverseMap m{c[1][1] / det, -c[0][1] / det, -c[1][0] / det, c[0][0] / det,
                                       c[0][2], c[1][2]};
        const prim::warp::Image s{src.data(), src.buf.step, sw, sh};
        for (Isa k : kKernels) {
            if (!prim::IsaRuns(k))
                continue;
            TestImage other(dw, dh, kUntouched, dst.step - 4 * dw);
            const prim::warp::Target t{other.data(), other.step, dw, dh};
            ASSERT_EQ(angle == 0.0 ? prim::warp::WarpSeparable(s, t, m, k) : prim::warp::WarpGeneral(s, t, m, k), 0);
            ASSERT_EQ(other.bytes, dst.bytes) << "trial " << trial << " " << KernelName(k);
            if (angle == 0.0) {
                TestImage general(dw, dh, kUntouched, dst.step - 4 * dw);
                ASSERT_EQ(prim::warp::WarpGeneral(s, {general.data(), general.step, dw, dh}, m, k), 0);
                ASSERT_EQ(general.bytes, dst.bytes) << "trial " << trial << " general " << KernelName(k);
            }
        }
    }
}

} // namespace
