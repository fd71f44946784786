// Every primitive that splits its rows over the pixel threads writes the same bytes as on one
// thread, padding included, for regions large enough to be split into several pieces.
#include "platform/ThreadPool.h"
#include "platform/kernels/ImagePrims.h"

#include "PrimTestImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr int kW = 613, kH = 419;  // about eight pieces' worth, odd sizes

TestImage Pattern(int w, int h, int seed)
{
    TestImage img(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) img.at(x, y) = PatternPixel(x + seed, y * 3 + seed);
    return img;
}

// The bytes run leaves in a fresh image, with one thread and with threads.
std::vector<uint8_t> Result(int threads, const std::function<int(TestImage&)>& run, int w = kW, int h = kH)
{
    const int old = ThreadPool::Get().Threads();
    ThreadPool::Get().SetThreads(threads);
    TestImage out = Pattern(w, h, 5);
    EXPECT_EQ(run(out), prim::kOk);
    ThreadPool::Get().SetThreads(old);
    return out.bytes;
}

void ExpectSameOnThreads(const std::string& what, const std::function<int(TestImage&)>& run, int w = kW, int h = kH)
{
    const std::vector<uint8_t> one = Result(1, run, w, h);
    for (int threads : {2, 3, 8}) EXPECT_TRUE(one == Result(threads, run, w, h)) << what << " on " << threads;
}

TEST(ParallelKernels, CompositionAndPixelOps)
{
    const TestImage a = Pattern(kW, kH, 1), b = Pattern(kW, kH, 2);
    for (prim::AlphaOp op : {prim::AlphaOver, prim::AlphaIn, prim::AlphaOut, prim::AlphaAtop, prim::AlphaPlus}) {
        ExpectSameOnThreads("comp " + std::to_string(op), [&](TestImage& d) {
            return prim::AlphaComp(a.bytes.data(), a.step, b.bytes.data(), b.step, d.data(), d.step, kW, kH, op);
        });
        // Gapless rows, composed in place into the second source.
        ExpectSameOnThreads("gapless comp " + std::to_string(op), [&](TestImage& d) {
            return prim::AlphaComp(a.bytes.data(), a.step, d.data(), d.step, d.data(), d.step, a.step / 4, kH, op);
        });
    }
    const float m[3][4] = {{0.5f, 0.3f, 0.2f, 7}, {-0.2f, 1.1f, 0.1f, -3}, {0.1f, 0.1f, 0.9f, 0.5f}};
    ExpectSameOnThreads("twist", [&](TestImage& d) { return prim::ColorTwist(d.data(), d.step, d.data(), d.step, kW, kH, m); });
    ExpectSameOnThreads("premultiply", [&](TestImage& d) { return prim::Premultiply(d.data(), d.step, kW, kH); });
}

TEST(ParallelKernels, BoxFilterOutOfPlaceAndInPlace)
{
    // Single-channel rows: the region is the buffer inset by r on every side.
    for (int r : {1, 6, 40, 150}) {
        const int w = 4 * kW - 2 * r, h = kH - 2 * r;
        const TestImage src = Pattern(kW, kH, 3);
        const uint8_t* in = src.bytes.data() + intptr_t(r) * src.step + r;
        ExpectSameOnThreads("box " + std::to_string(r), [&](TestImage& d) {
            return prim::BoxFilter(in, src.step, d.data() + intptr_t(r) * d.step + r, d.step, w, h, r);
        });
        ExpectSameOnThreads("box in place " + std::to_string(r), [&](TestImage& d) {
            return prim::BoxFilterInPlace(d.data() + intptr_t(r) * d.step + r, d.step, w, h, r);
        });
    }
}

// Regions cut into pieces shorter than the box (whose first column sums are then made in one
// pass down the columns), pieces that sum their own, too few rows to split, and boxes larger
// than the region; column sums of 16 and of 32 bits. Each region is w x h bytes inside a mask
// r wider on every side.
TEST(ParallelKernels, BoxFilterOfEveryShapeAndRadius)
{
    struct Case {
        int w, h, r;
    } cases[] = {
        {1, 1, 1},      {2, 3, 9},       {5, 40, 60},     // tiny regions, the box beyond them
        {1800, 60, 1},  {1800, 60, 7},   {1800, 60, 100}, // 30 rows a piece on two threads
        {1200, 300, 30}, {1200, 300, 128}, {1200, 300, 129}, {1000, 250, 400},
        {300, 700, 100}, {40, 5000, 300}, {40, 3000, 1000}, {5000, 20, 40},
    };
    for (const Case& c : cases) {
        const int cw = (c.w + 2 * c.r + 3) / 4, ch = c.h + 2 * c.r;  // pixels of 4 bytes
        const TestImage src = Pattern(cw, ch, 3);
        const uint8_t* in = src.bytes.data() + intptr_t(c.r) * src.step + c.r;
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " r" + std::to_string(c.r);
        ExpectSameOnThreads("box " + what, [&](TestImage& d) {
            return prim::BoxFilter(in, src.step, d.data() + intptr_t(c.r) * d.step + c.r, d.step, c.w, c.h, c.r);
        }, cw, ch);
        ExpectSameOnThreads("box in place " + what, [&](TestImage& d) {
            return prim::BoxFilterInPlace(d.data() + intptr_t(c.r) * d.step + c.r, d.step, c.w, c.h, c.r);
        }, cw, ch);
    }
}

TEST(ParallelKernels, BoxFilterInPlaceThroughSeveralStrips)
{
    // In place goes through strips of a few megabytes, each holding its last r rows back until
    // the next has read their originals: tall, narrow masks take several.
    struct Case {
        int cw, ch, r;
    } cases[] = {{8, 400000, 3}, {40, 200000, 50}};
    for (const Case& c : cases) {
        const int w = 4 * c.cw - 2 * c.r, h = c.ch - 2 * c.r;
        ExpectSameOnThreads("tall box in place r" + std::to_string(c.r), [&](TestImage& d) {
            return prim::BoxFilterInPlace(d.data() + intptr_t(c.r) * d.step + c.r, d.step, w, h, c.r);
        }, c.cw, c.ch);
    }
}

TEST(ParallelKernels, ShrinkAndWarp)
{
    struct Shrink {
        int dw, dh;
    } shrinks[] = {{kW / 2, kH / 2}, {kW / 3, kH / 3}, {250, 400}, {kW, 97}};
    const TestImage big = Pattern(2 * kW, 2 * kH, 4);
    for (const Shrink& s : shrinks)
        ExpectSameOnThreads("shrink to " + std::to_string(s.dw) + "x" + std::to_string(s.dh), [&](TestImage& d) {
            return prim::SuperSample(big.bytes.data(), big.step, big.w, big.h, d.data(), d.step, s.dw, s.dh);
        });

    const TestImage src = Pattern(300, 200, 6);
    const double placements[][2][3] = {
        {{2.1, 0, 3.5}, {0, 1.9, -2.25}},       // separable
        {{1.6, -1.2, 300}, {1.2, 1.6, -40}},    // rotated and scaled
        {{0.7, 0.4, 10}, {-0.3, 2.2, 5}},       // sheared
    };
    for (const auto& c : placements)
        ExpectSameOnThreads("warp", [&](TestImage& d) {
            return prim::WarpAffineCubic(src.bytes.data(), src.step, src.w, src.h, d.data(), d.step, kW, kH, c);
        });
}

} // namespace
