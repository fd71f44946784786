// Rulers: tick spacing by zoom, label texts, the labels along each ruler, the marker, and a
// render.
#include "CtrlFixture.h"

#include "controls/Ruler.h"

#include <cmath>
#include <limits>

namespace {

TEST(RulerSteps, ZoomGivesLabelAndPixelSteps)
{
    struct Case {
        float zoom, label, pixel;
    };
    const Case cases[] = {
        {1, 50, 10}, {2, 20, 8}, {0.1f, 500, 10}, {1.2f, 50, 12},
        {4, 10, 8},      // c = 15 -> 1.5: the tie goes to 1
        {100, 0.5f, 10}, {1000, 0.05f, 10}, {0.01f, 5000, 10}, {6, 10, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ruler::LabelStep(c.zoom), c.label) << c.zoom;  // exact: no decade drifts
        Ruler r;
        r.SetScale(c.zoom, 0);
        EXPECT_FLOAT_EQ(r.pixstep, c.pixel) << c.zoom;
    }
}

TEST(RulerSteps, ZoomsThatAreNoPositiveNumberAreIgnored)
{
    Ruler r;
    r.SetScale(1, 30);
    for (float z : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        r.SetScale(z, 30);
        EXPECT_EQ(r.zoom, 1.0f) << z;
        EXPECT_FLOAT_EQ(r.pixstep, 10.0f);
    }
    r.SetScale(1, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(r.origin, 30.0f);
}

TEST(RulerLabels, TrailingZerosAndPointGo)
{
    struct Case {
        float v;
        const char* text;
    };
    const Case cases[] = {{0, "0"},     {50, "50"},    {100, "100"}, {10, "10"},   {-50, "-50"},
                          {0.5f, "0.5"}, {1.5f, "1.5"}, {2, "2"},     {0.25f, "0.25"}, {-0.0f, "0"},
                          {0.001f, "0"}};
    for (const Case& c : cases) EXPECT_EQ(Ruler::Label(c.v), c.text) << c.v;
}

std::vector<std::string> Labels(const Ruler& r, int w, int h)
{
    std::vector<std::string> out;
    for (const Ruler::Tick& t : r.Ticks(w, h))
        if (t.major) out.push_back(t.label);
    return out;
}

TEST(RulerLabels, AlongEachRuler)
{
    Ruler h;
    h.SetScale(1, 60);  // document 0 at canvas x 60
    std::vector<Ruler::Tick> ticks = h.Ticks(220, 20);
    ASSERT_FALSE(ticks.empty());
    EXPECT_FLOAT_EQ(ticks[0].p, 0.0f);
    EXPECT_EQ(Labels(h, 220, 20), (std::vector<std::string>{"-50", "0", "50", "100", "150"}));
    EXPECT_EQ(ticks[0].major, 0);  // x 0 is document -60: a short tick
    EXPECT_EQ(ticks[1].major, 1);
    EXPECT_FLOAT_EQ(ticks[6].p, 60.0f);  // the origin

    Ruler fine;
    fine.SetScale(100, 0);  // label step 0.5
    EXPECT_EQ(Labels(fine, 260, 20), (std::vector<std::string>{"0", "0.5", "1", "1.5", "2", "2.5"}));

    // The vertical ruler: its labels grow upward, so below the origin they are negative.
    Ruler v;
    v.param1 = 1;
    v.SetScale(1, 30);  // document 0 at canvas y 30, ruler y 50
    ticks = v.Ticks(20, 201);
    EXPECT_FLOAT_EQ(ticks[0].p, 20.0f);  // canvas y 0
    EXPECT_EQ(Labels(v, 20, 201), (std::vector<std::string>{"0", "-50", "-100", "-150"}));
    EXPECT_FLOAT_EQ(ticks[3].p, 50.0f);
    v.SetScale(1, 130);  // origin lower: ticks above it are positive
    EXPECT_EQ(Labels(v, 20, 200), (std::vector<std::string>{"100", "50", "0"}));
}

using RulerTest = CtrlTest;

TEST_F(RulerTest, MarkerFollowsTheMouseAndLeaves)
{
    Ruler h, v;
    ASSERT_TRUE(h.Create(owner.get(), Rect(20, 0, 400, 20), 1289, 0));
    ASSERT_TRUE(v.Create(owner.get(), Rect(0, 0, 20, 300), 1290, 1));
    h.SetScale(1, 40);
    v.SetScale(1, 40);
    Pump();
    Move(10, 20);  // the vertical ruler's y 20 is canvas y 0
    EXPECT_EQ(v.marker, 0);
    Move(10, 95);
    EXPECT_EQ(v.marker, 75);
    Move(150, 10);
    EXPECT_EQ(v.marker, -1);  // left the vertical ruler
    EXPECT_EQ(h.marker, 130);
    h.SetMarker(-1);
    v.SetMarker(60);
    h.SetMarker(200);
    Pump();
    Keep(Frame(), "rulers");
    // The marker lines: x 200 on the horizontal ruler, y 20 + 60 on the vertical one.
    EXPECT_EQ(PixelAt(20 + 200, 8), 0x86B4CAu);
    EXPECT_EQ(PixelAt(8, 80), 0x86B4CAu);
    Move(300, 200);
    EXPECT_EQ(h.marker, -1);
}

TEST_F(RulerTest, DrawsTicksOnlyOnceScaled)
{
    Ruler h;
    ASSERT_TRUE(h.Create(owner.get(), Rect(0, 0, 300, 20), 1289, 0));
    Pump();
    const uint32_t before = PixelAt(10, 18);
    h.SetScale(1, 10);
    Pump();
    // A long tick at x 10 from row 14 down, a short one at x 20 from row 17.
    EXPECT_LT(PixelAt(10, 15) & 0xFF, PixelAt(12, 15) & 0xFF);
    EXPECT_EQ(PixelAt(20, 15), PixelAt(22, 15));
    EXPECT_LT(PixelAt(20, 18) & 0xFF, PixelAt(22, 18) & 0xFF);
    EXPECT_NE(PixelAt(10, 18), before);
}

} // namespace
