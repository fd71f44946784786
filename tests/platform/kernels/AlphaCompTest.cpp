#include "platform/kernels/ImagePrims.h"

#include "PrimTestImage.h"

#include <gtest/gtest.h>

namespace {

constexpr Px T{0, 0, 0, 0}, H{64, 32, 0, 128}, O{200, 100, 50, 255};

struct CompCase {
    prim::AlphaOp op;
    Px a, b, want;
};

// Hand-computed: products round to nearest, e.g. 200·127/255 = 99.6 -> 100.
const CompCase kCases[] = {
    {prim::AlphaOver, O, T, O},
    {prim::AlphaOver, T, O, O},
    {prim::AlphaOver, H, O, {164, 82, 25, 255}},
    {prim::AlphaOver, O, H, O},
    {prim::AlphaOver, H, H, {96, 48, 0, 192}},
    {prim::AlphaIn, O, T, T},
    {prim::AlphaIn, O, H, {100, 50, 25, 128}},
    {prim::AlphaIn, H, O, H},
    {prim::AlphaIn, H, H, {32, 16, 0, 64}},
    {prim::AlphaOut, O, T, O},
    {prim::AlphaOut, O, O, T},
    {prim::AlphaOut, O, H, {100, 50, 25, 127}},
    {prim::AlphaOut, H, H, {32, 16, 0, 64}},
    {prim::AlphaAtop, O, T, T},
    {prim::AlphaAtop, O, H, {100, 50, 25, 128}},
    {prim::AlphaAtop, H, O, {164, 82, 25, 255}},
    {prim::AlphaAtop, T, O, O},
    {prim::AlphaPlus, H, H, {128, 64, 0, 255}},
    {prim::AlphaPlus, O, H, {255, 132, 50, 255}},
    {prim::AlphaPlus, T, O, O},
};

enum class Target { Separate, IntoA, IntoB };

// Runs one case on a 3x2 region at (1, 1) of 5x4 images; the frame around it must stay.
void RunCase(const CompCase& c, Target target)
{
    const Px frame{1, 2, 3, 4};
    TestImage a(5, 4, frame), b(5, 4, frame), d(5, 4, frame);
    for (int y = 1; y <= 2; y++)
        for (int x = 1; x <= 3; x++)
            a.at(x, y) = c.a, b.at(x, y) = c.b;
    TestImage& out = target == Target::IntoA ? a : target == Target::IntoB ? b : d;
    const int status = prim::AlphaComp(a.row(1) + 4, a.step, b.row(1) + 4, b.step,
                                       out.row(1) + 4, out.step, 3, 2, c.op);
    ASSERT_EQ(status, prim::kOk);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 5; x++) {
            const bool inside = x >= 1 && x <= 3 && y >= 1 && y <= 2;
            EXPECT_EQ(out.at(x, y), inside ? c.want : frame)
                << "op " << c.op << " target " << int(target) << " at " << x << "," << y;
        }
}

TEST(AlphaComp, OperatorTableOnTransparentHalfAndOpaque)
{
    for (const CompCase& c : kCases)
        for (Target t : {Target::Separate, Target::IntoA, Target::IntoB})
            RunCase(c, t);
}

// A long row exercises the vector body of every operator against the same per-pixel results.
TEST(AlphaComp, LongRowsMatchSinglePixels)
{
    const int w = 67;
    TestImage a(w, 2), b(w, 2), d(w, 2);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < w; x++)
            a.at(x, y) = PatternPixel(x, y), b.at(x, y) = PatternPixel(x + 5, y + 9);
    for (auto op : {prim::AlphaOver, prim::AlphaIn, prim::AlphaOut, prim::AlphaAtop, prim::AlphaPlus}) {
        ASSERT_EQ(prim::AlphaComp(a.data(), a.step, b.data(), b.step, d.data(), d.step, w, 2, op), 0);
        for (int y = 0; y < 2; y++)
            for (int x = 0; x < w; x++) {
                Px one{};
                ASSERT_EQ(prim::AlphaComp(&a.at(x, y).b, 4, &b.at(x, y).b, 4, &one.b, 4, 1, 1, op), 0);
                EXPECT_EQ(d.at(x, y), one) << "op " << op << " at " << x;
            }
        // In place over either source, the vector body gives the same pixels.
        for (bool intoA : {true, false}) {
            TestImage in = intoA ? a : b;
            const uint8_t* pa = intoA ? in.data() : a.data();
            const uint8_t* pb = intoA ? b.data() : in.data();
            ASSERT_EQ(prim::AlphaComp(pa, a.step, pb, b.step, in.data(), in.step, w, 2, op), 0);
            EXPECT_EQ(in.bytes, d.bytes) << "op " << op << (intoA ? " into a" : " into b");
        }
    }
}

} // namespace
