#include "scene/effects/FiInGlow.h"
#include "scene/effects/FiOutGlow.h"

#include "FiEffectTestKit.h"
#include "imaging/Mat4.h"

#include <string>

namespace {

class FiGlowTest : public fikit::EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        MakeShape(100, 100, 200, 200, 300, 300);
        out.enable = 1;
        in.enable = 1;
    }
    // The outer glow measured at zoom 1 for a shape placed at the given scale.
    void MeasureOut(float scale, const PqOutline& shape)
    {
        grown = bounds;
        out.Measure(Mat4::Identity(), Mat4::Scale(scale), shape, grown);
    }

    FiOutGlow out;
    FiInGlow in;
    Rect grown;
};

TEST_F(FiGlowTest, OuterGlowKeepsThreeRadiiAroundItsGrownOutline)
{
    struct Case { float spread; Rect reach; };
    const Case cases[] = {
        {0, Rect(84, 84, 216, 216)},    // the shape's own outline, 15 pixels of blur margin + 1
        {100, Rect(53, 53, 247, 247)},  // grown by 31.25 pixels at placement scale 100
    };
    for (const Case& c : cases) {
        out.spread = c.spread;
        MeasureOut(100, ol);
        EXPECT_FLOAT_EQ(out.dsize, 5);
        EXPECT_EQ(out.rcont, c.reach) << c.spread;
        EXPECT_EQ(grown, c.reach);
    }
    out.spread = 0;
    MeasureOut(100, ol);
    EXPECT_TRUE(out.ol.IsEqual(ol)) << "spread 0 glows from the outline itself";
}

TEST_F(FiGlowTest, OuterGlowNarrowerThanThreeRadiiIsSkipped)
{
    // The glow's area is (84, 84)-(216, 216); the window is widened by two margins of 5.
    struct Case { int left; bool drawn; };
    const Case cases[] = {{0, true}, {211, true}, {212, false}, {240, false}};
    MeasureOut(100, ol);
    for (const Case& c : cases) {
        out.ClipRect(Rect(c.left, 0, 300, 300));
        EXPECT_EQ(!out.rcont.IsRectEmpty(), c.drawn) << c.left;
    }
    out.ClipRect(window);
    EXPECT_EQ(out.rcont, Rect(84, 84, 216, 216)) << "a later, wider window sees the whole glow again";
}

TEST_F(FiGlowTest, OuterGlowGoesBehindTheShapeAndOutAsAPicture)
{
    Fill(0xFFFFFFFFu);
    out.opacity = 1;
    MeasureOut(100, ol);
    out.ClipRect(window);
    out.Render(1, gimg, Point{0, 0}, 0);
    EXPECT_EQ(*gimg.Pixel(150, 150), 0xFFFFFFFFu) << "behind an opaque fill";
    EXPECT_GT(fikit::Alpha(gimg, 203, 150), 40);
    EXPECT_GT(fikit::Red(gimg, 203, 150), 40);
    EXPECT_EQ(fikit::Green(gimg, 203, 150), 0) << "pure red";
    EXPECT_EQ(fikit::Alpha(gimg, 230, 150), 0) << "beyond two blur radii";

    out.ClipRect(Rect(0, 0, 150, 150));  // a render of a window that shows part of it
    SvgEx svg(300, 300);
    EXPECT_EQ(out.Export(&svg, 1), 0);
    EXPECT_NE(svg.text().find("<image x=\"84\" y=\"84\" width=\"132\" height=\"132\""), std::string::npos)
        << "the whole glow";
}

TEST_F(FiGlowTest, OuterGlowWhoseBorderCannotBeBuiltIsSkippedForThisRenderOnly)
{
    // A polygon of almost the most points an outline holds: its grown border needs more.
    PqOutline big = fikit::Polygon(150, 150, 100, 32000);
    out.spread = 50;
    MeasureOut(100, big);
    EXPECT_EQ(out.enable, 1) << "the stored setting stays on";
    EXPECT_EQ(grown, bounds);
    out.ClipRect(window);
    out.Render(1, gimg, Point{0, 0}, 0);
    for (int i = 0; i < gimg.w * gimg.h; i++) ASSERT_EQ(gimg.buf[i], 0u);

    MeasureOut(100, ol);
    out.ClipRect(window);
    out.Render(1, gimg, Point{0, 0}, 0);
    EXPECT_GT(fikit::Alpha(gimg, 203, 150), 0) << "the next render glows again";
}

TEST_F(FiGlowTest, InnerGlowEdgeLightsTheRimCenterTheMiddle)
{
    // A wide rectangle, black, lit white with a blur of 10: its middle row lies 50 pixels
    // from the long edges, beyond the blur's reach.
    MakeShape(20, 100, 280, 200, 300, 300);
    in.size = 10;
    in.choke = 0;
    in.opacity = 1;
    in.Measure(Mat4::Identity());
    // Full white inside an opaque pixel is premultiplied to 254; the export's own pixels are
    // transparent, so there it is alpha 255.
    struct Case { int32_t style; bool rimBrighter; int middle, exported; };
    const Case cases[] = {{FiInGlow::kEdge, true, 0, 0}, {FiInGlow::kCenter, false, 254, 255}};
    for (const Case& c : cases) {
        ASSERT_TRUE(gimg.Create(300, 300, 0));
        Fill(0xFF000000u);
        in.style = c.style;
        rclip.IntersectRect(bounds, window);
        in.ClipRect(&rclip, bounds, window);
        MakeMask();
        in.Render(gimg, Point{0, 0}, ai, rclip, 1);
        EXPECT_EQ(fikit::Red(gimg, 150, 101) > fikit::Red(gimg, 150, 150), c.rimBrighter) << c.style;
        EXPECT_EQ(fikit::Red(gimg, 150, 150), c.middle) << c.style;
        EXPECT_EQ(fikit::Alpha(gimg, 150, 95), 0) << "nothing outside the shape";

        // The export lights the same pixels (the shape's clip path confines the rest).
        Rect bb;
        ol.GetBounds(bb, 0);
        SImage si;
        ASSERT_TRUE(si.Create(bb.Width(), bb.Height(), 0));
        EXPECT_EQ(in.ExportCr(si, ol, 1), 0);
        const int rim = fikit::Alpha(si, 150 - bb.left, 101 - bb.top);
        EXPECT_NEAR(rim, fikit::Red(gimg, 150, 101), 2);
        EXPECT_EQ(fikit::Alpha(si, 150 - bb.left, 150 - bb.top), c.exported);
    }
}

TEST_F(FiGlowTest, SizeKeysTravelInQuarterPixels)
{
    intptr_t v = 0;
    out.SetParam("size", 20);
    EXPECT_FLOAT_EQ(out.size, 5);
    out.GetParam("size", &v);
    EXPECT_EQ(v, 20);
    in.SetParam("size", 20);
    EXPECT_FLOAT_EQ(in.dsize, 5) << "device radius reset to the raw one";
    in.GetParam("Size", &v);
    EXPECT_EQ(v, 20);
}

TEST_F(FiGlowTest, InnerGlowOfAShapeOutsideTheWindowReadsNoMask)
{
    MakeShape(-120, 50, -20, 150, 200, 200);
    rclip.IntersectRect(bounds, window);
    in.Measure(Mat4::Identity());
    in.ClipRect(&rclip, bounds, window);
    EXPECT_TRUE(in.rcont.IsRectEmpty());
    EXPECT_TRUE(rclip.IsRectEmpty());
}

}  // namespace
