#include "scene/effects/FiGlitter.h"

#include "imaging/FtLib.h"
#include "imaging/Mat4.h"
#include "imaging/SImage.h"
#include "scene/SvgEx.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Opaque mid grey, premultiplied.
constexpr uint32_t kGrey = 0xFF7F7F7Fu;

class FiGlitterDraw : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(FtLib::InitLibrary(), 0);
        g.enable = 1;
        g.tint.z = 240;
        g.grad = 0;
    }

    // A square box of half size 0.5 placed on the 100 x 100 pixels at the origin; the unit
    // frame's axes scaled by sx and sy pixels (negative: mirrored).
    void MeasureOnSquare(float sx = 100, float sy = 100)
    {
        g.Measure(0.5f, 0.5f, Mat4::Translate(50, 50) * Mat4::Scale(sx, sy));
    }

    FiGlitter g;
};

int Red(const SImage& si, int x, int y) { return (*si.Pixel(x, y) >> 16) & 255; }
int Alpha(const SImage& si, int x, int y) { return *si.Pixel(x, y) >> 24; }

void ExpectNear(const Vec3& got, const Vec3& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
}

} // namespace

TEST_F(FiGlitterDraw, AxisRunsFromTheCurveAcrossToTheBoxEdge)
{
    // The gloss frame unscaled: a box of half size 1000 placed by the identity.
    const struct { float grada; Vec3 ga, gb; } cases[] = {
        {0, {0, 500}, {0, -1000}},        // the default points: ymax 500, C 750
        {90, {-1000, -250}, {1000, -250}},
        {180, {0, -1000}, {0, 500}},
    };
    for (const auto& c : cases) {
        g.grada = c.grada;
        g.Measure(1000, 1000, Mat4());
        ExpectNear(g.ga, c.ga, "ga");
        ExpectNear(g.gb, c.gb, "gb");
    }

    // A lower curve moves the near end with it.
    g.grada = 0;
    g.pts[3].y = 800;
    g.Measure(1000, 1000, Mat4());
    ExpectNear(g.ga, {0, 800}, "ga, ymax 800");
}

TEST_F(FiGlitterDraw, RotatesBeforeFittingToTheBox)
{
    // A 2:1 box, 200 x 100 pixels around the origin. Turned by 90 degrees, the frame's x extent
    // (+-1500) must land on the box's height, and the axis (frame y 500 to -1000) on its width;
    // scaling first would give the highlight the height that belongs to the width.
    g.rotate = 90;
    g.Measure(0.5f, 0.25f, Mat4::Scale(200));
    ExpectNear(g.ga, {50, 0}, "ga");
    ExpectNear(g.gb, {-100, 0}, "gb");
    EXPECT_EQ(g.rcont.top, -76);
    EXPECT_EQ(g.rcont.bottom, 76);
    EXPECT_EQ(g.rcont.left, -151);
    EXPECT_EQ(g.rcont.right, 151);
}

TEST_F(FiGlitterDraw, LightsTheUpperPartOfAnUprightObject)
{
    // Unit frames whose y runs down the screen (texts, library shapes, pictures, groups) or up
    // it (point-built and imported shapes), and objects the user mirrored: the highlight is
    // always on the upper side on the screen.
    const struct { float sx, sy; } placements[] = {{100, 100}, {100, -100}, {-100, 100}, {-100, -100}};
    for (const auto& p : placements) {
        MeasureOnSquare(p.sx, p.sy);
        SImage si;
        si.Create(100, 100, kGrey);
        g.Render(1, si, Point());
        EXPECT_GE(Red(si, 50, 10), 250) << p.sx << " " << p.sy;  // above the arch's top (y 25)
        EXPECT_EQ(Red(si, 50, 40), 0x7F) << p.sx << " " << p.sy;
        EXPECT_EQ(Red(si, 50, 90), 0x7F) << p.sx << " " << p.sy;
        EXPECT_GE(Red(si, 95, 60), 250) << p.sx << " " << p.sy;  // beside the arch's end

        // rotate 180 turns the arch upside down.
        g.rotate = 180;
        MeasureOnSquare(p.sx, p.sy);
        si.Fill(kGrey);
        g.Render(1, si, Point());
        EXPECT_EQ(Red(si, 50, 10), 0x7F) << p.sx << " " << p.sy;
        EXPECT_GE(Red(si, 50, 90), 250) << p.sx << " " << p.sy;
        g.rotate = 0;
    }
}

TEST_F(FiGlitterDraw, GradientFadesTowardsTheBoxEdge)
{
    // Half opacity, so that the lightening is not saturated. The axis runs from device y 75
    // (full) up to y 0 (the far end).
    g.tint.z = 120;
    int flat[2], fading[2];
    for (float grad : {0.0f, 1.0f}) {
        g.grad = grad;
        MeasureOnSquare();
        SImage si;
        si.Create(100, 100, kGrey);
        g.Render(1, si, Point());
        int* out = grad == 0 ? flat : fading;
        out[0] = Red(si, 50, 2);
        out[1] = Red(si, 50, 20);
    }
    EXPECT_EQ(flat[0], flat[1]);
    EXPECT_GT(flat[0], 0xB0);
    EXPECT_LT(fading[0], 0x85);          // almost nothing left near the far end
    EXPECT_GT(fading[1], fading[0] + 10);

    // The object's opacity scales the gloss as well.
    g.grad = 0;
    MeasureOnSquare();
    SImage si;
    si.Create(100, 100, kGrey);
    g.Render(0, si, Point());
    EXPECT_EQ(Red(si, 50, 10), 0x7F);
}

TEST_F(FiGlitterDraw, NeverGrowsTheSilhouette)
{
    MeasureOnSquare();
    // The object covers x 30..70, y 0..50 of an image that starts at device (10, 0).
    SImage si;
    si.Create(90, 100, 0);
    si.FillRect(Rect(20, 0, 60, 50), kGrey);
    g.Render(1, si, Point(-10, 0));
    for (int y = 0; y < si.h; y++)
        for (int x = 0; x < si.w; x++) {
            const bool inside = x >= 20 && x < 60 && y < 50;
            ASSERT_EQ(Alpha(si, x, y), inside ? 255 : 0) << x << "," << y;
            if (!inside) {
                ASSERT_EQ(*si.Pixel(x, y), 0u) << x << "," << y;
            }
        }
    EXPECT_GE(Red(si, 40, 10), 250);  // device (50, 10)
}

TEST_F(FiGlitterDraw, SwitchedOffDrawsAndWritesNothing)
{
    g.enable = 0;
    MeasureOnSquare();
    EXPECT_TRUE(g.shape.IsEmpty());
    SImage si;
    si.Create(100, 100, kGrey);
    g.Render(1, si, Point());
    EXPECT_EQ(Red(si, 50, 10), 0x7F);
    SvgEx svg(100, 100);
    const std::string before = svg.text();
    g.Export(&svg, 1);
    g.ExportBoxed(&svg, 1);
    EXPECT_EQ(svg.text(), before);
}

TEST_F(FiGlitterDraw, ExportsAPlainFillOrAFadingGradient)
{
    g.tint.z = 120;
    MeasureOnSquare();
    {
        SvgEx svg(100, 100);
        EXPECT_EQ(g.Export(&svg, 1), 0);
        const std::string t = svg.text();
        EXPECT_EQ(t.find("Gradient"), std::string::npos);
        EXPECT_NE(t.find("<path d=\"M"), std::string::npos);
        EXPECT_NE(t.find("fill=\"rgb(255,255,255)\" opacity=\"0.5\""), std::string::npos) << t;
    }
    {
        g.grad = 1;
        SvgEx svg(100, 100);
        g.Export(&svg, 0.5f);
        const std::string t = svg.text();
        EXPECT_NE(t.find("<linearGradient"), std::string::npos);
        EXPECT_NE(t.find("x1=\"50\" y1=\"75\" x2=\"50\" y2=\"0\""), std::string::npos) << t;
        EXPECT_NE(t.find("offset=\"0\" stop-color=\"rgb(255,255,255)\" stop-opacity=\"0.25\""), std::string::npos)
            << t;
        EXPECT_NE(t.find("offset=\"1\" stop-color=\"rgb(255,255,255)\" stop-opacity=\"0\""), std::string::npos) << t;
        EXPECT_NE(t.find("fill=\"url(#grd0)\""), std::string::npos);
    }
}

TEST_F(FiGlitterDraw, ClippedExportsWrapTheHighlight)
{
    MeasureOnSquare();
    // A group's merged outline: here a small square.
    CuShape mask;
    mask.MakeRoundRect(10, 9);
    {
        SvgEx svg(100, 100);
        g.Export(&svg, nullptr, 1);
        EXPECT_EQ(svg.text().find("<path"), std::string::npos) << "no outline, nothing written";
        g.Export(&svg, &mask, 1);
        const std::string t = svg.text();
        EXPECT_NE(t.find("<clipPath id=\"clp0\"><path d=\"M9 10"), std::string::npos) << t;
        const size_t open = t.find("<g clip-path=\"url(#clp0)\">"), fill = t.find("rgb(255,255,255)"),
                     close = t.find("</g>");
        ASSERT_NE(open, std::string::npos);
        EXPECT_LT(open, fill);
        EXPECT_LT(fill, close);
    }
    {
        // A picture: clipped to its box.
        SvgEx svg(100, 100);
        g.ExportBoxed(&svg, 1);
        const std::string t = svg.text();
        EXPECT_NE(t.find("<clipPath id=\"clp0\"><path d=\"M0 0l100 0l0 100l-100 0Z\"/>"), std::string::npos) << t;
        EXPECT_NE(t.find("<g clip-path=\"url(#clp0)\">"), std::string::npos);
        EXPECT_NE(t.find("rgb(255,255,255)"), std::string::npos);
    }
}
