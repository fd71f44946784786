#include "scene/TextLayout.h"

#include "TestFonts.h"

#include <gtest/gtest.h>

namespace {

class TextLayoutTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(dejavu.face, nullptr);
        ASSERT_NE(poppins.face, nullptr);
        ASSERT_TRUE(FT_HAS_KERNING(dejavu.face));
        ASSERT_FALSE(FT_HAS_KERNING(poppins.face));
    }

    static FT_Pos Pen(FT_Face face, const std::u32string& s, float spacing = 0)
    {
        TextLayout l;
        TextStyle st;
        st.spacing = spacing;
        l.Run(face, s, 0, st);
        return l.pen;
    }
    static FT_Pos Height(FT_Face f) { return f->bbox.yMax - f->bbox.yMin; }

    TestFace dejavu{DejaVuSansPath()};
    TestFace poppins{PoppinsPath()};
};

TEST_F(TextLayoutTest, KerningNarrowsAVOnlyWhereTheFaceHasAKernTable)
{
    const FT_Pos dj = Pen(dejavu.face, U"AV"), djSum = Pen(dejavu.face, U"A") + Pen(dejavu.face, U"V");
    EXPECT_LT(dj, djSum);
    const FT_Pos pp = Pen(poppins.face, U"AV"), ppSum = Pen(poppins.face, U"A") + Pen(poppins.face, U"V");
    EXPECT_EQ(pp, ppSum);
}

TEST_F(TextLayoutTest, SpacingAddsAFractionOfTheHeightAfterEveryCharacter)
{
    FT_Face f = poppins.face;
    const FT_Pos H = Height(f), a = Pen(f, U"A"), b = Pen(f, U"B");
    EXPECT_EQ(Pen(f, U"AB", 0.5f), a + b + 2 * (H / 2));

    // The caret stands half a spacing before the next glyph, and at 0 at the start.
    struct Case {
        int caret;
        double x;
    };
    const Case cases[] = {
        {0, 0},
        {1, double(a + H / 2) - H * 0.25},
        {2, double(a + b + 2 * (H / 2)) - H * 0.25},
        {7, double(a + b + 2 * (H / 2)) - H * 0.25},  // beyond the end: at the end
    };
    for (const Case& c : cases) {
        TextLayout l;
        TextStyle st;
        st.spacing = 0.5f;
        ASSERT_EQ(l.Run(f, U"AB", c.caret, st), 1);
        EXPECT_NEAR(double(l.caret0.x), c.x, 1.0) << c.caret;
        EXPECT_EQ(l.caret1.x, l.caret0.x);
        EXPECT_EQ(l.caret0.y, f->bbox.yMin);
        EXPECT_EQ(l.caret1.y, f->bbox.yMax);
    }
}

TEST_F(TextLayoutTest, BlanksAndNothingDrawNothingButKeepACaret)
{
    FT_Face f = poppins.face;
    TextLayout l;
    EXPECT_EQ(l.Run(f, U"   ", 3, TextStyle{}), 0);
    EXPECT_TRUE(l.ol.IsEmpty());
    EXPECT_EQ(l.caret0.x, 3 * Pen(f, U" "));
    EXPECT_EQ(l.caret1.y - l.caret0.y, Height(f));
    // The frame is the pen's run: its centre is the origin.
    const Vec3 mid = l.unit.Apply(Vec3(float(l.pen) / 128.0f, 0));
    EXPECT_NEAR(mid.x, 0, 1e-4);

    EXPECT_EQ(l.Run(f, U"", 0, TextStyle{}), 0);
    EXPECT_EQ(l.caret0.x, 0);
    EXPECT_EQ(l.Run(nullptr, U"A", 0, TextStyle{}), -1);
}

TEST_F(TextLayoutTest, PlacementBitsChooseTheFrameOrigin)
{
    FT_Face f = poppins.face;
    TextLayout probe;
    probe.Run(f, U"Hg", 0, TextStyle{});
    const FT_BBox cb = probe.ol.CBox();
    const double fy0 = f->bbox.yMin, fy1 = f->bbox.yMax, pen = double(probe.pen);
    const double cxm = (cb.xMin + cb.xMax) / 2.0, cym = (cb.yMin + cb.yMax) / 2.0, fym = (fy0 + fy1) / 2;
    // The point of the laid-out text (font units) that lands on the origin.
    struct Case {
        int align;
        double x, y;
    };
    const Case cases[] = {
        {PQT_CENTER, cxm, fym},
        {PQT_OUTLINEBOX, cxm, cym},
        {PQT_LEFT, 0, fym},
        {PQT_RIGHT, pen, fym},
        {PQT_LEFT | PQT_RIGHT, pen, fym},
        {PQT_TOP, cxm, fy1},
        {PQT_BOTTOM, cxm, fy0},
        {PQT_TOP | PQT_BOTTOM | PQT_OUTLINEBOX, cxm, fy0},
        {PQT_LEFT | PQT_TOP, 0, fy1},
    };
    for (const Case& c : cases) {
        TextLayout l;
        TextStyle st;
        st.align = c.align;
        ASSERT_EQ(l.Run(f, U"Hg", 0, st), 1);
        const Vec3 o = l.unit.Apply(Vec3(float(c.x / 64), float(c.y / 64)));
        EXPECT_NEAR(o.x, 0, 1e-4) << c.align;
        EXPECT_NEAR(o.y, 0, 1e-4) << c.align;
        // The font's height is 1 and y runs down.
        const Vec3 up = l.unit.Apply(Vec3(float(c.x / 64), float((c.y + double(Height(f))) / 64)));
        EXPECT_NEAR(up.y - o.y, -1.0, 1e-4) << c.align;
        const double wantH = (c.align & PQT_OUTLINEBOX) ? (cb.yMax - cb.yMin) / 2.0 / double(Height(f)) : 0.5;
        EXPECT_NEAR(l.boxh, wantH, 1e-5) << c.align;
        EXPECT_NEAR(l.boxw, (cb.xMax - cb.xMin) / 2.0 / double(Height(f)), 1e-5) << c.align;
    }
}

TEST_F(TextLayoutTest, ItalicLeansTheTopOfTheGlyphs)
{
    FT_Face f = poppins.face;
    TextLayout plain, lean, back;
    TextStyle st;
    plain.Run(f, U"I", 0, st);
    st.italic = 0.5f;
    lean.Run(f, U"I", 0, st);
    st.italic = -0.5f;
    back.Run(f, U"I", 0, st);
    const FT_BBox p = plain.ol.CBox(), l = lean.ol.CBox(), b = back.ol.CBox();
    // The stem's corners move by a quarter of their height.
    EXPECT_NEAR(double(l.xMax - p.xMax), p.yMax * 0.25, 2.0);
    EXPECT_NEAR(double(l.xMin - p.xMin), p.yMin * 0.25, 2.0);
    EXPECT_NEAR(double(p.xMin - b.xMin), p.yMax * 0.25, 2.0);
    EXPECT_EQ(l.yMin, p.yMin);
    EXPECT_EQ(l.yMax, p.yMax);
}

TEST_F(TextLayoutTest, EachWarpBendsTheBoxItsOwnWay)
{
    FT_Face f = poppins.face;
    const std::u32string text = U"HHHHHHHH";
    TextLayout flat;
    flat.Run(f, text, 8, TextStyle{});
    const FT_BBox p = flat.ol.CBox();
    const FT_Pos slack = 4;
    // -1 lower than the plain box, 0 the same, +1 higher, for the bottom and the top edge;
    // kAny where the bend moves the edge only a little either way.
    constexpr int kAny = 9;
    struct Case {
        int kind;
        int bottom, top;
        bool sameWidth;
    };
    const Case cases[] = {
        {PQW_CIRCLE_INSIDE, -1, kAny, false},  // the ends drop round a circle below
        {PQW_CIRCLE_OUTSIDE, kAny, 1, false},  // the ends rise round a circle above
        {PQW_ARC_LOWER, -1, 0, true},          // only the bottom sags
        {PQW_ARC_UPPER, 0, 1, true},           // only the top swells
        {PQW_BULGE, -1, 1, true},              // both
        {PQW_ARCH, 1, 1, true},                // the whole line lifts in the middle
    };
    auto side = [&](FT_Pos now, FT_Pos was) { return now < was - slack ? -1 : now > was + slack ? 1 : 0; };
    for (const Case& c : cases) {
        TextLayout l;
        TextStyle st;
        st.warp0 = c.kind;
        ASSERT_EQ(l.Run(f, text, 8, st), 1);
        const FT_BBox w = l.ol.CBox();
        if (c.bottom != kAny) {
            EXPECT_EQ(side(w.yMin, p.yMin), c.bottom) << c.kind;
        }
        if (c.top != kAny) {
            EXPECT_EQ(side(w.yMax, p.yMax), c.top) << c.kind;
        }
        if (c.sameWidth) {
            EXPECT_EQ(w.xMin, p.xMin) << c.kind;
            EXPECT_EQ(w.xMax, p.xMax) << c.kind;
            EXPECT_EQ(l.caret0.x, flat.caret0.x) << c.kind;
        } else {
            EXPECT_NE(l.caret0.x, flat.caret0.x) << c.kind;
        }
    }
}

} // namespace
