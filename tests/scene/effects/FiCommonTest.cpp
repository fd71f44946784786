/*
 * Tests the shared helpers of the effect records. Sample binds one field of each kind through a
 * single Bind template, so the same chain of keys serves FiSetKeys and FiGetKeys. FiSetKeys turns
 * a form value into the stored unit, and FiGetKeys turns it back or hands out a field's address.
 * Later tests cover the tone knots and tables, distance and angle through a transform, margins and
 * mask areas, the equality gates, the version check on load, and the blurred mask and outline
 * built from a fixed square.
 */
#include "scene/effects/FiCommon.h"
#include "scene/effects/FiParams.h"
#include "scene/effects/ToneTable.h"

#include "imaging/GradData.h"
#include "imaging/Mat4.h"
#include "imaging/PqOutlineTestShapes.h"
#include "imaging/VeriRecorder.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A record with one field of every kind the effect records carry, bound the way they bind.
struct Sample {
    // Int passes this through unchanged, and GetParam returns it whatever the key.
    int32_t enable = 0;
    Vec3 color{0, 0, 0};
    // Each float is bound below with its own unit; angle, for one, holds radians while the form
    // gives degrees.
    float opacity = 0, angle = 0, size = 0, spread = 0, pos = 0, gloss = 0, depth = 0;
    GradData gd;
    // Bound as an array of four, so "shape" copies four points in and hands out the first point's
    // address.
    Vec3 pts[4];

    // Self is Sample or const Sample, so one chain serves the setter, which writes fields, and the
    // getter, which only reads them; only the field whose key matches, ignoring case, is touched.
    template <class Self, class Keys>
    static void Bind(Self& s, Keys& k)
    {
        k.Int("enable", s.enable)
            .Ref("color", s.color)
            .Num("opacity", s.opacity, FiUnit::Percent)
            .Num("angle", s.angle, FiUnit::Degrees)
            .Num("size", s.size, FiUnit::Quarter)
            .Num("spread", s.spread, FiUnit::Plain)
            .Num("pos", s.pos, FiUnit::Per400)
            .Num("glossop", s.gloss, FiUnit::Per2_4)
            .Num("depth", s.depth, FiUnit::Per2_55)
            .Ref("gd", s.gd)
            .Array("shape", s.pts, 4);
    }
    // Leaves *v as it was when no key matches.
    int GetParam(const std::string& key, intptr_t* v) const
    {
        FiGetKeys k(key, v);
        Bind(*this, k);
        return enable;
    }
    void SetParam(const std::string& key, intptr_t v)
    {
        FiSetKeys k(key, v);
        Bind(*this, k);
    }
};

}  // namespace

TEST(FiCommon, KeysConvertBetweenFormAndRecord)
{
    // field is a pointer to member, so one table covers every float of Sample; stored is the
    // converted value and readBack is what the getter makes of it again.
    struct Case { const char* key; intptr_t value; float Sample::*field; float stored; intptr_t readBack; };
    // Worked units: Per2_4 stores 100 as 240, Per2_55 stores 37 as 94.35 and reads it back as 37,
    // Quarter turns 3 into 0.75, and Per400 turns 10 into 0.025.
    const Case cases[] = {
        {"opacity", 57, &Sample::opacity, 0.57f, 57},
        {"OPACITY", 100, &Sample::opacity, 1.0f, 100},
        {"ANGLE", 30, &Sample::angle, 0.5235988f, 30},
        {"angle", 359, &Sample::angle, 359 * kFiPi / 180, 359},
        {"size", 8, &Sample::size, 2.0f, 8},
        {"Size", 20, &Sample::size, 5.0f, 20},
        {"size", 3, &Sample::size, 0.75f, 3},
        {"spread", 45, &Sample::spread, 45.0f, 45},
        {"pos", 10, &Sample::pos, 0.025f, 10},
        {"GlossOp", 100, &Sample::gloss, 240.0f, 100},
        {"depth", 100, &Sample::depth, 255.0f, 100},
        {"depth", 37, &Sample::depth, static_cast<float>(37 * 2.55), 37},
    };
    for (const Case& c : cases) {
        Sample s;
        s.SetParam(c.key, c.value);
        EXPECT_FLOAT_EQ(s.*c.field, c.stored) << c.key << " " << c.value;
        intptr_t back = -1;
        s.GetParam(c.key, &back);
        EXPECT_EQ(back, c.readBack) << c.key << " " << c.value;
    }
}

TEST(FiCommon, UnknownKeysChangeNothingAndIntsPassUnchanged)
{
    Sample s;
    s.SetParam("enable", 7);
    intptr_t v = 12345;
    EXPECT_EQ(s.GetParam("nosuchkey", &v), 7) << "the getter answers the enable flag";
    EXPECT_EQ(v, 12345);
    // A prefix of a key, or a key with more after it, is not a match.
    s.SetParam("opacit", 50);
    s.SetParam("opacityx", 50);
    EXPECT_EQ(s.opacity, 0.0f);
    // Int keys store and return the raw number, 7 both ways.
    s.GetParam("Enable", &v);
    EXPECT_EQ(v, 7);
}

TEST(FiCommon, AddressKeysShareAndCopyValues)
{
    Sample s;
    intptr_t v = 0;
    s.GetParam("color", &v);
    // For Ref fields the getter yields the field's address, not its value.
    ASSERT_EQ(v, reinterpret_cast<intptr_t>(&s.color));
    reinterpret_cast<Vec3*>(v)->z = 200;  // the colour sliders change the record in place
    EXPECT_EQ(s.color.z, 200);

    GradData g;
    g.Clear();
    g.AddStop(0, 1, Vec3(0, 240, 120));
    g.AddStop(1, 0.5f, Vec3(80, 240, 120));
    // A Ref setter takes an address and copies what it points at.
    s.SetParam("GD", reinterpret_cast<intptr_t>(&g));
    EXPECT_FALSE(s.gd != g);
    g.colors[0].pos = 0.5f;
    EXPECT_TRUE(s.gd != g) << "the record holds its own copy";

    const Vec3 pts[4] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    // The array setter copies all four points from the given address.
    s.SetParam("shape", reinterpret_cast<intptr_t>(pts));
    EXPECT_EQ(s.pts[3].y, 8);
    s.GetParam("shape", &v);
    EXPECT_EQ(v, reinterpret_cast<intptr_t>(&s.pts[0]));
    s.SetParam("color", 0);  // a null address copies nothing
    EXPECT_EQ(s.color.z, 200);
}

TEST(FiCommon, ToneKnotsFollowSpreadChokeAndRadius)
{
    // knot is the index of the x that is checked; every case also needs x[1] below x[2] and y[2]
    // at 0.98.
    struct Case { FiTone kind; float amount, radius; int knot; double x; };
    // A drop shadow with spread 50 keeps knot 2 at 0.98 for radius 0.3 but moves it to 0.53 at
    // radius 2; the last two rows pass amounts outside 0..100.
    const Case cases[] = {
        {FiTone::DropShadow, 0, 0.3f, 2, 0.98},    {FiTone::DropShadow, 50, 0.3f, 2, 0.98},
        {FiTone::DropShadow, 50, 2, 2, 0.53},      {FiTone::DropShadow, 100, 150, 2, 0.08},
        {FiTone::OuterGlow, 50, 0, 2, 0.53},       {FiTone::InnerGlowEdge, 0, 3, 1, 0.02},
        {FiTone::InnerGlowCenter, 100, 1, 1, 0.92}, {FiTone::InnerShadow, 100, 0.5f, 1, 0.92},
        {FiTone::InnerShadow, 100, 0.4f, 1, 0.02}, {FiTone::DropShadow, 250, 5, 2, 0.08},
        {FiTone::InnerShadow, -30, 5, 1, 0.02},
    };
    for (const Case& c : cases) {
        double x[4], y[4];
        FiToneKnots(c.kind, c.amount, c.radius, x, y);
        EXPECT_NEAR(x[c.knot], c.x, 1e-12) << static_cast<int>(c.kind) << " " << c.amount << " " << c.radius;
        EXPECT_LT(x[1], x[2]);
        EXPECT_EQ(y[2], 0.98);
    }
}

TEST(FiCommon, ToneTablesFoldInOpacitiesAndInversion)
{
    uint8_t drop[256], inner[256], center[256], half[256], hard[256];
    // Arguments are kind, spread, radius, then two opacities whose product scales the table.
    FiToneTable(FiTone::DropShadow, 0, 5, 1, 1, drop);
    FiToneTable(FiTone::InnerShadow, 0, 5, 1, 1, inner);
    FiToneTable(FiTone::InnerGlowCenter, 0, 5, 1, 1, center);
    FiToneTable(FiTone::DropShadow, 0, 5, 0.5f, 0.5f, half);
    FiToneTable(FiTone::DropShadow, 100, 5, 1, 1, hard);
    EXPECT_EQ(drop[0], 0);
    EXPECT_EQ(drop[255], 255);
    // Inner shadows come out inverted: full at 0 and empty at 255.
    EXPECT_EQ(inner[0], 255);
    EXPECT_EQ(inner[255], 0);
    EXPECT_EQ(center[255], 255);
    EXPECT_EQ(half[255], 63);  // int(0.5 · 255 · 0.5)
    EXPECT_LT(drop[21], 30);
    EXPECT_GT(hard[21], 240) << "full spread reaches full strength early";
}

TEST(FiCommon, DeviceValuesThroughTransforms)
{
    const float a30 = 0.5235988f;
    // The mean of the two axis scales, (2 + 3) / 2; a translation leaves it at 1.
    EXPECT_FLOAT_EQ(FiMeanScale(Mat4::Scale(2, 3)), 2.5f);
    EXPECT_FLOAT_EQ(FiMeanScale(Mat4::Translate(40, 50)), 1.0f);

    struct Case { Mat4 s; float dist, angle; float ddist, dangle; Point offset; };
    // Scale(2) doubles 3 to 6, and 6·cos 30° = 5.196 and 6·sin 30° = 3 round to {5, 3}; a distance
    // of 150 is held at 100, giving 86.6 and 50, so {87, 50}.
    const Case cases[] = {
        {Mat4::Identity(), 3, a30, 3, a30, {3, 2}},
        {Mat4::Scale(2), 3, a30, 6, a30, {5, 3}},
        {Mat4::Identity(), 150, a30, 150, a30, {87, 50}},                  // the offset is capped
        {Mat4::Scale(1, -1), 4, a30, 4, 6.2831855f - a30, {3, -2}},         // mirrored upwards
        {Mat4::Scale(5), 0, 1.25f, 0, 1.25f, {0, 0}},
    };
    for (const Case& c : cases) {
        const FiPolar p = FiPolarThrough(c.s, c.dist, c.angle);
        EXPECT_NEAR(p.dist, c.ddist, 1e-4);
        EXPECT_NEAR(p.angle, c.dangle, 1e-5);
        EXPECT_EQ(FiPixelOffset(p.angle, p.dist), c.offset) << c.dist;
    }
}

TEST(FiCommon, MarginsAreCappedAndNeverZero)
{
    struct Case { float radius; int n; };
    // The radius is rounded to nearest (1.4 gives 1, 1.5 gives 2), then held between 1 and 100;
    // NaN and negatives give 1.
    const Case cases[] = {{0, 1}, {0.3f, 1}, {1.4f, 1}, {1.5f, 2}, {5, 5}, {150, 100}, {NAN, 1}, {-4, 1}, {-1e30f, 1}};
    for (const Case& c : cases) EXPECT_EQ(FiMarginUnit(c.radius), c.n) << c.radius;
    // Radii and distances are held within ±100, so that a damaged one's reach in pixels (three
    // radii) fits an int.
    const struct { float v, held; } caps[] = {{50, 50}, {150, 100}, {-50, -50}, {-1e30f, -100}, {-INFINITY, -100}, {INFINITY, 100}};
    for (const auto& c : caps) EXPECT_EQ(FiCap(c.v), c.held) << c.v;
    EXPECT_EQ(FiCap(NAN), 0.0f);

    Rect r(10, 10, 20, 20);
    // The margin is three radii with the radius held at 100: 10 − 300 = −290 and 20 + 300 = 320.
    FiInflate(r, 150, 3);
    EXPECT_EQ(r, Rect(-290, -290, 320, 320));

    // While the recorder lives, the check raised on an empty rectangle is recorded and can be
    // looked up by its text.
    VeriRecorder rec;
    Rect empty;
    FiInflate(empty, 2, 2);
    EXPECT_TRUE(rec.Reported("rclip.IsRectEmpty()"));
}

TEST(FiCommon, MaskAreaFollowsTheShiftedCopy)
{
    const Rect window(0, 0, 100, 100);
    const Rect outside(-60, 10, -20, 40);  // left of the window, beyond its 3n margin of 6

    Rect rclip, rcont;
    // Unmoved, the mask lies more than 6 outside the window, so nothing is kept and both
    // rectangles come back empty.
    EXPECT_FALSE(FiMaskArea(rclip, outside, window, Point(0, 0), 2, rcont));
    EXPECT_TRUE(rcont.IsRectEmpty());
    EXPECT_TRUE(rclip.IsRectEmpty());

    // Moved 50 to the right, the copy reaches into the window: the part of the mask that lands
    // inside becomes the area, united into rclip and grown by 3n.
    ASSERT_TRUE(FiMaskArea(rclip, outside, window, Point(50, 0), 2, rcont));
    // Traced: the window grown by 6 is (−6, −6, 106, 106). The moved copy (−10, 10, 30, 40) meets
    // it in (−6, 10, 30, 40), which is (−56, 10, −20, 40) when shifted back by 50. rcont is that
    // grown by 6 on every side.
    EXPECT_EQ(rclip, Rect(-56, 10, -20, 40));
    EXPECT_EQ(rcont, Rect(-62, 4, -14, 46));
}

TEST(FiCommon, EqualityGates)
{
    // never and always stand in for the comparison of the remaining fields, so each case shows
    // whether that comparison is reached.
    auto never = [] { return false; };
    auto always = [] { return true; };
    // Both off means equal whatever the opacities. Enables that differ mean unequal, and both
    // opacities at 0 mean equal without asking. Opacities that differ mean unequal; otherwise the
    // remaining comparison decides.
    EXPECT_TRUE(FiEqualWhenOn(0, 0, 0.3f, 0.9f, never)) << "two disabled effects";
    EXPECT_FALSE(FiEqualWhenOn(1, 0, 0.3f, 0.3f, always));
    EXPECT_TRUE(FiEqualWhenOn(1, 1, 0.0f, 0.0f, never)) << "both invisible";
    EXPECT_FALSE(FiEqualWhenOn(1, 1, 0.3f, 0.4f, always));
    EXPECT_FALSE(FiEqualWhenOn(1, 1, 0.3f, 0.3f, never));
    EXPECT_TRUE(FiEqualWhenOn(1, 1, 0.3f, 0.3f, always));
    EXPECT_TRUE(FiEqualWhenOn(0, 0, never));
    EXPECT_FALSE(FiEqualWhenOn(1, 1, never));
    EXPECT_TRUE(FiEqualWhenVisible(0.0f, 0.0f, never)) << "two fills with opacity 0";
    EXPECT_FALSE(FiEqualWhenVisible(0.5f, 0.0f, always));

    // A difference of 0.6 in one channel counts as near; a difference of 3 does not.
    EXPECT_TRUE(FiColorsNear(Vec3(10, 100, 100), Vec3(10, 100, 100.6f)));
    EXPECT_FALSE(FiColorsNear(Vec3(10, 100, 100), Vec3(10, 100, 103)));
}

TEST(FiCommon, NewerOrDamagedVersionsAreRefused)
{
    struct Case { int32_t stored, own; bool accepted; };
    // A stored version from 0 up to the reader's own is accepted; a newer or negative one is
    // refused.
    const Case cases[] = {{1, 1, true}, {0, 1, true}, {2, 1, false}, {-1, 1, false}, {3, 3, true}, {4, 3, false}};
    for (const Case& c : cases) {
        MemFile f;
        Archive out(f, Archive::Store);
        out << c.stored;
        f.SeekToBegin();
        Archive in(f, Archive::Load);
        int32_t seen = 0;
        EXPECT_EQ(FiReadVersion(in, c.own, &seen), c.accepted) << c.stored;
        // The version read is reported even when it is refused.
        EXPECT_EQ(seen, c.stored);
    }
}

class FiMaskTest : public shapes::OutlineTest {};

TEST_F(FiMaskTest, BlurredMaskPlacesTheObjectMaskInItsArea)
{
    PqAlpha ai;
    ASSERT_NE(ai.Init(10, 10), nullptr);
    for (int i = 0; i < 100; i++) ai.buf[i] = 255;
    // rcont is rclip grown by 6, so b is 22 by 22 and the object's 10 by 10 mask sits at 6..15 in
    // both directions.
    const Rect rclip(20, 20, 30, 30), rcont(14, 14, 36, 36);
    PqAlpha b;
    ASSERT_EQ(FiBlurredMask(ai, rclip, rcont, 0, b), 1);
    ASSERT_EQ(b.w, 22);
    ASSERT_EQ(b.h, 22);
    EXPECT_EQ(b.Row(6)[6], 255);
    EXPECT_EQ(b.Row(15)[15], 255);
    EXPECT_EQ(b.Row(5)[6], 0);
    EXPECT_EQ(b.Row(16)[15], 0);

    // A radius of 2 softens the edges, lowering the corner and spreading some strength outside.
    ASSERT_EQ(FiBlurredMask(ai, rclip, rcont, 2, b), 1);
    EXPECT_LT(b.Row(6)[6], 255) << "blurred at the corner";
    EXPECT_GT(b.Row(5)[6], 0);
    // An empty area yields 0.
    EXPECT_EQ(FiBlurredMask(ai, rclip, Rect(), 2, b), 0);
}

TEST_F(FiMaskTest, BlurredOutlineKeepsThreeRadiiAroundTheBounds)
{
    PqOutline ol = shapes::Outline({shapes::Square(10, 10, 20, 20)});
    PqAlpha b;
    Rect r1;
    ASSERT_EQ(FiBlurredOutline(ol, 2, b, r1), 1);
    Rect bounds;
    ol.GetBounds(bounds, 0);
    // Three radii of 2 means the bounds grow by 6 on every side.
    EXPECT_EQ(r1, Rect(bounds.left - 6, bounds.top - 6, bounds.right + 6, bounds.bottom + 6));
    EXPECT_EQ(b.w, r1.Width());
    EXPECT_EQ(b.Row(b.h / 2)[b.w / 2], 255);
    EXPECT_EQ(b.Row(0)[0], 0);
    PqOutline empty;
    // An empty outline yields 0.
    EXPECT_EQ(FiBlurredOutline(empty, 2, b, r1), 0);
}
