/*
 * Tests FiGradient: where Measure puts the gradient axis ends ga and gb for each fill kind, how
 * Render paints through a coverage mask scaled by the layer opacity, the record round trip through
 * Archive, the parameter keys in form units, equality and colour from JSON. Each test builds its
 * own FiGradient. Before Render, the tests call Measure and ClipRect in that order.
 */
#include "imaging/Mat4.h"
#include "imaging/PqAlpha.h"
#include "imaging/SImage.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "scene/effects/FiGradient.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cmath>

namespace {

// One Measure case: the fill kind, the angle in degrees, scale, the two origins, the box's half
// width and half height, then the expected ga and gb.
struct AxisCase {
    const char* what;
    int fill;
    float angleDeg, scale, horg, vorg, boxw, boxh;
    float ax, ay, bx, by;
};

TEST(FiGradient, AxisInTheUnitFrame)
{
    const float h45 = 0.5f;  // (cos 45 + sin 45) * 0.5 * cos 45
    // Linear axes span the box along the angle, so 0 degrees gives the half width 0.5 and 90 the
    // half height 0.25. Radial and solid axes run from the centre by scale times the half
    // diagonal, so half scale on a 0.5 box gives 0.5 · 0.7071 = 0.3536. The 2:1 box gives
    // sqrt(0.25 + 0.0625) = 0.559 whatever the angle.
    const AxisCase cases[] = {
        {"linear 0 on a 2:1 box", 1, 0, 1, 0, 0, 0.5f, 0.25f, -0.5f, 0, 0.5f, 0},
        {"linear 90 on a 2:1 box", 1, 90, 1, 0, 0, 0.5f, 0.25f, 0, -0.25f, 0, 0.25f},
        {"linear 45 corner to corner", 1, 45, 1, 0, 0, 0.5f, 0.5f, -h45, -h45, h45, h45},
        {"radial at half scale", 2, 0, 0.5f, 0, 0, 0.5f, 0.5f, 0, 0, 0.35355339f, 0},
        {"solid keeps the radial axis", 0, 30, 1, 0, 0, 0.5f, 0.25f, 0, 0, 0.5590170f, 0},
        {"origins of 100 move the centre one unit", 2, 0, 1, 1, 1, 0.5f, 0.5f, 1, 1, 1.7071068f, 1},
    };
    for (const AxisCase& c : cases) {
        FiGradient g;
        g.fill = c.fill;
        g.angle = c.angleDeg * 3.1415927f / 180.0f;
        g.scale = c.scale;
        g.horg = c.horg;
        g.vorg = c.vorg;
        g.Measure(c.boxw, c.boxh, Mat4::Identity());
        EXPECT_NEAR(g.ga.x, c.ax, 1e-5) << c.what;
        EXPECT_NEAR(g.ga.y, c.ay, 1e-5) << c.what;
        EXPECT_NEAR(g.gb.x, c.bx, 1e-5) << c.what;
        EXPECT_NEAR(g.gb.y, c.by, 1e-5) << c.what;
    }
    // The axis is mapped by the placement into device pixels.
    FiGradient g;
    g.fill = 1;
    g.angle = 0;
    // Scale 200 then translate (100, 50) sends unit x -0.5 to 0, 0.5 to 200 and unit y 0 to 50.
    g.Measure(0.5f, 0.5f, Mat4::Translate(100, 50) * Mat4::Scale(200));
    EXPECT_NEAR(g.ga.x, 0, 1e-3);
    EXPECT_NEAR(g.gb.x, 200, 1e-3);
    EXPECT_NEAR(g.gb.y, 50, 1e-3);
}

// A 4 by 4 image drawn through a fully covering mask.
void RenderFull(const FiGradient& g, float layerOpacity, SImage& img)
{
    ASSERT_TRUE(img.Create(4, 4, 0));
    PqAlpha ai;
    ASSERT_NE(ai.Init(4, 4), nullptr);
    // Every mask byte is 255, so the pixels depend only on the fill and the layer opacity.
    for (int i = 0; i < 16; i++) ai.buf[i] = 255;
    g.Render(img, Point(0, 0), ai, Rect(0, 0, 4, 4), layerOpacity);
}

TEST(FiGradient, SolidFillAlphaIsLayerTimesFillOpacityTruncated)
{
    FiGradient g;  // solid red
    g.opacity = 0.7f;
    Rect rclip;
    // True because the 4 by 4 bounds meet the window.
    ASSERT_TRUE(g.ClipRect(&rclip, Rect(0, 0, 4, 4), Rect(-10, -10, 10, 10)));
    SImage img;
    RenderFull(g, 0.5f, img);
    // int(0.5 · 0.7 · 255) = 89; full coverage keeps it; red premultiplied (255·90) >> 8.
    EXPECT_EQ(img.buf[5], 0x59590000u);

    // Nothing when the mask area came out empty.
    EXPECT_FALSE(g.ClipRect(&rclip, Rect(0, 0, 4, 4), Rect(10, 10, 20, 20)));
    SImage none;
    // After the failed ClipRect, the render leaves the pixel at zero.
    RenderFull(g, 1.0f, none);
    EXPECT_EQ(none.buf[5], 0u);
}

TEST(FiGradient, LinearFillRunsAcrossTheMask)
{
    FiGradient g;
    g.fill = FiGradient::kLinear;
    g.angle = 0;  // white at the left, black at the right
    // Places the unit box on the 4 by 4 pixels, so buf[4] is the left end of row 1 and buf[7] its
    // right end. The low byte is compared, and the last pixel stays opaque.
    g.Measure(0.5f, 0.5f, Mat4::Translate(2, 2) * Mat4::Scale(4));
    Rect rclip;
    g.ClipRect(&rclip, Rect(0, 0, 4, 4), Rect(0, 0, 4, 4));
    SImage img;
    RenderFull(g, 1.0f, img);
    EXPECT_GT(img.buf[4] & 0xFF, 150u);
    EXPECT_LT(img.buf[7] & 0xFF, 100u);
    EXPECT_EQ(img.buf[7] >> 24, 255u);
}

TEST(FiGradient, RecordRoundTripAndNewerVersionRefused)
{
    FiGradient a;
    a.fill = 2;
    a.color = Vec3(80, 200, 100);
    a.opacity = 0.4f;
    a.angle = 1.0f;
    a.scale = 1.3f;
    a.horg = -0.2f;
    a.vorg = 0.7f;
    a.gd.AddStop(0.5f, 0.25f, Vec3(10, 20, 30));
    MemFile f;
    {
        Archive ar(f, Archive::Store);
        a.Store(ar);
    }
    f.SeekToBegin();
    FiGradient b;
    Archive in(f, Archive::Load);
    // Load answers 1 for a record of the version Store writes.
    ASSERT_EQ(b.Load(in), 1);
    EXPECT_EQ(b.fill, 2);
    EXPECT_TRUE(b.color == a.color);
    EXPECT_EQ(b.opacity, a.opacity);
    EXPECT_EQ(b.angle, a.angle);
    EXPECT_EQ(b.scale, a.scale);
    EXPECT_EQ(b.horg, a.horg);
    EXPECT_EQ(b.vorg, a.vorg);
    EXPECT_TRUE(b.gd == a.gd);
    EXPECT_TRUE(a.IsEqual(b));

    // A record that holds only the version number 2; Load refuses it with 0.
    MemFile v2;
    {
        Archive ar(v2, Archive::Store);
        ar << int32_t(2);
    }
    v2.SeekToBegin();
    Archive in2(v2, Archive::Load);
    EXPECT_EQ(b.Load(in2), 0);
}

TEST(FiGradient, KeysInFormUnits)
{
    FiGradient g;
    intptr_t v = 0;
    // Key names match in any case. Angles travel in degrees, 45 becoming 0.785 radians. Origins
    // travel in hundredths, -100 becoming -1. Opacity is clamped to 1.
    g.SetParam("ANGLE", 45);
    EXPECT_NEAR(g.angle, 0.7853982f, 1e-6);
    EXPECT_EQ(g.GetParam("angle", &v), 1);  // no enable flag: always answers
    EXPECT_EQ(v, 45);
    g.SetParam("scale", 150);
    g.GetParam("Scale", &v);
    EXPECT_EQ(v, 150);
    g.SetParam("horg", -100);
    EXPECT_FLOAT_EQ(g.horg, -1.0f);
    g.SetParam("opacity", 250);  // clamped to the legal range
    EXPECT_FLOAT_EQ(g.opacity, 1.0f);
    g.SetParam("fill", 1);
    EXPECT_EQ(g.fill, 1);
    // Colours travel as a Vec3 pointer cast to intptr_t, both ways.
    g.GetParam("color", &v);
    EXPECT_EQ(reinterpret_cast<Vec3*>(v), &g.color);
    const Vec3 blue(160, 240, 120);
    g.SetParam("color", reinterpret_cast<intptr_t>(&blue));
    EXPECT_TRUE(g.color == blue);
    v = 7;
    // An unknown key leaves the value untouched.
    g.GetParam("nothing", &v);
    EXPECT_EQ(v, 7);
}

TEST(FiGradient, EqualityFollowsOpacityAndKind)
{
    FiGradient a, b;
    b.fill = 1;
    b.color = Vec3(100, 100, 100);
    EXPECT_FALSE(a.IsEqual(b));
    a.opacity = b.opacity = 0;  // invisible fills are all alike
    EXPECT_TRUE(a.IsEqual(b));
    FiGradient c, d;
    d.color.z += 0.5f;  // within one unit of lightness
    EXPECT_TRUE(c.IsEqual(d));
    d.angle = 0;  // the angle of a solid fill does not count
    EXPECT_TRUE(c.IsEqual(d));
    c.fill = d.fill = 1;
    EXPECT_FALSE(c.IsEqual(d));
}

TEST(FiGradient, JsonColour)
{
    Json::Value v;
    // A colour given as three numbers under "clr" loads and switches the fill to solid (0).
    v["clr"]["b"] = 255;
    v["clr"]["c"] = 0;
    v["clr"]["d"] = 0;
    FiGradient g;
    g.fill = 2;
    ASSERT_EQ(g.LoadJson(v), 1);
    EXPECT_EQ(g.fill, 0);
    EXPECT_NEAR(g.color.x, 0, 1e-4);
    EXPECT_NEAR(g.color.y, 240, 1e-4);
    EXPECT_NEAR(g.color.z, 120, 1e-4);

    // A field that is not a number, a "clr" that is not an object, or a root that is not an object
    // each make LoadJson answer 0.
    Json::Value bad = v;
    bad["clr"]["c"] = "green";
    EXPECT_EQ(g.LoadJson(bad), 0);
    Json::Value missing;
    missing["clr"] = 5;
    EXPECT_EQ(g.LoadJson(missing), 0);
    EXPECT_EQ(g.LoadJson(Json::Value("x")), 0);
}

} // namespace
