/*
 * Tests the stroke effect in isolation. Measure takes the outline, a placement matrix and the
 * object's rectangle, and fixes the band's device radius, bounds and gradient axis. Render and
 * Export then draw from those values, so every check measures before it renders or exports. The
 * fixture's square spans 200 pixels of a 400 by 400 image, placed by a translate to its centre and
 * a chosen scale. Cases cover band width, which half each style keeps, the image offset, the
 * gradient axis, the SVG band, and a stroke too large to build.
 */
#include "scene/effects/FiStroke.h"

#include "FiEffectTestKit.h"
#include "imaging/Mat4.h"

#include <cmath>

namespace {

// Opaque red for a prefilled image, and opaque black as the band's colour where it fully covers a
// pixel.
constexpr uint32_t kRed = 0xFFFF0000u, kBlack = 0xFF000000u;

// The square (100, 100)-(300, 300) in a 400 x 400 image, placed as a unit-frame shape of the
// given scale centred on (200, 200).
class FiStrokeTest : public fikit::EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        MakeShape(100, 100, 300, 300, 400, 400);
        stroke.enable = 1;
    }
    // Starting r from bounds lets grown show exactly what the stroke adds to the object's
    // rectangle.
    void Measure(float scale)
    {
        Rect r = bounds;
        stroke.Measure(Mat4::Translate(200, 200) * Mat4::Scale(scale), ol, r, 0.5f, 0.5f);
        grown = r;
    }

    FiStroke stroke;
    Rect grown;
};

TEST_F(FiStrokeTest, BandWidthFollowsSizeAndPlacementScale)
{
    struct Case { float scale, size, dradius, band; Rect reach; };
    // In both rows, dradius is size × scale / 10 and the band is size × scale / 320 pixels wide
    // (100 × 200 gives 2000 and 62.5). The reach extends a rounded half band, plus a pixel, past
    // the square's edges at 100 and 300.
    const Case cases[] = {
        {100, 5, 50, 1.5625f, Rect(98, 98, 302, 302)},
        {200, 100, 2000, 62.5f, Rect(68, 68, 332, 332)},
    };
    for (const Case& c : cases) {
        stroke.size = c.size;
        stroke.style = FiStroke::kCenter;
        Measure(c.scale);
        EXPECT_FLOAT_EQ(stroke.dradius, c.dradius);
        EXPECT_EQ(stroke.rcont, c.reach) << "the band's bounds, one pixel beyond its rounded box";
        EXPECT_EQ(grown, c.reach) << "the object's rectangle takes in the band";

        ASSERT_TRUE(gimg.Create(400, 400, 0));
        stroke.Render(1.0f, gimg, Point{0, 0});
        // Summed coverage across the left edge is the band's width.
        double sum = 0;
        // Row 200 between x 0 and 199 crosses only the left edge, so the summed alpha divided by
        // 255 approximates the band width. Antialiasing is why the tolerance is 0.1.
        for (int x = 0; x < 200; x++) sum += fikit::Alpha(gimg, x, 200);
        EXPECT_NEAR(sum / 255.0, c.band, 0.1) << c.size;
    }
    EXPECT_TRUE(veri.reports.empty());
}

TEST_F(FiStrokeTest, StyleDecidesWhichHalfOfTheBandShows)
{
    // Probes 10 pixels inside and outside the left edge (the band is 62.5 pixels wide) and
    // one deep inside that the band never reaches.
    struct Case { int32_t style; bool filled; uint32_t in, out; };
    // The band goes only under opaque pixels for inside and only around them for outside. So
    // outside over red leaves red within the square, and inside on an empty image draws nothing.
    const Case cases[] = {
        {FiStroke::kCenter, true, kBlack, kBlack},
        {FiStroke::kOutside, true, kRed, kBlack},
        {FiStroke::kInside, true, kBlack, 0},
        {FiStroke::kOutside, false, kBlack, kBlack},
        {FiStroke::kInside, false, 0, 0},
    };
    // Size 100 at scale 200 gives a 62.5-pixel band, so both probes 10 pixels from the edge lie
    // well within it.
    stroke.size = 100;
    for (const Case& c : cases) {
        ASSERT_TRUE(gimg.Create(400, 400, 0));
        if (c.filled) Fill(kRed);
        SImage before;
        // Keeps the image as it was before rendering, so the counts below can compare each pixel
        // against its earlier value.
        gimg.Copy(&before);
        stroke.style = c.style;
        Measure(200);
        stroke.Render(1.0f, gimg, Point{0, 0});
        EXPECT_EQ(*gimg.Pixel(110, 200), c.in) << "style " << c.style << " filled " << c.filled;
        EXPECT_EQ(*gimg.Pixel(90, 200), c.out) << "style " << c.style << " filled " << c.filled;
        EXPECT_EQ(*gimg.Pixel(200, 200), *before.Pixel(200, 200));

        int opaqueChanged = 0, drawn = 0;
        for (int i = 0; i < gimg.w * gimg.h; i++) {
            if ((before.buf[i] >> 24) == 255 && gimg.buf[i] != before.buf[i]) opaqueChanged++;
            if (gimg.buf[i] != before.buf[i]) drawn++;
        }
        if (c.style == FiStroke::kOutside) {
            EXPECT_EQ(opaqueChanged, 0) << "outside keeps the fill";
        }
        if (c.style == FiStroke::kInside && !c.filled) {
            EXPECT_EQ(drawn, 0) << "inside finds no coverage";
        }
    }
}

TEST_F(FiStrokeTest, ObjectImageOffsetPlacesTheBand)
{
    // The object's image covers device (50, 50)-(250, 250): p = (-50, -50).
    stroke.size = 100;
    stroke.style = FiStroke::kCenter;
    Measure(200);
    ASSERT_TRUE(gimg.Create(200, 200, 0));
    // With p = (-50, -50), image pixel (x, y) shows device (x + 50, y + 50).
    stroke.Render(1.0f, gimg, Point{-50, -50});
    EXPECT_EQ(*gimg.Pixel(50, 150), kBlack) << "device (100, 200): the band's centre";
    EXPECT_EQ(*gimg.Pixel(150, 150), 0u) << "device (200, 200): the square's middle";
    EXPECT_EQ(*gimg.Pixel(0, 150), 0u) << "device (50, 200): beyond the band";
}

TEST_F(FiStrokeTest, GradientAxisSpansTheBox)
{
    stroke.size = 100;
    stroke.style = FiStroke::kCenter;
    stroke.fill = 1;  // linear, black to white, along x
    Measure(200);
    // The linear axis runs from the box's left edge to its right edge along its middle row.
    EXPECT_FLOAT_EQ(stroke.ga.x, 100);
    EXPECT_FLOAT_EQ(stroke.gb.x, 300);
    EXPECT_FLOAT_EQ(stroke.ga.y, 200);
    stroke.Render(1.0f, gimg, Point{0, 0});
    EXPECT_LT(fikit::Red(gimg, 100, 200), 16) << "the left side starts black";
    EXPECT_GT(fikit::Red(gimg, 299, 200), 235) << "the right side ends white";
    EXPECT_EQ(fikit::Alpha(gimg, 100, 200), 255);

    stroke.fill = 2;  // radial: centre and the box's corner distance
    stroke.gscale = 0.5f;
    Measure(200);
    EXPECT_FLOAT_EQ(stroke.ga.x, 200);
    // The radial radius is the centre-to-corner distance, 200 × sqrt(0.5) ≈ 141.4, times gscale
    // 0.5, which is about 70.7.
    EXPECT_NEAR(stroke.gb.x - stroke.ga.x, 200 * std::sqrt(0.5f) * 0.5f, 1e-3);
}

TEST_F(FiStrokeTest, ExportWritesOneFilledBand)
{
    stroke.size = 100;
    Measure(200);
    SvgEx svg(400, 400);
    // Export's second argument appears in the output as the path's opacity attribute.
    EXPECT_EQ(stroke.Export(&svg, 0.5f), 0);
    std::string text = svg.text();
    EXPECT_EQ(fikit::Count(text, "<path"), 1);
    EXPECT_EQ(fikit::Count(text, "stroke"), 0) << "a filled band, never stroke attributes";
    EXPECT_NE(text.find("fill=\"rgb(0,0,0)\" opacity=\"0.5\""), std::string::npos);
    const size_t d = text.find(" d=\"");
    ASSERT_NE(d, std::string::npos);
    // Two moves in the path data, one for each border, together make the band a ring filled
    // between them.
    EXPECT_EQ(fikit::Count(text.substr(d, text.find('"', d + 4) - d), "M"), 2) << "both borders";

    stroke.fill = 1;
    Measure(200);
    SvgEx grad(400, 400);
    stroke.Export(&grad, 1.0f);
    text = grad.text();
    EXPECT_EQ(fikit::Count(text, "<linearGradient"), 1);
    EXPECT_EQ(fikit::Count(text, "url(#grd"), 1);
    EXPECT_EQ(fikit::Count(text, "<path"), 1);

    stroke.enable = 0;
    SvgEx off(400, 400);
    stroke.Export(&off, 1.0f);
    EXPECT_EQ(fikit::Count(off.text(), "<path"), 0);
}

TEST_F(FiStrokeTest, StrokeThatCannotBeBuiltIsSkippedForThisRenderOnly)
{
    // A polygon whose stroke needs more points than the stroker accepts.
    PqOutline big = fikit::Polygon(200, 200, 150, 20000);
    stroke.size = 20;
    stroke.style = FiStroke::kCenter;
    Rect r = bounds;
    // Measure leaves the stored enable flag alone and adds nothing to r, and the following Render
    // and Export then draw nothing.
    stroke.Measure(Mat4::Scale(200), big, r, 0.5f, 0.5f);
    EXPECT_EQ(stroke.enable, 1) << "the stored setting stays on";
    EXPECT_EQ(r, bounds) << "nothing added to the object's rectangle";
    stroke.Render(1.0f, gimg, Point{0, 0});
    for (int i = 0; i < gimg.w * gimg.h; i++) ASSERT_EQ(gimg.buf[i], 0u);
    SvgEx svg(400, 400);
    stroke.Export(&svg, 1.0f);
    EXPECT_EQ(fikit::Count(svg.text(), "<path"), 0);

    // A later Measure that can build the band restores it, so the skip lasts only until the next
    // measure.
    Measure(200);  // the square again: the stroke is back
    stroke.Render(1.0f, gimg, Point{0, 0});
    EXPECT_GT(fikit::Alpha(gimg, 100, 200), 0);
}

}  // namespace
