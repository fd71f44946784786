#include "scene/effects/FiInShad.h"
#include "scene/effects/FiOutShad.h"

#include "FiEffectTestKit.h"
#include "imaging/Mat4.h"

#include <cmath>
#include <string>

namespace {

constexpr float kDeg = 3.1415927f / 180.0f;

// The square (100, 100)-(200, 200) in a 300 x 300 window, the object image covering the window.
class FiShadowTest : public fikit::EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        MakeShape(100, 100, 200, 200, 300, 300);
        out.enable = 1;
        in.enable = 1;
    }
    // The fill's part of the mask-area protocol: the shape's bounds inside the window.
    void StartMaskArea() { rclip.IntersectRect(bounds, window); }
    // The drop shadow through the shape's steps: measure, mask area, mask, drawing.
    void Cast(float o)
    {
        Rect r = bounds;
        out.Measure(Mat4::Identity(), r, bounds);
        StartMaskArea();
        out.ClipRect(&rclip, bounds, window);
        MakeMask();
        out.Render(gimg, Point{0, 0}, ai, rclip, o);
    }

    FiOutShad out;
    FiInShad in;
};

TEST_F(FiShadowTest, DeviceOffsetsFollowZoomAndAreCapped)
{
    // The square's bounds are (99, 99)-(201, 201); the object's rectangle takes in the moved
    // bounds grown by two margins.
    struct Case { float zoom, distance, dsize, ddist; Point offset; Rect reach; };
    const Case cases[] = {
        {1, 3, 2, 3, {3, 2}, Rect(98, 97, 208, 207)},  // the defaults: right and down
        {2, 3, 4, 6, {5, 3}, Rect(96, 94, 214, 212)},
        {1, 150, 2, 150, {87, 50}, Rect(99, 99, 292, 255)},  // moved by at most 100
    };
    for (const Case& c : cases) {
        out.distance = c.distance;
        Rect r = bounds;
        out.Measure(Mat4::Scale(c.zoom), r, bounds);
        EXPECT_FLOAT_EQ(out.dsize, c.dsize);
        EXPECT_NEAR(out.ddist, c.ddist, 1e-4);
        EXPECT_NEAR(out.dangle, 30 * kDeg, 1e-5);
        EXPECT_EQ(Point(out.dx, out.dy), c.offset) << c.zoom << " " << c.distance;
        EXPECT_EQ(r, c.reach);
    }
}

TEST_F(FiShadowTest, DropShadowIsDrawnBehindAtItsOffset)
{
    struct Case { float distance; int shift; };
    const Case cases[] = {{20, 20}, {150, 100}};
    for (const Case& c : cases) {
        ASSERT_TRUE(gimg.Create(300, 300, 0));
        out.size = 0;  // unblurred, so the shadow's edge is exact
        out.distance = c.distance;
        out.angle = 0;
        out.opacity = 1;
        Cast(0.5f);
        const int x0 = 100 + c.shift;
        EXPECT_EQ(fikit::Alpha(gimg, x0 - 1, 150), 0) << c.distance;
        EXPECT_EQ(fikit::Alpha(gimg, x0, 150), 127) << "full coverage at half the layer opacity";
        EXPECT_EQ(fikit::Alpha(gimg, std::min(299, x0 + 99), 150), 127);
    }

    // Behind: an opaque fill keeps its pixels where the shadow falls under it.
    ASSERT_TRUE(gimg.Create(300, 300, 0));
    Fill(0xFFFFFFFFu);
    out.distance = 20;
    Cast(1);
    EXPECT_EQ(*gimg.Pixel(150, 150), 0xFFFFFFFFu);
    EXPECT_EQ(fikit::Alpha(gimg, 210, 150), 255);
}

TEST_F(FiShadowTest, ShapeOutsideTheWindowCastsOnlyItsDropShadow)
{
    // The shape lies left of the window; the drop shadow moved 100 pixels right reaches in.
    MakeShape(-120, 50, -20, 150, 200, 200);
    out.distance = 150;
    out.angle = 0;
    in.distance = 0;
    Rect r = bounds;
    out.Measure(Mat4::Identity(), r, bounds);
    in.Measure(Mat4::Identity());
    StartMaskArea();
    EXPECT_TRUE(rclip.IsRectEmpty());
    in.ClipRect(&rclip, bounds, window);
    EXPECT_TRUE(in.rcont.IsRectEmpty()) << "the inner shadow draws only where the shape is visible";
    EXPECT_TRUE(rclip.IsRectEmpty());
    out.ClipRect(&rclip, bounds, window);
    ASSERT_FALSE(out.rcont.IsRectEmpty());
    EXPECT_FALSE(rclip.IsRectEmpty()) << "the mask must cover what the shifted copy shows";
    MakeMask();
    out.Render(gimg, Point{0, 0}, ai, rclip, 1);
    EXPECT_GT(fikit::Alpha(gimg, 40, 100), 0);
    EXPECT_EQ(fikit::Alpha(gimg, 150, 100), 0);
}

TEST_F(FiShadowTest, InnerShadowIsFullBeyondTheShiftedMaskInRasterAndExport)
{
    // Moved 50 pixels right, unblurred: the shifted mask no longer covers the left half of
    // the shape, where the shadow is at full strength; the right half stays clear.
    Fill(0xFFFFFFFFu);
    in.size = 0;
    in.choke = 0;
    in.opacity = 1;
    in.distance = 50;
    in.angle = 0;
    in.Measure(Mat4::Identity());
    StartMaskArea();
    in.ClipRect(&rclip, bounds, window);
    MakeMask();
    in.Render(gimg, Point{0, 0}, ai, rclip, 1);
    EXPECT_EQ(*gimg.Pixel(120, 150), 0xFF000000u);
    EXPECT_EQ(*gimg.Pixel(175, 150), 0xFFFFFFFFu);
    EXPECT_EQ(fikit::Alpha(gimg, 50, 150), 0) << "nothing outside the shape";

    // The export draws into an image of the outline's bounds that the shape's clip path
    // confines; inside the shape it must darken exactly where the raster does.
    Rect bb;
    ol.GetBounds(bb, 0);
    SImage si;
    ASSERT_TRUE(si.Create(bb.Width(), bb.Height(), 0));
    EXPECT_EQ(in.ExportCr(si, ol, 1), 0);
    for (int x = 101; x < 199; x++) {
        const int raster = 255 - fikit::Red(gimg, x, 150);
        EXPECT_NEAR(fikit::Alpha(si, x - bb.left, 150 - bb.top), raster, 2) << x;
    }
}

TEST_F(FiShadowTest, SizeKeysTravelInQuarterPixels)
{
    intptr_t v = 0;
    out.SetParam("size", 8);
    EXPECT_FLOAT_EQ(out.size, 2);
    EXPECT_FLOAT_EQ(out.dsize, 2) << "device values reset to the raw ones";
    out.GetParam("size", &v);
    EXPECT_EQ(v, 8);
    in.SetParam("SIZE", 8);
    EXPECT_FLOAT_EQ(in.size, 2);
    in.GetParam("size", &v);
    EXPECT_EQ(v, 8);
}

TEST_F(FiShadowTest, OpacityZeroDrawsNothingAndComparesEqual)
{
    FiOutShad other;
    other.enable = 1;
    other.color = Vec3(80, 240, 120);
    other.distance = 40;
    other.opacity = out.opacity = 0;
    EXPECT_TRUE(out.IsEqual(other));
    FiInShad inner;
    inner.enable = 1;
    inner.choke = 10;
    inner.opacity = in.opacity = 0;
    EXPECT_TRUE(in.IsEqual(inner));

    Fill(0xFFFFFFFFu);
    SImage before;
    gimg.Copy(&before);
    Rect r = bounds;
    out.Measure(Mat4::Identity(), r, bounds);
    in.Measure(Mat4::Identity());
    StartMaskArea();
    in.ClipRect(&rclip, bounds, window);
    out.ClipRect(&rclip, bounds, window);
    MakeMask();
    in.Render(gimg, Point{0, 0}, ai, rclip, 1);
    out.Render(gimg, Point{0, 0}, ai, rclip, 1);
    for (int i = 0; i < gimg.w * gimg.h; i++) ASSERT_EQ(gimg.buf[i], before.buf[i]) << i;
}

TEST_F(FiShadowTest, DropShadowExportsAPictureAtItsPlace)
{
    Rect r = bounds;
    out.Measure(Mat4::Identity(), r, bounds);  // radius 2, offset (3, 2)
    SvgEx svg(300, 300);
    EXPECT_EQ(out.Export(&svg, ol, 1), 0);
    // The outline's bounds (99, 99)-(201, 201) grown by three radii, moved by the offset.
    EXPECT_NE(svg.text().find("<image x=\"96\" y=\"95\" width=\"114\" height=\"114\""), std::string::npos);
    out.enable = 0;
    SvgEx off(300, 300);
    out.Export(&off, ol, 1);
    EXPECT_EQ(fikit::Count(off.text(), "<image"), 0);
}

}  // namespace
