// Label size by scale, anchors by alignment, fitting, and texts without extent.
#include "CtrlFixture.h"

#include "controls/UiText.h"

namespace {

// The box of the pixels that are not background, empty when there are none.
Rect Ink(const SImage& si, uint32_t bg)
{
    Rect r(si.w, si.h, 0, 0);
    for (int y = 0; y < si.h; ++y)
        for (int x = 0; x < si.w; ++x)
            if (*si.Pixel(x, y) != bg) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r.IsRectEmpty() ? Rect() : r;
}

using UiTextTest = CtrlTest;

TEST_F(UiTextTest, SizeFollowsTheScaleRule)
{
    UiEnv::SetScale(1.5f);
    struct Case {
        float scale;
        int size;
        float px;
    };
    const Case cases[] = {
        {-1, 0, 16},    // negative: scale 1 whatever the interface scale
        {0, 0, 24},     // 0: the interface scale
        {2, 0, 24},     // above the interface scale: reduced to it
        {1.2f, 0, 19.2f},
        {0, -4, 18},    // menu shortcuts
        {-1, -6, 10},
    };
    for (const Case& c : cases) {
        UiText ut(c.scale, "x", c.size);
        EXPECT_FLOAT_EQ(ut.matrix.m[0][0], c.px) << c.scale << " " << c.size;
        EXPECT_FLOAT_EQ(ut.matrix.m[1][1], c.px);
        EXPECT_FLOAT_EQ(ut.matrix.m[2][2], 1.0f);
        EXPECT_EQ(ut.font, kLabel);
    }
}

TEST_F(UiTextTest, AnchorsByAlignmentBits)
{
    const Rect r(20, 10, 181, 50);
    struct Case {
        int align;
        Point at;
    };
    const Case cases[] = {
        {PQT_CENTER, {100, 30}}, {PQT_LEFT, {20, 30}},  {PQT_RIGHT, {181, 30}},
        {PQT_RIGHT | 1, {181, 30}},                      // right wins over left
        {4, {100, 10}},          {8, {100, 50}},         {4 | 8, {100, 50}},  // bottom wins
        {PQT_LEFT | 8, {20, 50}},
    };
    for (const Case& c : cases) EXPECT_EQ(UiText::Anchor(r, c.align), c.at) << c.align;
}

TEST_F(UiTextTest, RenderedInkSitsAtItsAnchor)
{
    const Rect r(20, 10, 180, 50);
    struct Case {
        int align;
        int side;  // 0 centre, 1 left, 2 right
        int vert;  // 0 middle, 4 top, 8 bottom
    };
    const Case cases[] = {{PQT_LEFT, 1, 0}, {PQT_RIGHT, 2, 0}, {3, 2, 0}, {PQT_CENTER, 0, 0},
                          {PQT_LEFT | 4, 1, 4}, {PQT_LEFT | 8, 1, 8}, {PQT_LEFT | 12, 1, 8}};
    for (const Case& c : cases) {
        SImage si;
        si.Create(200, 60, 0xFFFFFFFF);
        UiText ut(-1, "Label", 8);
        ASSERT_EQ(ut.Render(si, r, c.align), 0);
        const Rect ink = Ink(si, 0xFFFFFFFF);
        ASSERT_FALSE(ink.IsRectEmpty()) << c.align;
        if (c.side == 1) {
            EXPECT_NEAR(ink.left, r.left, 3) << c.align;
        }
        if (c.side == 2) {
            EXPECT_NEAR(ink.right, r.right, 3) << c.align;
        }
        if (c.side == 0) {
            EXPECT_NEAR((ink.left + ink.right) / 2, 100, 2) << c.align;
        }
        // The font's box holds the ink: top-anchored ink starts below the top, bottom-anchored
        // ink ends above the bottom.
        if (c.vert == 4) {
            EXPECT_TRUE(ink.top >= r.top && ink.top < r.top + 12) << c.align;
        }
        if (c.vert == 8) {
            EXPECT_TRUE(ink.bottom <= r.bottom && ink.bottom > r.bottom - 12) << c.align;
        }
        if (c.vert == 0) {
            EXPECT_NEAR((ink.top + ink.bottom) / 2, 30, 4) << c.align;
        }
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(UiTextTest, FitToScalesByTheTighterSide)
{
    UiText ut(-1, "Wide label", 0);
    int sz[2];
    ASSERT_EQ(ut.GetExtent(sz), 0);
    ASSERT_GT(sz[0], 20);
    ASSERT_GT(sz[1], 5);
    // Twice as wide as the box and as high as it: the scale halves.
    const Size box(sz[0] / 2, sz[1]);
    ASSERT_EQ(ut.FitTo(box), 0);
    // From 16 to 8, less the fraction of a pixel lost halving an odd width.
    EXPECT_NEAR(ut.matrix.m[0][0], 8.0f, 16.0f / float(sz[0]));
    EXPECT_FLOAT_EQ(ut.matrix.m[1][1], ut.matrix.m[0][0]);
    int fitted[2];
    ut.GetExtent(fitted);
    EXPECT_NEAR(fitted[0], box.cx, 2);
    EXPECT_LE(fitted[1], box.cy);
}

TEST_F(UiTextTest, TextsWithoutExtentAndBoxesWithoutAreaAreLeftAlone)
{
    const char* texts[] = {"", "   "};
    for (const char* t : texts) {
        UiText ut(-1, t, 0);
        int sz[2] = {-1, -1};
        ut.GetExtent(sz);
        EXPECT_EQ(sz[0], 0) << '"' << t << '"';
        EXPECT_EQ(sz[1], 0);
        EXPECT_EQ(ut.FitTo(Size(100, 20)), 0);
        EXPECT_FLOAT_EQ(ut.matrix.m[0][0], 16.0f);
        SImage si;
        si.Create(50, 30, 0xFFFFFFFF);
        EXPECT_EQ(ut.Render(si, Rect(0, 0, 50, 30), PQT_CENTER), 0);
        EXPECT_TRUE(Ink(si, 0xFFFFFFFF).IsRectEmpty());
    }
    const Size boxes[] = {{0, 20}, {100, 0}, {-5, 20}};
    for (const Size& b : boxes) {
        UiText ut(-1, "Text", 0);
        EXPECT_EQ(ut.FitTo(b), 0);
        EXPECT_FLOAT_EQ(ut.matrix.m[0][0], 16.0f) << b.cx << "x" << b.cy;
    }
    EXPECT_TRUE(reports.empty());
}

} // namespace
