#include "platform/kernels/BoxRows.h"
#include "platform/kernels/ImagePrims.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using prim::Isa;
using prim::box::RowKernels;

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
            int64_t s = 0;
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

// Every set of row kernels this machine runs, the plain loops included.
std::vector<std::pair<std::string, const RowKernels*>> AllKernels()
{
    std::vector<std::pair<std::string, const RowKernels*>> all;
    const std::pair<Isa, const char*> isas[] = {{Isa::Scalar, "plain"}, {Isa::Sse2, "sse2"}, {Isa::Avx2, "avx2"}};
    for (auto [isa, name] : isas)
        if (const RowKernels* k = prim::box::KernelsFor(isa))
            all.push_back({name, k});
    return all;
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

// Every kernel set against direct sums on random masks: all region widths up to 70 (so every
// block size and tail of the vector loops runs), radii on both sides of the 16-bit column sum
// limit, padded row steps whose padding must stay untouched, and in place on the same input.
// The bright masks push the sums near their largest values.
TEST(BoxFilter, EveryKernelMatchesDirectSums)
{
    struct Case {
        int r, maxW, h;
    };
    const Case cases[] = {{0, 70, 3}, {1, 70, 4}, {2, 70, 5}, {5, 70, 2},   {16, 70, 2},
                          {127, 70, 1}, {128, 70, 2}, {129, 40, 1}, {300, 9, 1}};
    const auto kernels = AllKernels();
    for (const Case& c : cases)
        for (int w = 1; w <= c.maxW; w += (c.r >= 127 && w > 10 ? 3 : 1))
            for (bool bright : {false, true}) {
                const int pad = 1 + w % 5, mw = w + 2 * c.r + pad, mh = c.h + 2 * c.r;
                Mask in = Noise(mw, mh, unsigned(w * 977 + c.r * 13 + bright));
                if (bright)
                    for (auto& v : in.px)
                        v = uint8_t(v | 0xF0);
                const Mask ref = Reference(in, c.r, 0);
                for (const auto& [name, k] : kernels) {
                    const std::string where = name + " r " + std::to_string(c.r) + " w " + std::to_string(w) +
                                              (bright ? " bright" : "");
                    // The destination has its own step, and a guard value everywhere else.
                    const int dstStep = w + 3;
                    std::vector<uint8_t> dst(size_t(dstStep) * c.h, 0x5A);
                    ASSERT_EQ(prim::box::Filter(*k, in.inset(c.r), mw, dst.data(), dstStep, w, c.h, c.r), 0) << where;
                    Mask inplace = in;
                    ASSERT_EQ(prim::box::FilterInPlace(*k, inplace.inset(c.r), mw, w, c.h, c.r), 0) << where;
                    for (int y = 0; y < mh; y++)
                        for (int x = 0; x < mw; x++) {
                            const bool region = x >= c.r && x < c.r + w && y >= c.r && y < c.r + c.h;
                            const uint8_t want = region ? ref.px[size_t(y) * mw + x] : in.at(x, y);
                            ASSERT_EQ(inplace.at(x, y), want) << where << " in place at " << x << "," << y;
                        }
                    for (int y = 0; y < c.h; y++)
                        for (int x = 0; x < dstStep; x++) {
                            const uint8_t want = x < w ? ref.px[size_t(y + c.r) * mw + x + c.r] : 0x5A;
                            ASSERT_EQ(dst[size_t(y) * dstStep + x], want) << where << " at " << x << "," << y;
                        }
                }
            }
}

// The largest radius on a small region: the box covers 2047 x 2047 pixels.
TEST(BoxFilter, LargestRadius)
{
    const int r = 1023, w = 3, h = 2, mw = w + 2 * r, mh = h + 2 * r;
    for (bool flat : {true, false}) {
        Mask in = flat ? Mask(mw, mh, 255) : Noise(mw, mh, 99);
        const Mask ref = Reference(in, r, 0);
        for (const auto& [name, k] : AllKernels()) {
            Mask out(mw, mh);
            ASSERT_EQ(prim::box::Filter(*k, in.inset(r), mw, out.inset(r), mw, w, h, r), 0);
            for (int y = r; y < r + h; y++)
                for (int x = r; x < r + w; x++)
                    EXPECT_EQ(out.at(x, y), ref.px[size_t(y) * mw + x]) << name << " at " << x << "," << y;
        }
    }
}

// Boxes on both sides of the 16-bit column sum limit over rows wider than the stretch of
// columns the first rows are summed in at a time, so that several stretches and a last, partial
// strip of columns add up; bright masks push the sums near their largest values.
TEST(BoxFilter, WideRowsMatchDirectSums)
{
    for (int r : {128, 129})
        for (int w : {600, 1031}) {
            const int mw = w + 2 * r, mh = 3 + 2 * r;
            Mask in = Noise(mw, mh, unsigned(w + r));
            for (auto& v : in.px)
                v = uint8_t(v | 0xC0);
            const Mask ref = Reference(in, r, 0);
            for (const auto& [name, k] : AllKernels()) {
                Mask out(mw, mh);
                ASSERT_EQ(prim::box::Filter(*k, in.inset(r), mw, out.inset(r), mw, w, 3, r), 0);
                for (int y = r; y < r + 3; y++)
                    for (int x = r; x < r + w; x++)
                        ASSERT_EQ(out.at(x, y), ref.px[size_t(y) * mw + x]) << name << " r " << r << " w " << w
                                                                            << " at " << x << "," << y;
            }
        }
}

// A prefix row (split into even and odd entries) whose differences P[x + 2r + 1] − P[x] are the
// given sums, starting close to 2^32 so that the differences cross the wrap.
struct PrefixRow {
    std::vector<uint32_t> evens, odds;
    PrefixRow(const std::vector<uint32_t>& sums, int r)
    {
        const size_t span = 2 * size_t(r) + 1;
        std::vector<uint32_t> p(sums.size() + span);
        for (size_t i = 0; i < p.size(); i++)
            p[i] = i < span ? 0xFFFFF000u + uint32_t(i) * 977 : p[i - span] + sums[i - span];
        for (size_t i = 0; i < p.size(); i++)
            (i % 2 ? odds : evens).push_back(p[i]);
    }
};

// The division by the box area: the integer divider over every sum 0..255·n of each box of the
// 16-bit path, each single-precision one over every sum of every eighth of the boxes it is used
// for; then every kernel at both sides of every rounding step for all radii. All three ways are
// monotone functions of the sum (the second term of the two-step float one moves by far less
// than the first), so agreeing at the steps means agreeing everywhere.
TEST(BoxFilter, AreaDivisionIsExact)
{
    for (int r = 1; r <= prim::box::kMaxRadius16; r++) {
        const uint32_t n = uint32_t(2 * r + 1) * uint32_t(2 * r + 1), half = (n - 1) / 2;
        const prim::box::AreaDivider div(n);
        uint32_t want = 0, next = n - half, bad = 0, badFloat = 0;  // next: the first sum of want + 1
        for (uint32_t s = 0; s <= 255 * n; s++) {
            if (s == next) {
                want++;
                next += n;
            }
            bad += div(s) != want;
            if (div.FloatExact() && r % 8 == 1)
                badFloat += div.ViaFloat(s) != want;
            if (div.ShortFloatExact() && r % 8 == 5)
                badFloat += div.ViaShortFloat(s) != want;
        }
        EXPECT_EQ(bad, 0u) << "r " << r;
        EXPECT_EQ(badFloat, 0u) << "r " << r;
    }
    const auto kernels = AllKernels();
    for (int r = 1; r <= 1023; r++) {
        const uint32_t n = uint32_t(2 * r + 1) * uint32_t(2 * r + 1), half = (n - 1) / 2;
        std::vector<uint32_t> sums = {0, 255 * n};
        for (uint32_t q = 1; q <= 255; q++) {
            sums.push_back(q * n - half - 1);
            sums.push_back(q * n - half);
        }
        const PrefixRow row(sums, r);
        const prim::box::AreaDivider div(n);
        for (const auto& [name, k] : kernels) {
            std::vector<uint8_t> got(sums.size());
            k->means(row.evens.data(), row.odds.data(), size_t(r), got.data(), got.size(), div);
            for (size_t i = 0; i < sums.size(); i++) {
                ASSERT_EQ(got[i], (sums[i] + half) / n) << name << " r " << r << " sum " << sums[i];
                if (div.FloatExact()) {
                    ASSERT_EQ(div.ViaFloat(sums[i]), got[i]) << "float r " << r << " sum " << sums[i];
                }
                if (div.ShortFloatExact()) {
                    ASSERT_EQ(div.ViaShortFloat(sums[i]), got[i]) << "short float r " << r << " sum " << sums[i];
                }
            }
        }
    }
}

// Prefix sums of every length up to 70 against a running total, and of a long row of the
// largest column sums, whose total wraps past 2^32.
TEST(BoxFilter, PrefixSumsOfEveryKernel)
{
    for (const auto& [name, k] : AllKernels()) {
        for (size_t n : {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 70, 70001}) {
            std::vector<uint16_t> s16(n);
            std::vector<uint32_t> s32(n);
            unsigned seed = unsigned(n) * 7 + 1;
            for (size_t i = 0; i < n; i++) {
                seed = seed * 1103515245u + 12345u;
                s16[i] = n > 1000 ? 0xFFFF : uint16_t(seed >> 8);
                s32[i] = n > 1000 ? 522240 : (seed >> 12);  // 522240 = 2047·255
            }
            const size_t half = n / 2 + 1;
            std::vector<uint32_t> e16(half, 7), o16(half, 7), e32(half, 7), o32(half, 7);
            k->prefix16(s16.data(), n, e16.data(), o16.data());
            k->prefix32(s32.data(), n, e32.data(), o32.data());
            uint32_t run16 = 0, run32 = 0;
            for (size_t i = 0; i <= n; i++) {
                ASSERT_EQ((i % 2 ? o16 : e16)[i / 2], run16) << name << " n " << n << " at " << i;
                ASSERT_EQ((i % 2 ? o32 : e32)[i / 2], run32) << name << " n " << n << " at " << i;
                if (i < n) {
                    run16 += s16[i];
                    run32 += s32[i];
                }
            }
        }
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
