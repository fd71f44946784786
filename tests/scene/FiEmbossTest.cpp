#include "scene/effects/FiEmboss.h"

#include "FiEffectTestKit.h"
#include "imaging/Mat4.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "scene/effects/FiDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr uint32_t kGrey = 0xFF808080u;

class FiEmbossTest : public fikit::EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        MakeShape(100, 100, 200, 200, 300, 300);
        Fill(kGrey);
        emboss.enable = 1;
        emboss.contour = 0;  // Linear
    }
    // The emboss through the shape's steps at zoom 1, the fill drawn before it.
    void Shade(float o)
    {
        emboss.Measure(Mat4::Identity());
        rclip.IntersectRect(bounds, window);
        emboss.ClipRect(&rclip, bounds, window);
        MakeMask();
        emboss.Render(gimg, Point{0, 0}, ai, rclip, o);
    }

    FiEmboss emboss;
};

TEST_F(FiEmbossTest, LinearProfileAtFullDepthFollowsTheCoverage)
{
    int profile[256];
    FiEmbossProfile(0, 255, 1, profile);
    for (int i = 0; i < 256; i++) EXPECT_LE(std::abs(profile[i] - i), 1) << i;
    FiEmbossProfile(0, 255, 0.5f, profile);
    EXPECT_EQ(profile[255], 127) << "the layer opacity scales the heights";
    FiEmbossProfile(0, 382.5f, 1, profile);
    EXPECT_EQ(profile[255], 382) << "150 % is not clamped to 255";
    FiEmbossProfile(3, 255, 1, profile);  // U-shape: high at both ends, low in the middle
    EXPECT_EQ(profile[0], 255);
    EXPECT_LE(profile[128], 1);
    int other[256];
    FiEmbossProfile(42, 255, 1, other);
    FiEmbossProfile(0, 255, 1, profile);
    for (int i = 0; i < 256; i++) ASSERT_EQ(other[i], profile[i]) << "a damaged contour is Linear";
}

TEST_F(FiEmbossTest, BlurRadiusAndMargins)
{
    // soften (clamped to 1..10) times the zoom, +1 above 100 % depth, + the contour's extra;
    // capped at 100. Margins are three radii.
    struct Case { float soften, depth; int32_t contour; float zoom, radius; };
    const Case cases[] = {
        {1, 255, 0, 1, 1},      {1, 257.55f, 0, 1, 2}, {1, 255, 3, 1, 2},  // U-shape
        {1, 255, 4, 1, 3},      {2, 255, 6, 2, 6},     {1, 255, 99, 1, 1},  // damaged contour
        {150, 255, 0, 1, 10},   {10, 255, 0, 20, 100}, {0, 255, 0, 1, 1},   // held to the form's range
    };
    for (const Case& c : cases) {
        emboss.soften = c.soften;
        emboss.depth = c.depth;
        emboss.contour = c.contour;
        emboss.Measure(Mat4::Scale(c.zoom));
        EXPECT_FLOAT_EQ(FiEmbossRadius(emboss.dblur, emboss.depth, emboss.contour), c.radius)
            << c.soften << " " << c.depth << " " << c.contour << " " << c.zoom;
        // The light offset (0, 1) keeps the area at the bounds; the margins come on top.
        rclip.IntersectRect(bounds, window);
        emboss.ClipRect(&rclip, bounds, window);
        EXPECT_EQ(rclip, bounds);
        const int m = 3 * static_cast<int>(c.radius + 0.5f);
        EXPECT_EQ(emboss.rcont, Rect(99 - m, 99 - m, 201 + m, 201 + m));
    }
}

TEST_F(FiEmbossTest, ConstantProfileChangesNothing)
{
    SImage before;
    gimg.Copy(&before);
    struct Case { float depth, o; };
    const Case cases[] = {{0, 1}, {255, 0}};
    for (const Case& c : cases) {
        emboss.depth = c.depth;
        Shade(c.o);
        for (int i = 0; i < gimg.w * gimg.h; i++) ASSERT_EQ(gimg.buf[i], before.buf[i]) << i;
    }
}

TEST_F(FiEmbossTest, LightAtNinetyDegreesSamplesAboveAndBelow)
{
    emboss.size = 1;
    emboss.angle = 3.1415927f / 2;
    SImage before;
    gimg.Copy(&before);
    Shade(1);
    EXPECT_NEAR(emboss.dangle, 3.1415927f / 2, 1e-5);
    EXPECT_FLOAT_EQ(emboss.dsize, 1);
    // The top edge sees more coverage below than above and is lit; the bottom edge is shaded;
    // the side edges, where both samples lie on the same column, keep their colour.
    EXPECT_GT(fikit::Red(gimg, 150, 100), fikit::Red(before, 150, 100));
    EXPECT_LT(fikit::Red(gimg, 150, 199), fikit::Red(before, 150, 199));
    EXPECT_EQ(*gimg.Pixel(100, 150), *before.Pixel(100, 150));
    EXPECT_EQ(*gimg.Pixel(150, 150), *before.Pixel(150, 150)) << "flat inside";
    EXPECT_EQ(fikit::Alpha(gimg, 150, 98), 0) << "pixels without coverage stay untouched";

    emboss.size = 150;  // used as a light distance of 100
    emboss.Measure(Mat4::Identity());
    EXPECT_FLOAT_EQ(emboss.dsize, 150);
    rclip.IntersectRect(bounds, window);
    emboss.ClipRect(&rclip, bounds, window);
    // The copies one light offset (0, 100) away on either side stay inside the shape's bounds.
    EXPECT_EQ(rclip, Rect(99, 99, 201, 201));
}

TEST_F(FiEmbossTest, ShapeOutsideTheWindowDoesNotWidenTheMaskArea)
{
    MakeShape(-150, 50, -50, 150, 200, 200);
    emboss.Measure(Mat4::Identity());
    rclip.IntersectRect(bounds, window);
    emboss.ClipRect(&rclip, bounds, window);
    EXPECT_TRUE(rclip.IsRectEmpty());
    EXPECT_TRUE(emboss.rcont.IsRectEmpty());
}

TEST_F(FiEmbossTest, ExportedLayerOverTheFillGivesTheRastersShading)
{
    // The export has no fill to shade: its layer, drawn over the fill as a viewer composes it,
    // must give the pixels the raster's shading gives, whatever the contour and the heights'
    // scale by the layer opacity; the Sine contour folds steep differences back.
    struct Case {
        const char* what;
        uint32_t fill;
        float o;
        int32_t contour;
    } cases[] = {{"grey", kGrey, 1.0f, 0}, {"light, half opacity", 0xFFD0E0F0u, 0.5f, 3}, {"dark, folded", 0xFF302010u, 1.0f, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gimg.Fill(0);
        Fill(c.fill);
        emboss.size = 4;
        emboss.angle = 0.9f;
        emboss.contour = c.contour;
        emboss.depth = 382.5f;
        SImage before;
        ASSERT_TRUE(gimg.Copy(&before));
        Shade(c.o);
        Rect bb;
        ol.GetBounds(bb, 0);
        SImage si;
        ASSERT_TRUE(si.Create(bb.Width(), bb.Height(), 0));
        EXPECT_EQ(emboss.ExportCr(si, ol, c.o), 0);
        int lit = 0, shaded = 0, worst = 0;
        for (int y = 0; y < si.h; y++)
            for (int x = 0; x < si.w; x++) {
                const uint32_t layer = *si.Pixel(x, y), below = *before.Pixel(x + bb.left, y + bb.top);
                const uint32_t raster = *gimg.Pixel(x + bb.left, y + bb.top);
                if (below >> 24 == 0) continue;  // outside the shape: the clip path hides the layer
                const int la = static_cast<int>(layer >> 24);
                for (int shift : {24, 16, 8, 0}) {
                    const int l = static_cast<int>(layer >> shift & 255), b = static_cast<int>(below >> shift & 255);
                    const int over = l + (b * (255 - la) + 127) / 255;
                    worst = std::max(worst, std::abs(over - static_cast<int>(raster >> shift & 255)));
                }
                const int red = static_cast<int>(raster >> 16 & 255), was = static_cast<int>(below >> 16 & 255);
                lit += red > was + 8;
                shaded += red + 8 < was;
            }
        EXPECT_LE(worst, 2);
        EXPECT_GT(lit, 100) << "the lit edge is there to compare";
        EXPECT_GT(shaded, 100) << "and the shaded one";
    }
}

TEST_F(FiEmbossTest, RecordKeepsSoftenBeforeAngle)
{
    emboss.depth = 100;
    emboss.size = 2;
    emboss.soften = 3;
    emboss.angle = 4;
    emboss.contour = 5;
    MemFile f;
    {
        Archive out(f, Archive::Store);
        emboss.Store(out);
    }
    f.SeekToBegin();
    Archive in(f, Archive::Load);
    EXPECT_EQ(in.ReadInt(), 1);
    EXPECT_EQ(in.ReadInt(), 1);
    float v[4];
    for (float& x : v) in >> x;
    EXPECT_FLOAT_EQ(v[0], 100);
    EXPECT_FLOAT_EQ(v[1], 2);
    EXPECT_FLOAT_EQ(v[2], 3) << "soften";
    EXPECT_FLOAT_EQ(v[3], 4) << "angle";
    EXPECT_EQ(in.ReadInt(), 5);
}

}  // namespace
