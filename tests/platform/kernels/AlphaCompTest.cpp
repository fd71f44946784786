#include "platform/kernels/ImagePrims.h"
#include "platform/kernels/KernelUtil.h"

#include "PrimIsas.h"
#include "PrimTestImage.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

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

// The documented formulas, written out channel by channel with plain division.
uint8_t RefMul(int x, int y) { return uint8_t((x * y + 127) / 255); }
uint8_t RefSat(int s) { return uint8_t(s > 255 ? 255 : s); }

void RefPixel(prim::AlphaOp op, const uint8_t* a, const uint8_t* b, uint8_t* d)
{
    for (int c = 0; c < 4; c++) {
        switch (op) {
        case prim::AlphaOver: d[c] = RefSat(a[c] + RefMul(b[c], 255 - a[3])); break;
        case prim::AlphaIn: d[c] = RefMul(a[c], b[3]); break;
        case prim::AlphaOut: d[c] = RefMul(a[c], 255 - b[3]); break;
        case prim::AlphaAtop:
            d[c] = c == 3 ? b[3] : RefSat(RefMul(a[c], b[3]) + RefMul(b[c], 255 - a[3]));
            break;
        case prim::AlphaPlus: d[c] = RefSat(a[c] + b[c]); break;
        }
    }
}

// A buffer with the region of w x h pixels at byte offset `skew`, rows `step` bytes apart;
// the bytes around the region are filled too, so that writes outside it show.
struct RandomBuffer {
    int skew, step, w, h;
    std::vector<uint8_t> bytes;

    RandomBuffer(int skew_, int pad, int w_, int h_, std::mt19937& rng, bool premultiplied)
        : skew(skew_), step(4 * w_ + pad), w(w_), h(h_), bytes(size_t(skew_) + size_t(step) * h_ + 64)
    {
        for (auto& v : bytes)
            v = uint8_t(rng());
        if (premultiplied)
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++) {
                    uint8_t* p = px(x, y);
                    for (int c = 0; c < 3; c++)
                        p[c] = uint8_t(p[c] * p[3] / 255);
                }
    }
    size_t Offset(int x, int y) const { return size_t(skew) + size_t(y) * step + 4 * x; }
    uint8_t* px(int x, int y) { return bytes.data() + Offset(x, y); }
};

enum class Into { Separate, A, B };

// Every path the machine runs, every operator, widths 1..70 (all vector lengths and remainders),
// destinations at every alignment within a cache line (region offsets, odd row steps), on
// premultiplied pixels and on arbitrary bytes (whose sums overflow and must saturate), into a
// separate buffer and in place over either source, with and without gaps between rows. Each
// result must equal the formula, and the
// bytes around the region must stay.
TEST(AlphaComp, EveryPathMatchesPlainFormulaOnRandomRows)
{
    std::mt19937 rng(12345);
    const prim::AlphaOp ops[] = {prim::AlphaOver, prim::AlphaIn, prim::AlphaOut, prim::AlphaAtop,
                                 prim::AlphaPlus};
    const int h = 3;
    for (prim::Isa isa : RunningIsas()) {
        for (int w = 1; w <= 70; w++)
            for (prim::AlphaOp op : ops)
                for (Into into : {Into::Separate, Into::A, Into::B}) {
                    const bool premultiplied = (w + int(op)) % 3 != 0;
                    // Offsets and pads vary with the case so that row starts cover all skews.
                    const int skewA = 4 * (w % 16) + (w % 5 == 0), skewB = 4 * ((w * 7 + int(op)) % 16);
                    const int skewD = 4 * ((w * 3 + int(into)) % 16) + (w % 7 == 0 ? 2 : 0);
                    // Every third width has rows without gaps in all three buffers, the others
                    // a mix of gaps and none.
                    const auto pad = [&](int salt) {
                        const int kPads[] = {0, 0, 4, 7, 12, 20};
                        return w % 3 == 0 ? 0 : kPads[(w * 7 + int(op) * 3 + int(into) + salt * 5) % 6];
                    };
                    RandomBuffer a(skewA, pad(0), w, h, rng, premultiplied);
                    RandomBuffer b(skewB, pad(1), w, h, rng, premultiplied);
                    RandomBuffer sep(skewD, pad(2), w, h, rng, false);
                    RandomBuffer& d = into == Into::A ? a : into == Into::B ? b : sep;

                    RandomBuffer want = d;
                    for (int y = 0; y < h; y++)
                        for (int x = 0; x < w; x++)
                            RefPixel(op, a.px(x, y), b.px(x, y), want.px(x, y));

                    ASSERT_EQ(prim::AlphaCompOn(isa, a.px(0, 0), a.step, b.px(0, 0), b.step,
                                                d.px(0, 0), d.step, w, h, op),
                              prim::kOk);
                    for (size_t i = 0; i < d.bytes.size(); i++)
                        if (d.bytes[i] != want.bytes[i]) {
                            const long off = long(i) - d.skew;
                            ADD_FAILURE() << IsaName(isa) << " op " << op << " w " << w << " into "
                                          << int(into) << ": byte " << off << " (row " << off / d.step
                                          << ", column byte " << off % d.step << ") is "
                                          << int(d.bytes[i]) << ", want " << int(want.bytes[i]);
                            return;
                        }
                }
    }
}

// Large images take reads shifted into place when the sources sit at other offsets within a
// cache line than the destination; every pairing of offsets must still give the formula.
TEST(AlphaComp, LargeImagesAtAnyRelativeOffsetMatchFormula)
{
    std::mt19937 rng(99);
    const int w = 384, h = 352;
    struct Layout {
        int skewA, skewB, skewD, pad;
    };
    const Layout layouts[] = {{4, 40, 0, 0}, {60, 0, 16, 0}, {8, 8, 44, 12}, {28, 52, 2, 8}};
    for (const Layout& l : layouts) {
        const RandomBuffer a0(l.skewA, l.pad, w, h, rng, true), b0(l.skewB, l.pad, w, h, rng, true);
        const RandomBuffer sep0(l.skewD, l.pad, w, h, rng, false);
        // Working copies made once: assigning the bytes again reuses their storage.
        RandomBuffer a = a0, b = b0, sep = sep0, want = sep0;
        for (auto op : {prim::AlphaOver, prim::AlphaIn, prim::AlphaOut, prim::AlphaAtop, prim::AlphaPlus})
            for (Into into : {Into::Separate, Into::A, Into::B}) {
                const RandomBuffer& d0 = into == Into::A ? a0 : into == Into::B ? b0 : sep0;
                want = d0;
                for (int y = 0; y < h; y++)
                    for (int x = 0; x < w; x++)
                        RefPixel(op, &a0.bytes[a0.Offset(x, y)], &b0.bytes[b0.Offset(x, y)],
                                 want.px(x, y));
                for (prim::Isa isa : RunningIsas()) {
                    a.bytes = a0.bytes, b.bytes = b0.bytes, sep.bytes = sep0.bytes;
                    RandomBuffer& d = into == Into::A ? a : into == Into::B ? b : sep;
                    ASSERT_EQ(prim::AlphaCompOn(isa, a.px(0, 0), a.step, b.px(0, 0), b.step,
                                                d.px(0, 0), d.step, w, h, op),
                              prim::kOk);
                    ASSERT_TRUE(d.bytes == want.bytes) << IsaName(isa) << " op " << op << " into "
                                                       << int(into) << " skews " << l.skewA << ","
                                                       << l.skewB << "," << l.skewD;
                }
            }
    }
}

// The public call takes one of the paths; it must give the same bytes as the plain formula too.
TEST(AlphaComp, PublicCallMatchesFormulaOnAFullRow)
{
    std::mt19937 rng(7);
    const int w = 300, h = 2;
    for (auto op : {prim::AlphaOver, prim::AlphaIn, prim::AlphaOut, prim::AlphaAtop, prim::AlphaPlus}) {
        const int pad = op % 2 ? 0 : 8;
        RandomBuffer a(4, pad, w, h, rng, true), b(12, pad, w, h, rng, true), d(0, pad, w, h, rng, false);
        RandomBuffer want = d;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                RefPixel(op, a.px(x, y), b.px(x, y), want.px(x, y));
        ASSERT_EQ(prim::AlphaComp(a.px(0, 0), a.step, b.px(0, 0), b.step, d.px(0, 0), d.step, w, h, op),
                  prim::kOk);
        EXPECT_EQ(d.bytes, want.bytes) << "op " << op;
    }
}

} // namespace
