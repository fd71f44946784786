#include "PqOutlineTestShapes.h"

#include "imaging/Mat4.h"

#include FT_STROKER_H

#include <cmath>

using namespace shapes;

namespace {

class PqOutlineRender : public OutlineTest {};

// Every pixel of m is 255 inside r and 0 outside it.
void ExpectCovers(const PqAlpha& m, const Rect& r)
{
    for (int y = 0; y < m.h; y++)
        for (int x = 0; x < m.w; x++) {
            const int want = r.PtInRect({x, y}) ? 255 : 0;
            ASSERT_EQ(m.Row(y)[x], want) << "at " << x << "," << y;
        }
}

int At(const PqAlpha& m, int x, int y) { return m.Row(y)[x]; }

} // namespace

TEST_F(PqOutlineRender, PlacesTheOutlineByMaskPosition)
{
    const struct { Point pos; Rect covered; } cases[] = {
        {{0, 0}, Rect(5, 5, 15, 15)},
        {{5, 5}, Rect(0, 0, 10, 10)},
        {{-3, 2}, Rect(8, 3, 18, 13)},
    };
    for (const auto& c : cases) {
        PqOutline o = Outline({Square(5, 5, 15, 15)});
        PqAlpha m;
        RenderInto(o, m, 20, 20, c.pos);
        ExpectCovers(m, c.covered);
        EXPECT_EQ(o.IsEqual(Outline({Square(5, 5, 15, 15)})), 1) << "the outline is restored";
    }
}

TEST_F(PqOutlineRender, FillsOverlapsByNonZeroWindingAndLeavesHolesOpen)
{
    PqOutline overlap = Outline({Square(2, 2, 12, 12), Square(8, 8, 18, 18)});
    PqAlpha m;
    RenderInto(overlap, m, 20, 20);
    EXPECT_EQ(At(m, 10, 10), 255);  // covered twice, still full
    EXPECT_EQ(At(m, 3, 3), 255);
    EXPECT_EQ(At(m, 16, 16), 255);
    EXPECT_EQ(At(m, 16, 3), 0);

    PqOutline ring = Outline({Square(2, 2, 18, 18), Hole(6, 6, 14, 14)});
    RenderInto(ring, m, 20, 20);
    EXPECT_EQ(At(m, 10, 10), 0);
    EXPECT_EQ(At(m, 3, 10), 255);
}

// The rasteriser holds a bounded number of cells per row: a row crossed by thousands of
// edges (a long line of text in a wide export) overflowed it and was left blank. Every
// square of such a row is drawn, and so is every gap between them.
TEST_F(PqOutlineRender, ARowCrossedByThousandsOfEdgesIsDrawnWhole)
{
    constexpr int kSquares = 3000, kPitch = 4, kHeight = 6;
    PqOutline bars;
    std::vector<std::vector<FT_Vector>> contours;
    for (int i = 0; i < kSquares; i++) contours.push_back(Square(i * kPitch + 1, 1, i * kPitch + 3, kHeight - 1));
    bars = Outline(contours);
    PqAlpha m;
    m.Init(kSquares * kPitch, kHeight);
    ASSERT_EQ(bars.Render(m, {0, 0}), 0);
    for (int y = 0; y < kHeight; y++)
        for (int i = 0; i < kSquares; i++) {
            const bool inside = y >= 1 && y < kHeight - 1;
            ASSERT_EQ(At(m, i * kPitch + 1, y), inside ? 255 : 0) << "square " << i << " row " << y;
            ASSERT_EQ(At(m, i * kPitch + 2, y), inside ? 255 : 0) << "square " << i << " row " << y;
            ASSERT_EQ(At(m, i * kPitch, y), 0) << "gap before square " << i << " row " << y;
            ASSERT_EQ(At(m, i * kPitch + 3, y), 0) << "gap after square " << i << " row " << y;
        }
}

TEST_F(PqOutlineRender, EmptyOutlineIsReportedAndDrawsNothing)
{
    VeriRecorder veri;
    PqOutline empty;
    PqAlpha m;
    m.Init(4, 4);
    m.Row(1)[1] = 7;
    EXPECT_EQ(empty.Render(m, {0, 0}), 0);
    ASSERT_TRUE(veri.Saw("IsEmpty()"));
    EXPECT_NE(veri.reports[0].find("Error code: 1\r\n"), std::string::npos);
    EXPECT_EQ(At(m, 1, 1), 7);
    EXPECT_EQ(At(m, 0, 0), 0);
}

TEST_F(PqOutlineRender, InvertCoversTheRectangleOutsideTheFormerArea)
{
    // A ring: the inversion must fill the frame and the hole, and leave the band empty.
    PqOutline o = Outline({Square(4, 4, 16, 16), Hole(8, 8, 12, 12)});
    EXPECT_EQ(o.Invert(Rect(0, 0, 20, 20)), 0);
    PqAlpha m;
    RenderInto(o, m, 24, 24);
    for (int y = 0; y < 24; y++)
        for (int x = 0; x < 24; x++) {
            const bool inRect = x < 20 && y < 20;
            const bool band = Rect(4, 4, 16, 16).PtInRect({x, y}) && !Rect(8, 8, 12, 12).PtInRect({x, y});
            ASSERT_EQ(At(m, x, y), inRect && !band ? 255 : 0) << x << "," << y;
        }
}

TEST_F(PqOutlineRender, InvertOfMirroredOrEmptyOutlines)
{
    // An outline stored the other way round is normalised before inverting.
    PqOutline reversed = Outline({Hole(4, 4, 16, 16)});
    ASSERT_EQ(reversed.Invert(Rect(0, 0, 20, 20)), 0);
    PqAlpha m;
    RenderInto(reversed, m, 20, 20);
    EXPECT_EQ(At(m, 10, 10), 0);
    EXPECT_EQ(At(m, 1, 1), 255);

    PqOutline empty;
    ASSERT_EQ(empty.Invert(Rect(2, 3, 18, 17)), 0);
    ASSERT_EQ(empty.NumContours(), 1);
    RenderInto(empty, m, 20, 20);
    ExpectCovers(m, Rect(2, 3, 18, 17));
}

// ---- Stroking ----

TEST_F(PqOutlineRender, StrokeCoversBothBordersAndBorderTheOutside)
{
    PqOutline src = Outline({Square(6, 6, 18, 18)});
    PqOutline both, outer;
    ASSERT_EQ(both.Stroke(128, src), 0);  // 2 pixels either side of the edge
    ASSERT_EQ(outer.StrokeBorder(128, src), 0);
    PqAlpha a, b;
    RenderInto(both, a, 24, 24);
    RenderInto(outer, b, 24, 24);

    const struct { int x, y, ring, border; const char* what; } probes[] = {
        {12, 12, 0, 255, "centre"},
        {9, 12, 0, 255, "inside, beyond the band"},
        {7, 12, 255, 255, "inner half of the band"},
        {4, 12, 255, 255, "outer half of the band"},
        {2, 12, 0, 0, "beyond the band"},
    };
    for (const auto& p : probes) {
        EXPECT_EQ(At(a, p.x, p.y), p.ring) << p.what;
        EXPECT_EQ(At(b, p.x, p.y), p.border) << p.what;
    }
    EXPECT_TRUE(src.IsEqual(Outline({Square(6, 6, 18, 18)})));
}

TEST_F(PqOutlineRender, StrokeRadiusIsTruncatedToWholeUnits)
{
    PqOutline src = Outline({Square(2, 2, 12, 12)});
    PqOutline r639, r63, r64;
    ASSERT_EQ(r639.Stroke(63.9f, src), 0);
    ASSERT_EQ(r63.Stroke(63.0f, src), 0);
    ASSERT_EQ(r64.Stroke(64.0f, src), 0);
    EXPECT_EQ(r639.IsEqual(r63), 1);
    EXPECT_EQ(r639.IsEqual(r64), 0);
}

namespace {

// A star-like polygon of n points: every corner makes the round-joined stroke add points.
PqOutline Zigzag(int n)
{
    std::vector<FT_Vector> pts(static_cast<size_t>(n));
    for (int i = 0; i < n; i++) {
        const double a = 6.283185307179586 * i / n, r = (i % 2 ? 400.0 : 600.0) * 64;
        pts[size_t(i)] = FT_Vector{FT_Pos(r * std::cos(a)), FT_Pos(r * std::sin(a))};
    }
    return Outline({pts});
}

FT_UInt StrokePoints(const PqOutline& src, FT_Fixed radius)
{
    FT_Stroker s;
    FT_Stroker_New(FtLib::library, &s);
    FT_Stroker_Set(s, radius, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0x40000);
    FT_Stroker_ParseOutline(s, const_cast<FT_Outline*>(&src.ft), 0);
    FT_UInt np = 0, nc = 0;
    FT_Stroker_GetCounts(s, &np, &nc);
    FT_Stroker_Done(s);
    return np;
}

} // namespace

TEST_F(PqOutlineRender, StrokeRefusesMoreThan32000PointsBelowFreeTypesLimit)
{
    // Find a source whose stroke lands between our limit and FreeType's own.
    int n = 1000;
    while (n < 20000 && StrokePoints(Zigzag(n), 640) <= 32000) n += 200;
    PqOutline big = Zigzag(n);
    const FT_UInt np = StrokePoints(big, 640);
    ASSERT_GT(np, 32000u);
    ASSERT_LE(np, 32767u) << "the fixture must be one FreeType would still accept";

    PqOutline target = Outline({Square(0, 0, 1, 1)});
    EXPECT_EQ(target.Stroke(640, big), -1);
    EXPECT_TRUE(target.IsEmpty());

    PqOutline smaller = Zigzag(n - 400);
    ASSERT_LE(StrokePoints(smaller, 640), 32000u);
    EXPECT_EQ(target.Stroke(640, smaller), 0);
    EXPECT_FALSE(target.IsEmpty());
}

TEST_F(PqOutlineRender, StrokeOfUnparsableSourceFailsAndLeavesTargetEmpty)
{
    PqOutline bad = Outline({Square(0, 0, 4, 4)});
    bad.ft.tags[0] = FT_CURVE_TAG_CUBIC;
    PqOutline target = Outline({Square(0, 0, 1, 1)});
    EXPECT_EQ(target.Stroke(64, bad), -1);
    EXPECT_TRUE(target.IsEmpty());
    EXPECT_EQ(target.StrokeBorder(64, bad), -1);
}

TEST_F(PqOutlineRender, EmptyStrokeIsReportedAndFailsAfterRetry)
{
    VeriRecorder veri;
    PqOutline empty;
    PqOutline target = Outline({Square(0, 0, 1, 1)});
    EXPECT_EQ(target.Stroke(64, empty), -1);
    EXPECT_TRUE(veri.Saw("(np!=0)&&(nc!=0)"));
    EXPECT_TRUE(target.IsEmpty());
}

// HasSegment answers whether the stroker makes anything of an outline: a contour shrunk
// within a unit or so of one point (an object scaled to nothing, a damaged file) strokes to
// nothing, and asking first keeps that from being reported as a fault.
TEST_F(PqOutlineRender, HasSegmentSaysWhetherTheStrokerMakesAnything)
{
    auto units = [](std::vector<FT_Vector> pts) {
        PqOutline o;
        AddContour(o, pts);
        return o;
    };
    const struct { const char* what; PqOutline o; bool segment; } cases[] = {
        {"a square", Outline({Square(0, 0, 4, 4)}), true},
        {"one point", units({{640, 640}, {640, 640}, {640, 640}}), false},
        {"within a unit", units({{4159, 2048}, {4160, 2048}, {4159, 2049}, {4160, 2049}}), false},
        {"a step of two units", units({{4159, 2048}, {4161, 2048}, {4161, 2049}}), true},
    };
    // Curves in steps of one unit pass the stroker by as well: their empty stroke fails
    // without a report.
    PqOutline steps;
    FT_Outline_New(FtLib::library, 6, 1, &steps.ft);
    const FT_Vector pts[6] = {{4159, 2048}, {4160, 2048}, {4161, 2048}, {4161, 2048}, {4160, 2048}, {4159, 2048}};
    const char tags[6] = {FT_CURVE_TAG_ON, FT_CURVE_TAG_CONIC, FT_CURVE_TAG_ON, FT_CURVE_TAG_CUBIC, FT_CURVE_TAG_CUBIC, FT_CURVE_TAG_ON};
    for (int i = 0; i < 6; i++) {
        steps.ft.points[i] = pts[i];
        steps.ft.tags[i] = tags[i];
    }
    steps.ft.contours[0] = 5;
    {
        VeriRecorder veri;
        PqOutline stroke;
        EXPECT_EQ(stroke.Stroke(32, steps), -1);
        EXPECT_TRUE(stroke.IsEmpty());
        EXPECT_TRUE(veri.reports.empty());
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.o.HasSegment(), c.segment);
        if (!c.segment) continue;
        VeriRecorder veri;
        PqOutline stroke;
        EXPECT_EQ(stroke.Stroke(32, c.o), 0);
        EXPECT_FALSE(stroke.IsEmpty());
        EXPECT_TRUE(veri.reports.empty());
    }
}

TEST_F(PqOutlineRender, StrokeIntoItselfUsesTheFormerOutline)
{
    PqOutline o = Outline({Square(6, 6, 18, 18)});
    PqOutline want;
    ASSERT_EQ(want.Stroke(128, o), 0);
    ASSERT_EQ(o.Stroke(128, o), 0);
    EXPECT_EQ(o.IsEqual(want), 1);
}

// ---- Offsetting ----

TEST_F(PqOutlineRender, OffsetMovesCornersAlongTheBisector)
{
    const struct { float d; FT_Pos move; } cases[] = {{64, 45}, {-64, -45}, {0, 0}};
    for (const auto& c : cases) {
        PqOutline o = Outline({{{0, 0}, {0, 640}, {640, 640}, {640, 0}}});
        o.Offset(c.d);
        const FT_Vector want[4] = {{-c.move, -c.move}, {-c.move, 640 + c.move}, {640 + c.move, 640 + c.move},
                                   {640 + c.move, -c.move}};
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(o.ft.points[i].x, want[i].x) << c.d << " point " << i;
            EXPECT_EQ(o.ft.points[i].y, want[i].y) << c.d << " point " << i;
        }
    }
}

TEST_F(PqOutlineRender, OffsetKeepsDuplicatePointsFiniteAndWorksPerContour)
{
    // The repeated corner has one zero-length edge; the second contour is offset on its own.
    PqOutline o = Outline({{{0, 0}, {0, 640}, {0, 640}, {640, 640}, {640, 0}}, {{1000, 0}, {1000, 64}, {1064, 64}}});
    o.Offset(64);
    EXPECT_EQ(o.ft.points[0].x, -45);
    EXPECT_EQ(o.ft.points[1].x, -64);  // only the left edge counts here
    EXPECT_EQ(o.ft.points[1].y, 640);
    EXPECT_EQ(o.ft.points[2].x, 0);  // only the top edge counts here
    EXPECT_EQ(o.ft.points[2].y, 704);
    // The first point of the triangle bisects its own closing edge and first edge.
    EXPECT_EQ(o.ft.points[5].x, 1000 - 24);
    EXPECT_EQ(o.ft.points[5].y, -59);
}

// ---- Warping ----

namespace {

// A box of text in font units (y up) with reference points for probing the warp.
struct WarpCase {
    int kind;
    float amount, origin;
    FT_Pos px;        // x of the probes on the top and bottom edges
    FT_Pos top, bottom;  // their y after the warp
    const char* what;
};

PqOutline TextBox() { return Outline({{{0, 0}, {0, 700}, {1000, 700}, {1000, 0}}}); }

} // namespace

TEST_F(PqOutlineRender, EnvelopeWarpsMoveTheEdgesAtTheMiddleKnot)
{
    const float size = 700;
    const WarpCase cases[] = {
        {5, 1.0f, 0.0f, 500, 1400, -700, "bulge, full"},
        {5, 1.0f, 0.5f, 750, 1400, -700, "bulge, knot moved right by mid times origin"},
        {5, 1.0f, -0.5f, 250, 1400, -700, "bulge, knot moved left"},
        {4, 1.0f, 0.0f, 500, 2100, 0, "arc upper"},
        {3, 1.0f, 0.0f, 500, 700, -1400, "arc lower"},
        {3, 0.0f, 0.0f, 500, 700, 700, "arc lower bent the other way"},
        {6, 1.0f, 0.0f, 500, 1400, 700, "arch"},
        {6, 0.5f, 0.0f, 500, 700, 0, "arch with k = 0"},
        {3, 1.0f / 3.0f, 0.0f, 500, 700, 0, "arc lower with k = 0"},
    };
    for (const WarpCase& c : cases) {
        PqOutline o = TextBox();
        FT_Vector q1{c.px, 0}, q2{c.px, 700};
        o.Warp(c.amount, c.origin, c.kind, size, q1, q2);
        EXPECT_EQ(q2.y, c.top) << c.what;
        EXPECT_EQ(q1.y, c.bottom) << c.what;
        EXPECT_EQ(q1.x, c.px) << c.what;
        EXPECT_EQ(q2.x, c.px) << c.what;
    }
}

TEST_F(PqOutlineRender, FlatEnvelopesLeaveEveryPointInPlace)
{
    // k = 0 exactly: a box away from the origin keeps every point, on every edge.
    const struct {
        int kind;
        float amount;
    } cases[] = {{3, 1.0f / 3.0f}, {4, 1.0f / 3.0f}, {5, 1.0f / 3.0f}, {6, 0.5f}};
    for (const auto& c : cases) {
        PqOutline o = Outline({{{130, 170}, {130, 910}, {1270, 910}, {1270, 170}}});
        PqOutline before;
        o.CopyTo(&before);
        FT_Vector q1{700, 170}, q2{300, 910};
        o.Warp(c.amount, 0.0f, c.kind, 740, q1, q2);
        EXPECT_EQ(o.IsEqual(before), 1) << "kind " << c.kind;
        EXPECT_EQ(q1.y, 170) << "kind " << c.kind;
        EXPECT_EQ(q2.y, 910) << "kind " << c.kind;
    }
}

TEST_F(PqOutlineRender, WarpOutsideTheKindsOrOfAFlatBoxChangesNothing)
{
    const struct { int kind; bool flat; } cases[] = {{0, false}, {7, false}, {-1, false}, {3, true}, {4, true}, {5, true}, {6, true}};
    for (const auto& c : cases) {
        PqOutline o = c.flat ? Outline({{{0, 100}, {500, 100}, {1000, 100}}}) : TextBox();
        PqOutline before;
        o.CopyTo(&before);
        FT_Vector q1{10, 20}, q2{30, 40};
        o.Warp(1.0f, 0.3f, c.kind, 700, q1, q2);
        EXPECT_EQ(o.IsEqual(before), 1) << c.kind;
        EXPECT_EQ(q1.x, 10);
        EXPECT_EQ(q1.y, 20);
        EXPECT_EQ(q2.x, 30);
        EXPECT_EQ(q2.y, 40);
    }
}

TEST_F(PqOutlineRender, CircleWarpsPutPointsOnCirclesRoundOneCentre)
{
    // Wide text: with amount 1 the radius is the width over 2π, one full turn round the circle.
    for (int kind : {1, 2}) {
        PqOutline o = Outline({{{0, 0}, {0, 1000}, {62832, 1000}, {62832, 0}}});
        const float size = 1000, W = 62832, e = 500, c = 31416;
        const float R = W / 6.2831855f;
        FT_Vector q1{15708, 0}, q2{15708, 1000};
        o.Warp(1.0f, 0.0f, kind, size, q1, q2);
        const double cy = kind == 1 ? e - R : e + R;
        // A quarter of the way round the circle: the bottom probe sits at radius R - e (inside)
        // or R + e (outside), level with the centre.
        const double r1 = kind == 1 ? R - e : R + e, r2 = kind == 1 ? R + e : R - e;
        EXPECT_NEAR(std::hypot(q1.x - c, q1.y - cy), r1, 2.0) << kind;
        EXPECT_NEAR(std::hypot(q2.x - c, q2.y - cy), r2, 2.0) << kind;
        EXPECT_NEAR(double(q1.y), cy, 2.0) << kind;
        EXPECT_LT(q1.x, c);
        // The outline's first point (bottom left) lands half a turn round, opposite the top.
        EXPECT_NEAR(double(o.ft.points[0].x), c, 2.0) << kind;
        EXPECT_NEAR(std::fabs(o.ft.points[0].y - cy), R - (kind == 1 ? e : -e), 2.0) << kind;
    }
}

TEST_F(PqOutlineRender, CircleWarpWithNoAmountBendsSlightlyAndMovesProbesLikePoints)
{
    PqOutline o = Outline({{{0, 0}, {0, 700}, {1000, 700}, {1000, 0}, {500, 700}}});
    FT_Vector q1{1000, 0}, q2{500, 700};
    o.Warp(0.0f, 0.0f, 1, 700, q1, q2);
    // R = 101·size: the centre of the top edge stays, the corners drop a little.
    EXPECT_EQ(o.ft.points[4].x, 500);
    EXPECT_EQ(o.ft.points[4].y, 700);
    EXPECT_EQ(q2.x, o.ft.points[4].x);
    EXPECT_EQ(q2.y, o.ft.points[4].y);
    EXPECT_EQ(q1.x, o.ft.points[3].x);
    EXPECT_EQ(q1.y, o.ft.points[3].y);
    const double R = 101.0 * 700, drop = (R - 350) * (1 - std::cos(500 / R));
    EXPECT_NEAR(double(o.ft.points[3].y), -drop, 1.0);
    EXPECT_LT(o.ft.points[3].y, 0);
}

namespace {

// One contour of points in whole pixels with FreeType tags (on, conic or cubic control).
PqOutline TaggedContour(const std::vector<std::pair<FT_Vector, char>>& pts)
{
    PqOutline c, o;
    FT_Outline_New(FtLib::library, FT_UInt(pts.size()), 1, &c.ft);
    for (size_t i = 0; i < pts.size(); i++) {
        c.ft.points[i] = {pts[i].first.x * 64, pts[i].first.y * 64};
        c.ft.tags[i] = pts[i].second;
    }
    c.ft.contours[0] = PqOutline::ContourT(pts.size() - 1);
    EXPECT_EQ(o.Merge(c), 0);
    return o;
}

constexpr char kOn = FT_CURVE_TAG_ON, kConic = FT_CURVE_TAG_CONIC, kCubic = FT_CURVE_TAG_CUBIC;

} // namespace

// FreeType draws nothing of an outline reaching a quarter of a million pixels from the mask: a
// gloss over a huge box, an object far off the canvas. Such outlines are cut down first and
// must draw what the same shape drawn within range draws.
TEST_F(PqOutlineRender, OutlinesFarBeyondTheMaskDrawLikeTheirNearForm)
{
    constexpr int kFar = 300000, kNear = 100;
    // A bump made by a conic between two long edges, reaching kFar (or kNear) pixels out.
    auto bump = [](int r) {
        return TaggedContour({{{-r, 20}, kOn}, {{5, 20}, kOn}, {{10, 0}, kConic}, {{15, 20}, kOn},
                              {{r, 20}, kOn}, {{r, r}, kOn}, {{-r, r}, kOn}});
    };
    // A diagonal edge through the mask.
    auto diagonal = [](int r) { return TaggedContour({{{-r, -r}, kOn}, {{-r, r}, kOn}, {{r, r}, kOn}}); };
    const struct { const char* name; PqOutline far, near; Point pos; } cases[] = {
        {"bump", bump(kFar), bump(kNear), {0, 0}},
        {"diagonal", diagonal(kFar), diagonal(kNear), {-3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PqAlpha got, want;
        got.Init(24, 30);
        want.Init(24, 30);
        ASSERT_EQ(const_cast<PqOutline&>(c.far).Render(got, c.pos), 0);
        ASSERT_EQ(const_cast<PqOutline&>(c.near).Render(want, c.pos), 0);
        int painted = 0;
        for (int y = 0; y < got.h; y++)
            for (int x = 0; x < got.w; x++) {
                ASSERT_EQ(At(got, x, y), At(want, x, y)) << "at " << x << "," << y;
                painted += At(want, x, y) != 0;
            }
        EXPECT_GT(painted, 100);
    }
}

// A curve that itself runs hundreds of thousands of pixels either side of the mask: the part
// near the mask is split off and drawn as a curve. This one is flat at y = 9 across the mask.
TEST_F(PqOutlineRender, AFarCurveCrossingTheMaskIsDrawnWhereItRuns)
{
    constexpr int kFar = 300000;
    PqOutline o = TaggedContour({{{-kFar, 12}, kOn}, {{-kFar / 3, 8}, kCubic}, {{kFar / 3, 8}, kCubic},
                                 {{kFar, 12}, kOn}, {{kFar, kFar}, kOn}, {{-kFar, kFar}, kOn}});
    PqAlpha m;
    m.Init(20, 20);
    ASSERT_EQ(o.Render(m, {-10, 0}), 0);
    for (int y = 0; y < m.h; y++)
        for (int x = 0; x < m.w; x++) {
            const int want = y < 9 ? 0 : 255;
            ASSERT_NEAR(At(m, x, y), want, 1) << "at " << x << "," << y;
        }
}

// PostScript fonts end a contour on its last curve's control points, the closing point being
// the first one. Turned over to the stored winding, such a contour must still draw, and
// cover what it covered before (give or take the rounding of a curve drawn the other way).
TEST_F(PqOutlineRender, AContourEndingOnCubicControlsDrawsAfterItsWindingIsTurned)
{
    // A square with its right side bowed out by a cubic, in both windings; one of them is
    // turned over by the transform.
    PqOutline windings[] = {
        TaggedContour({{{14, 18}, kOn}, {{2, 18}, kOn}, {{2, 2}, kOn}, {{14, 2}, kOn}, {{20, 6}, kCubic},
                       {{20, 14}, kCubic}}),
        TaggedContour({{{14, 2}, kOn}, {{2, 2}, kOn}, {{2, 18}, kOn}, {{14, 18}, kOn}, {{20, 14}, kCubic},
                       {{20, 6}, kCubic}}),
    };
    for (PqOutline& c : windings) {
        PqAlpha want, got;
        want.Init(24, 24);
        got.Init(24, 24);
        ASSERT_EQ(c.Render(want, {0, 0}), 0);
        EXPECT_EQ(At(want, 17, 10), 255);
        c.Transform(Mat4());
        ASSERT_EQ(c.Render(got, {0, 0}), 0);
        for (int y = 0; y < 24; y++)
            for (int x = 0; x < 24; x++) ASSERT_NEAR(At(got, x, y), At(want, x, y), 1) << "at " << x << "," << y;
    }
}
