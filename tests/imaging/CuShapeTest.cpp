#include "imaging/CuShape.h"

#include "PqOutlineTestShapes.h"
#include "imaging/Mat4.h"

#include <cmath>
#include <vector>

using namespace shapes;

namespace {

class CuShapeTest : public OutlineTest {};

struct Pt {
    long x, y;
    int tag;
};

std::vector<Pt> Points(const PqOutline& o)
{
    std::vector<Pt> v;
    for (int i = 0; i < o.NumPoints(); i++) v.push_back({long(o.ft.points[i].x), long(o.ft.points[i].y), o.Tag(i) & 3});
    return v;
}

// Whole units as 26.6 with a tag: on-curve 1, conic control 0.
Pt On(int x, int y) { return {x * 64L, y * 64L, 1}; }
Pt Ctl(int x, int y) { return {x * 64L, y * 64L, 0}; }

void ExpectPoints(const PqOutline& o, const std::vector<Pt>& want)
{
    const std::vector<Pt> got = Points(o);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_EQ(got[i].x, want[i].x) << "point " << i;
        EXPECT_EQ(got[i].y, want[i].y) << "point " << i;
        EXPECT_EQ(got[i].tag, want[i].tag) << "point " << i;
    }
}

// The gloss area drawn at 1/50 scale: the box of half size 1500 becomes a 60 x 60 mask whose
// centre is the gloss frame's origin.
constexpr float kScale = 0.02f;
constexpr int kSide = 60;

void RenderArea(CuShape& s, PqAlpha& m)
{
    s.Transform(Mat4::Translate(kSide / 2.0f, kSide / 2.0f) * Mat4::Scale(kScale));
    RenderInto(s, m, kSide, kSide);
}

// The gloss-frame coordinate of a mask pixel's centre.
float Frame(int px) { return (float(px) + 0.5f - kSide / 2.0f) / kScale; }

} // namespace

TEST_F(CuShapeTest, RoundRectIsOneContourOfCornerArcs)
{
    CuShape s;
    EXPECT_EQ(s.MakeRoundRect(10, 4), 0);
    ASSERT_EQ(s.NumContours(), 1);
    EXPECT_EQ(s.ContourEnd(0), 11);
    ExpectPoints(s, {On(4, 10), Ctl(10, 10), On(10, 4), On(10, -4), Ctl(10, -10), On(4, -10), On(-4, -10),
                     Ctl(-10, -10), On(-10, -4), On(-10, 4), Ctl(-10, 10), On(-4, 10)});
    EXPECT_TRUE(s.newpnts.empty());

    // A second build replaces the first.
    s.MakeRoundRect(3, 1);
    EXPECT_EQ(s.NumContours(), 1);
    EXPECT_EQ(s.ft.points[0].x, 64);
    EXPECT_EQ(s.ft.points[0].y, 3 * 64);
}

TEST_F(CuShapeTest, ContoursAppendInOrder)
{
    CuShape s;
    s.MoveTo({0, 0});
    s.LineTo({5, 0});
    s.LineTo({5, 5});
    EXPECT_EQ(s.ClosePath(), 0);
    s.MoveTo({10, 10});
    s.ConicTo({12, 10}, {12, 12});
    s.LineTo({10, 12});
    s.LineTo({9, 11});
    s.ClosePath();
    ASSERT_EQ(s.NumContours(), 2);
    EXPECT_EQ(s.ContourEnd(0), 2);
    EXPECT_EQ(s.ContourEnd(1), 7);
    ExpectPoints(s, {On(0, 0), On(5, 0), On(5, 5), On(10, 10), Ctl(12, 10), On(12, 12), On(10, 12), On(9, 11)});
    EXPECT_EQ(s.cur, Vec3(9, 11));

    // Closing without pending points adds nothing.
    s.ClosePath();
    EXPECT_EQ(s.NumContours(), 2);
    EXPECT_EQ(s.NumPoints(), 8);
    CuShape empty;
    empty.ClosePath();
    EXPECT_TRUE(empty.IsEmpty());

    s.Reset();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.cur, Vec3());
}

TEST_F(CuShapeTest, CoordinatesTruncateTowardZero)
{
    const struct { float v; long want; } cases[] = {
        {0.99f, 63}, {-0.99f, -63}, {1.0f, 64}, {-1.0f / 128, 0}, {2.5f, 160}, {NAN, 0}, {1e12f, 2147483647},
    };
    for (const auto& c : cases) {
        CuShape s;
        s.MoveTo({c.v, -c.v});
        s.LineTo({1, 1});
        s.ClosePath();
        EXPECT_EQ(long(s.ft.points[0].x), c.want) << c.v;
        EXPECT_EQ(long(s.ft.points[0].y), c.v != c.v ? 0 : c.want == 2147483647 ? -2147483647 : -c.want) << c.v;
    }
}

TEST_F(CuShapeTest, MisuseIsReportedAndCarriedOutAfterRetry)
{
    {
        VeriRecorder rec;
        CuShape s;
        s.MoveTo({1, 1});
        s.MoveTo({2, 2});
        EXPECT_TRUE(rec.Saw("newpnts.size()==0"));
        EXPECT_EQ(s.newpnts.size(), 2u);
    }
    {
        VeriRecorder rec;
        CuShape s;
        s.MakeRoundRect(4, 10);
        EXPECT_TRUE(rec.Saw("a>b"));
        EXPECT_EQ(s.NumPoints(), 12);
    }
}

TEST_F(CuShapeTest, StraightHalfPlaneRunsAlongTheBoxEdges)
{
    const Vec3 p[4] = {{-1000, 0}, {-300, 0}, {300, 0}, {1000, 0}};
    CuShape s;
    EXPECT_EQ(s.MakeHalfPlane(p), 0);
    ASSERT_EQ(s.NumContours(), 1);
    ExpectPoints(s, {On(1500, -1500), On(1500, 0), On(1000, 0), Ctl(300, 0), On(0, 0), Ctl(-300, 0), On(-1000, 0),
                     On(-1500, 0), On(-1500, -1500)});
}

// Straight curves y = k·x make the area a half plane, so every exit branch of both end rays
// shows in the coverage: k 0 leaves through the side edges, k 2 through the bottom at the end
// and the top at the start, k -2 the other way round.
TEST_F(CuShapeTest, HalfPlaneCoversEverythingAboveTheExtendedCurve)
{
    for (float k : {0.0f, 2.0f, -2.0f}) {
        // Along the line from x = -500 to 500 (or -1000 to 1000 when flat).
        const float x0 = k == 0 ? -1000.0f : -500.0f;
        const Vec3 p[4] = {{x0, k * x0}, {x0 / 2, k * x0 / 2}, {-x0 / 2, -k * x0 / 2}, {-x0, -k * x0}};
        CuShape s;
        s.MakeHalfPlane(p);
        PqAlpha m;
        RenderArea(s, m);
        int checked = 0;
        for (int py = 0; py < kSide; py++)
            for (int px = 0; px < kSide; px++) {
                const float x = Frame(px), y = Frame(py);
                // Distance to the line in mask pixels; pixels on it or on the box's edge are
                // partly covered.
                const float dist = std::fabs(y - k * x) / std::sqrt(1 + k * k) * kScale;
                if (dist < 1.0f || std::fabs(x) > 1450 || std::fabs(y) > 1450) continue;
                ASSERT_EQ(m.Row(py)[px], y < k * x ? 255 : 0) << "k " << k << " at " << px << "," << py;
                checked++;
            }
        EXPECT_GT(checked, kSide * kSide / 2);
    }
}

TEST_F(CuShapeTest, DefaultArchLightsAboveTheCurve)
{
    const Vec3 p[4] = {{-1000, 500}, {-500, -500}, {500, -500}, {1000, 500}};
    CuShape s;
    s.MakeHalfPlane(p);
    PqAlpha m;
    RenderArea(s, m);
    auto at = [&](float x, float y) {
        return m.Row(int(y * kScale + kSide / 2))[int(x * kScale + kSide / 2)];
    };
    EXPECT_EQ(at(0, -700), 255);     // above the arch's top (the midpoint of p1 and p2)
    EXPECT_EQ(at(0, -300), 0);       // below it
    EXPECT_EQ(at(-1400, -1400), 255);
    EXPECT_EQ(at(1250, 1450), 0);    // beyond the end tangent, which leaves at the corner
    EXPECT_EQ(at(1100, 0), 255);     // outside the arch's end, above its tangent ray
    EXPECT_EQ(at(1100, 1000), 0);
}
