#include "ShapeFixture.h"

#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "scene/PqOldObj.h"

#include <cmath>
#include <memory>

namespace {

class PqShapeTest : public ShapeTest {};

TEST_F(PqShapeTest, DeviceBoundsOfASquareUnderAMatrix)
{
    std::unique_ptr<PqShape> s(ShapeAt(Rect(40, 30, 60, 50)));
    ASSERT_EQ(s->Update(id, id, id), 0);
    // The control box rounded to pixels and grown by one on every side.
    EXPECT_EQ(s->rect, Rect(39, 29, 61, 51));
    EXPECT_EQ(s->rbounds, s->rect);
    EXPECT_EQ(s->obox, Rect(40 * 64, 30 * 64, 60 * 64, 50 * 64));
    EXPECT_FLOAT_EQ(s->boxw, 0.5f);
    EXPECT_FLOAT_EQ(s->boxh, 0.5f);

    // A zoomed view for an unselected shape; the selected shape takes the live edit instead.
    const Mat4 zoom = Mat4::Scale(2), edit = Mat4::Translate(10, 0) * zoom;
    s->Invalidate();
    s->Update(zoom, zoom, edit);
    EXPECT_EQ(s->rect, Rect(79, 59, 121, 101));
    s->selected = 1;
    s->Invalidate();
    s->Update(zoom, zoom, edit);
    EXPECT_EQ(s->rect, Rect(89, 59, 131, 101));
    // A cached shape keeps its geometry whatever the view.
    s->cached = 1;
    s->Update(id, id, id);
    EXPECT_EQ(s->rect, Rect(89, 59, 131, 101));
    EXPECT_TRUE(reports.empty());
}

TEST_F(PqShapeTest, BlurGrowsTheBoundsByThreeRoundedRadii)
{
    struct Case {
        float blur;
        int grow;
    } cases[] = {{0.0f, 1}, {0.4f, 1}, {0.5f, 4}, {2.0f, 7}};
    for (const Case& c : cases) {
        std::unique_ptr<PqShape> s(ShapeAt(Rect(40, 30, 60, 50)));
        s->blur = c.blur;
        s->Update(id, id, id);
        EXPECT_EQ(s->rect, Rect(40 - c.grow, 30 - c.grow, 60 + c.grow, 50 + c.grow)) << c.blur;
    }
}

TEST_F(PqShapeTest, BlurBelowHalfAPixelLeavesTheMaskSharp)
{
    SImage sharp, soft, blurred;
    for (float blur : {0.0f, 0.4f, 2.0f}) {
        std::unique_ptr<PqShape> s(ShapeAt(Rect(10, 10, 30, 30)));
        s->blur = blur;
        s->Update(id, id, id);
        SImage& img = blur == 0 ? sharp : blur < 1 ? soft : blurred;
        ASSERT_TRUE(img.Create(40, 40, 0));
        s->Render(img, Point());
    }
    for (int x = 0; x < 40; x++) EXPECT_EQ(At(sharp, x, 20), At(soft, x, 20)) << x;
    EXPECT_EQ(AlphaAt(sharp, 10, 20), 255u);
    EXPECT_EQ(AlphaAt(sharp, 9, 20), 0u);
    // A real blur softens the edge both ways.
    EXPECT_LT(AlphaAt(blurred, 10, 20), 255u);
    EXPECT_GT(AlphaAt(blurred, 9, 20), 0u);
    EXPECT_EQ(AlphaAt(blurred, 20, 20), 255u);
}

TEST_F(PqShapeTest, EmboldenOffsetsByThreeTimesTheMeanScale)
{
    // Placement scale 64: the offset is 3 · 64 = 192 outline units along each corner's
    // bisector, so the box edges move by 192 / sqrt(2).
    const int shift = static_cast<int>(192 / std::sqrt(2.0));
    struct Case {
        float embolden;
        int grow;
    } cases[] = {{1.0f, shift}, {-1.0f, -shift}, {0.0f, 0}};
    for (const Case& c : cases) {
        std::unique_ptr<PqShape> s(ShapeAt(Rect(0, 0, 64, 64)));
        s->embolden = c.embolden;
        s->Update(id, id, id);
        EXPECT_NEAR(s->obox.left, -c.grow, 1) << c.embolden;
        EXPECT_NEAR(s->obox.right, 64 * 64 + c.grow, 1) << c.embolden;
    }
}

TEST_F(PqShapeTest, RendersItsFillInsideOnly)
{
    std::unique_ptr<PqShape> s(ShapeAt(Rect(10, 10, 30, 20), Vec3(160, 240, 120)));  // blue
    s->Update(id, id, id);
    SImage img;
    ASSERT_TRUE(img.Create(40, 30, 0));
    ASSERT_EQ(s->Render(img, Point()), 0);
    EXPECT_EQ(At(img, 15, 15), 0xFF0000FFu);
    EXPECT_EQ(At(img, 29, 19), 0xFF0000FFu);
    EXPECT_EQ(At(img, 30, 15), 0u);
    EXPECT_EQ(At(img, 15, 9), 0u);
    // The render offset moves the drawing.
    SImage moved;
    ASSERT_TRUE(moved.Create(40, 30, 0));
    s->Render(moved, Point(5, -5));
    EXPECT_EQ(At(moved, 15 + 5, 15 - 5), 0xFF0000FFu);
    EXPECT_EQ(At(moved, 12, 15), 0u);
}

} // namespace
