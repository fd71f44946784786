/*
 * Checks the SVG reader at three levels: path data and number lists tokenised into tagged contour
 * points, the XML reader that keeps only shapes enclosing area, and the normalisation that fits
 * every shape's points into one unit box around the origin. Describe flattens contours into one
 * string, so a whole result is compared at once. PathData and Read wrap the builder and reader
 * calls. The last fixture writes a real file and checks that SvgRead draws each shape in its place
 * relative to the others.
 */
#include "scene/SvgReader.h"

#include "ShapeFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

// Contours as text: on-curve points "x,y", quadratic controls "q(x,y)", cubic controls
// "c(x,y)"; contours separated by " | ".
std::string Describe(const std::vector<SvgContour>& contours)
{
    std::ostringstream s;
    for (size_t i = 0; i < contours.size(); ++i) {
        if (i)
            s << " | ";
        for (size_t j = 0; j < contours[i].size(); ++j) {
            const SvgPoint& p = contours[i][j];
            // Tag 1 is an on-curve point printed bare, tag 0 is wrapped as q( ) and tag 2 as c( );
            // any other tag gets no prefix but still gets the closing bracket.
            s << (j ? " " : "") << (p.tag == 0 ? "q(" : p.tag == 2 ? "c(" : "") << p.x << ','
              << p.y << (p.tag == 1 ? "" : ")");
        }
    }
    return s.str();
}

std::string PathData(const char* d)
{
    SvgShapeBuilder b;
    // The parser feeds points into the builder as it walks d, and Take returns the finished
    // geometry whose contours are described.
    ParseSvgPathData(d, b);
    return Describe(b.Take().contours);
}

// Z ends a contour without repeating its start, and a drawing command after Z starts a new contour
// at that start. S and T with no earlier curve of their kind use the current point as the
// reflected control (c(0,0), q(5,0)). A zero-radius arc is a straight line, an arc to its own
// start point adds nothing, and a contour of one point or with no leading M is dropped.
TEST(SvgPathData, CommandsGiveTheirPoints)
{
    struct Case {
        const char* d;
        const char* expect;
    } cases[] = {
        {"M0 0 10 0 10 10 Z", "0,0 10,0 10,10"},
        {"m10 10 5 0 0 5z", "10,10 15,10 15,15"},
        {"M0 0 H10 V5 h-4 v-2", "0,0 10,0 10,5 6,5 6,3"},
        {"M0 0 L10 0 M20 20 L30 20", "0,0 10,0 | 20,20 30,20"},
        {"M0 0 L10 0 L10 10 Z L0 10", "0,0 10,0 10,10 | 0,0 0,10"},
        {"M0 0 L10 0 z m5 5 l1 0", "0,0 10,0 | 5,5 6,5"},
        {"M0 0 C0 10 10 10 10 0 S20 -10 20 0",
         "0,0 c(0,10) c(10,10) 10,0 c(10,-10) c(20,-10) 20,0"},
        {"M0 0 c0 10 10 10 10 0 s10 -10 10 0",
         "0,0 c(0,10) c(10,10) 10,0 c(10,-10) c(20,-10) 20,0"},
        {"M0 0 S5 5 10 0", "0,0 c(0,0) c(5,5) 10,0"},
        {"M0 0 Q5 10 10 0 T20 0", "0,0 q(5,10) 10,0 q(15,-10) 20,0"},
        {"M0 0 q5 10 10 0 t10 0 t10 0", "0,0 q(5,10) 10,0 q(15,-10) 20,0 q(25,10) 30,0"},
        {"M0 0 L5 0 T10 0", "0,0 5,0 q(5,0) 10,0"},
        {"M0 0 L10 0 A5 5 0 0 1 20 0 L10 10",
         "0,0 10,0 c(10,-2.76142) c(12.2386,-5) 15,-5 c(17.7614,-5) c(20,-2.76142) 20,0 10,10"},
        {"M0 0 L10 0 A0 5 0 0 1 20 0 A5 5 0 0 1 20 0", "0,0 10,0 20,0"},
        {"M0,0L10-5", "0,0 10,-5"},
        {"M1.5.5L3 3", "1.5,0.5 3,3"},
        {"M 1e1 0 L 2E+1 1e-1 +3-.5", "10,0 20,0.1 3,-0.5"},
        {"M0 0 L10 0 L5 x 5 10", "0,0 10,0 5,5"},
        {"M5 5", ""},
        {"M0 0 L10", ""},
        {"10 10 L 5 5 Z", ""},
        {"", ""},
    };
    // Streaming the path text names the failing case in the report.
    for (const Case& c : cases)
        EXPECT_EQ(PathData(c.d), c.expect) << c.d;
}

// Arcs become cubic segments of at most a quarter turn whose ends and middles lie on the arc's
// circle, bent to the side the flags choose; radii too small for the chord grow to reach it.
TEST(SvgPathData, ArcsFollowTheirCircle)
{
    // cx, cy and r give the circle that every segment end and midpoint must lie on.
    struct Case {
        const char* d;
        float cx, cy, r;
        int segments;
        float x1, y1;  // the end of the first segment
    } cases[] = {
        {"M10 0 A5 5 0 0 1 20 0", 15, 0, 5, 2, 15, -5},
        {"M10 0 a5 5 0 0 0 10 0", 15, 0, 5, 2, 15, 5},
        {"M0 0 a1 1 0 0150 50", 25, 25, 35.3553f, 2, 50, 0},
        {"M20 10 A10 10 0 1 1 10 0", 10, 10, 10, 3, 10, 20},
        {"M0 0 A10 10 45 0 1 20 0", 10, 0, 10, 2, 10, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        SvgShapeBuilder b;
        ParseSvgPathData(c.d, b);
        const SvgGeometry g = b.Take();
        ASSERT_EQ(g.contours.size(), 1u);
        const SvgContour& k = g.contours[0];
        // Each cubic segment adds two controls and an end to the start point, so a half circle in
        // two quarter turns has 7 points.
        ASSERT_EQ(k.size(), size_t(1 + 3 * c.segments));
        // The tolerance is relative, 0.1% of the radius.
        auto onCircle = [&](float x, float y) { EXPECT_NEAR(std::hypot(x - c.cx, y - c.cy), c.r, c.r * 1e-3f); };
        EXPECT_NEAR(k[3].x, c.x1, 1e-3f);
        EXPECT_NEAR(k[3].y, c.y1, 1e-3f);
        for (size_t i = 0; i + 3 < k.size(); i += 3) {
            EXPECT_EQ(k[i + 1].tag, 2);
            EXPECT_EQ(k[i + 2].tag, 2);
            onCircle(k[i + 3].x, k[i + 3].y);
            // A cubic's point at t = 0.5 is (P0 + 3·P1 + 3·P2 + P3) / 8. This checks that the
            // curve bends onto the circle between its ends, and not only at them.
            const float mx = (k[i].x + 3 * k[i + 1].x + 3 * k[i + 2].x + k[i + 3].x) / 8;
            const float my = (k[i].y + 3 * k[i + 1].y + 3 * k[i + 2].y + k[i + 3].y) / 8;
            onCircle(mx, my);
        }
    }
}

TEST(SvgNumbers, TokenisedAsSvgWritesThem)
{
    // "10-5" splits at the sign, "1.5.5" splits at the second dot, "-.25e1" is -2.5, and "7e"
    // still yields 7.
    EXPECT_EQ(ParseSvgNumbers("10-5,1.5.5 -.25e1 7e x"), (std::vector<float>{10, -5, 1.5f, .5f, -2.5f, 7}));
    // A percentage is divided by 100 even with a blank before the sign. Unreadable text gives the
    // default passed in.
    EXPECT_FLOAT_EQ(ParseSvgLength("50%"), 0.5f);
    EXPECT_FLOAT_EQ(ParseSvgLength(" 12.5px"), 12.5f);
    EXPECT_FLOAT_EQ(ParseSvgLength("3 %"), 0.03f);
    EXPECT_FLOAT_EQ(ParseSvgLength("auto", 7), 7.f);
}

std::vector<SvgGeometry> Read(const std::string& text)
{
    SvgGeometryReader r;
    r.Parse(text);
    return r.TakeShapes();
}

// Starting inverted lets the first point set both ends. A geometry with no points keeps the
// infinities.
struct Box {
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
};

Box Bounds(const SvgGeometry& g)
{
    Box b;
    for (const SvgContour& c : g.contours)
        for (const SvgPoint& p : c) {
            b.x0 = std::min(b.x0, p.x);
            b.y0 = std::min(b.y0, p.y);
            b.x1 = std::max(b.x1, p.x);
            b.y1 = std::max(b.y1, p.y);
        }
    return b;
}

TEST(SvgGeometryReader, BasicShapesAreBuiltFromCurves)
{
    auto shapes = Read(R"(<?xml version="1.0"?>
<!-- a comment with <path d="M0 0 L9 9 L0 9"/> inside -->
<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
  <rect x="10" y="20" width="30" height="40"/>
  <rect x='0' y='0' width='20' height='10' rx='4'/>
  <circle cx="50" cy="50" r="10"></circle>
  <ellipse cx="5" cy="6" rx="3" ry="2"/>
  <polygon points="0,0 10,0 10,10"/>
  <line x1="0" y1="0" x2="5" y2="5"/><polyline points="0 0 5 5 0 5"/>
  <text>M0 0 L1 1</text>
  <path d="M0 0 L10 0 L10 10 Z M20 0 L30 0 L30 10"/>
</svg>)");
    // The comment, the text content, the line and the polyline give no shape. That leaves rect,
    // rounded rect, circle, ellipse, polygon and path.
    ASSERT_EQ(shapes.size(), 6u);
    EXPECT_EQ(Describe(shapes[0].contours), "10,20 40,20 40,60 10,60");

    // Rounded corners: four lines and four cubic quarters, the radius serving both axes.
    const SvgContour& rounded = shapes[1].contours.at(0);
    // 1 + 4·(1 + 3) = 17: a start point, then for each corner one line end and a three-point cubic
    // quarter.
    EXPECT_EQ(rounded.size(), 1 + 4 * (1 + 3));
    // With rx 4 on a width of 20, the top edge runs from x = 4 to 20 - 4 = 16.
    EXPECT_EQ(Describe({{rounded[0], rounded[1]}}), "4,0 16,0");
    // Point 4 ends the first corner's quarter, 4 down the right edge at (20,4).
    EXPECT_EQ(rounded[4].x, 20);
    EXPECT_EQ(rounded[4].y, 4);

    for (int i : {2, 3}) {
        const SvgContour& c = shapes[i].contours.at(0);
        // 13 points are a start plus four cubic quarters of three points each. The last point
        // repeats the first, so the outline closes explicitly.
        ASSERT_EQ(c.size(), 13u);
        EXPECT_EQ(c[1].tag, 2);
        EXPECT_EQ(c.front().x, c.back().x);
        EXPECT_EQ(c.front().y, c.back().y);
    }
    Box circle = Bounds(shapes[2]);
    // The quarter ends sit at the circle's extremes and the controls lie inside, so the bounds are
    // exactly cx ± r and cy ± r.
    EXPECT_EQ(circle.x0, 40);
    EXPECT_EQ(circle.x1, 60);
    EXPECT_EQ(circle.y0, 40);
    EXPECT_EQ(circle.y1, 60);
    Box ellipse = Bounds(shapes[3]);
    EXPECT_EQ(ellipse.x1 - ellipse.x0, 6);
    EXPECT_EQ(ellipse.y1 - ellipse.y0, 4);

    EXPECT_EQ(Describe(shapes[4].contours), "0,0 10,0 10,10");
    EXPECT_EQ(shapes[5].contours.size(), 2u);
}

TEST(SvgGeometryReader, ShapesThatEncloseNothingAreSkipped)
{
    // Zero width, missing height, negative radius, missing ry, a one-point polygon, and a missing
    // or empty d each enclose nothing.
    auto shapes = Read(R"(<svg>
      <rect width="0" height="10"/><rect width="10"/><circle r="-1"/><ellipse rx="4"/>
      <polygon points="1 2"/><path/><path d=""/>
    </svg>)");
    EXPECT_TRUE(shapes.empty());
}

TEST(SvgGeometryReader, NothingInsideDefsIsDrawn)
{
    // Shapes inside defs are dropped even when nested in a group. The self-closed <defs/> hides
    // nothing, so the circle after it is kept.
    auto shapes = Read(R"(<svg><defs><g><path d="M0 0 L1 0 L1 1"/></g>
        <rect width="5" height="5"/></defs>
        <defs/><circle cx="0" cy="0" r="1"/></svg>)");
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].contours.at(0).size(), 13u);
    EXPECT_TRUE(Read("<svg><defs><rect width='5' height='5'/></defs></svg>").empty());
}

TEST(SvgGeometryReader, DamagedInputIsReadAsFarAsItGoes)
{
    const std::string square = R"(<path d="M0 0 L1 0 L1 1"/>)";
    std::string deep, undeep;
    // 130 openings exceed kMaxDepth, which the cases show Depth never passes.
    for (int i = 0; i < 130; ++i)
        deep += "<g>";
    deep += square;
    // One closing more than the openings. The next case shows that depth stops at 0 and a later
    // <g> brings it to 1.
    for (int i = 0; i < 131; ++i)
        undeep += "</g>";
    struct Case {
        std::string text;
        size_t shapes;
        int depth;
    } cases[] = {
        {"</g></g>" + square + "<g>", 1, 1},
        {deep, 1, SvgGeometryReader::kMaxDepth},
        {deep + "</g></g></g>", 1, SvgGeometryReader::kMaxDepth},
        {deep + undeep + "<g>", 1, 1},
        {"<g/><g/>" + square, 1, 0},
        {"", 0, 0},
        {"just text, no tags", 0, 0},
        {square + "<path d=\"M0 0 L5 5 L0 5", 1, 0},
        {square + "<rect width='5' height='5", 1, 0},
        {"<<<>>>" + square + "<", 1, 0},
        {"<!-- never closed " + square, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        SvgGeometryReader r;
        r.Parse(c.text);
        EXPECT_EQ(r.Shapes().size(), c.shapes);
        EXPECT_EQ(r.Depth(), c.depth);
    }
}

TEST(SvgGeometryReader, ElementsBeyondFloatRangeAreRefusedWhole)
{
    // 1e39 is beyond float range; 3e38 is not, but two relative steps of it carry the current
    // point beyond. Each refuses its element; the square beside it stays.
    const std::string square = R"(<path d="M0 0 L1 0 L1 1"/>)";
    const char* refused[] = {
        "<path d='M1e39 0A10 10 0 0 1 5 5'/>",
        "<path d='M3e38 0l3e38 0A10 10 0 0 1 5 5'/>",
        "<path d='M0 0a10 10 0 0 1 3e38 0a10 10 0 0 1 3e38 0'/>",
        "<path d='M0 0L1 0L1 1Z M0 0 l3e38 0 l3e38 0'/>",
        "<path d='M0 0L1e400 0L1 1'/>",
        "<path d='M0 0L5 0A1e39 1 0 0 1 5 5'/>",
        "<rect x='3e38' width='3e38' height='1'/>",
        "<circle cx='-3e38' r='3e38'/>",
    };
    for (const char* e : refused) {
        SCOPED_TRACE(e);
        // The refused element sits between two squares. Only those two may remain, both unchanged,
        // so a refusal drops the one element and never the file.
        const std::vector<SvgGeometry> shapes = Read(square + e + square);
        EXPECT_EQ(shapes.size(), 2u);
        for (const SvgGeometry& g : shapes) EXPECT_EQ(Describe(g.contours), "0,0 1,0 1,1");
    }
    // Far-apart but finite points are kept, and fitted without leaving float range.
    const std::vector<SvgGeometry> wide = Read("<path d='M-3e38 -3e38L3e38 3e38L3e38 -3e38'/>");
    ASSERT_EQ(wide.size(), 1u);
    // The union box spans 6e38, which is past float range as a width, yet (3e38, 3e38) must still
    // map to the corner (0.5, 0.5).
    const Vec3 c = SvgNormalisation(wide).Apply(Vec3(3e38f, 3e38f, 0));
    EXPECT_NEAR(c.x, 0.5f, 1e-4);
    EXPECT_NEAR(c.y, 0.5f, 1e-4);
    // Numbers too small for float are 0; lengths and lists end where range ends.
    EXPECT_EQ(PathData("M1e-400 0L1 0L1 1"), "0,0 1,0 1,1");
    // The list stops before the first number out of range, and drops what follows it.
    EXPECT_EQ(ParseSvgNumbers("1 2 1e39 3"), (std::vector<float>{1, 2}));
    EXPECT_FLOAT_EQ(ParseSvgLength("1e39", 4), 4.f);
}

TEST(SvgNormalisation, FitsTheUnionIntoAUnitBoxAroundTheOrigin)
{
    auto shapes = Read(R"(<rect x="100" y="50" width="100" height="50"/>
                          <rect x="0" y="0" width="10" height="10"/>)");
    // The union box 0..200 by 0..100 is centred at (100,50) and scaled by 1/200, so the longer
    // side spans 1: (0,0) goes to (-0.5,-0.25).
    Mat4 m = SvgNormalisation(shapes);
    Vec3 a = m.Apply(Vec3(0, 0, 0)), b = m.Apply(Vec3(200, 100, 0));
    EXPECT_FLOAT_EQ(a.x, -0.5f);
    EXPECT_FLOAT_EQ(a.y, -0.25f);
    EXPECT_FLOAT_EQ(b.x, 0.5f);
    EXPECT_FLOAT_EQ(b.y, 0.25f);

    // Points that all coincide are only centred, never scaled without bound.
    SvgGeometry dot{{{{7, 3, 1}, {7, 3, 1}}}};
    Mat4 d = SvgNormalisation({dot});
    // The box has no size, so only the shift by -(7,3) applies: (8,3) goes to (1,0).
    Vec3 p = d.Apply(Vec3(8, 3, 0));
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.y, 0);
    // No shapes at all give the identity.
    Mat4 none = SvgNormalisation({});
    EXPECT_FALSE(none != Mat4::Identity());
}

}  // namespace

namespace {

class SvgReadTest : public ShapeTest {
protected:
    // Every call writes to the same file name, so each Read sees only the latest text.
    std::string Write(const std::string& text)
    {
        const std::string path = dir.file("art.svg");
        WriteTestFile(path, text);
        return path;
    }

    TempDir dir;
};

// The device box of a shape drawn with identity views, in pixels.
Box DrawnBox(PqShape& s)
{
    // Identity model, view and projection leave the shape's box in its own normalised units.
    const Mat4 m0;
    EXPECT_EQ(s.Update(m0, m0, m0), 0);
    // obox is divided by 64, so its coordinates are counted in 64ths of a pixel.
    return {s.obox.left / 64.f, s.obox.top / 64.f, s.obox.right / 64.f, s.obox.bottom / 64.f};
}

TEST_F(SvgReadTest, ShapesKeepTheirPlacesInsideOneUnitBox)
{
    SvgRead r;
    // The union is 0..200 by 0..100. The rect lands at 0..0.5 by 0..0.25, and the path's outer
    // square 0..40 by 0..20 lands at -0.5..-0.3 by -0.25..-0.15. The inner square stays as a
    // second contour.
    ASSERT_EQ(r.Read(Write(R"(<svg><rect x="100" y="50" width="100" height="50"/>
        <path d="M0 0 L40 0 L40 20 L0 20 Z M10 5 L30 5 L30 15 L10 15 Z"/>
        <path d="M0 0 L50 0 L20 0"/></svg>)")),
              0);
    ASSERT_EQ(r.shapes.size(), 2u);  // the line encloses nothing
    Box a = DrawnBox(*r.shapes[0]), b = DrawnBox(*r.shapes[1]);
    const float tol = 1 / 64.f;
    EXPECT_NEAR(a.x0, 0, tol);
    EXPECT_NEAR(a.y0, 0, tol);
    EXPECT_NEAR(a.x1, 0.5f, tol);
    EXPECT_NEAR(a.y1, 0.25f, tol);
    EXPECT_NEAR(b.x0, -0.5f, tol);
    EXPECT_NEAR(b.y0, -0.25f, tol);
    EXPECT_NEAR(b.x1, -0.3f, tol);
    EXPECT_NEAR(b.y1, -0.15f, tol);
    EXPECT_EQ(r.shapes[1]->outline.NumContours(), 2);
    EXPECT_EQ(r.shapes[0]->type, PQO_SHAPE);
    EXPECT_TRUE(reports.empty());
}

TEST_F(SvgReadTest, EmptyOrMissingFilesGiveNoShapes)
{
    SvgRead r;
    EXPECT_EQ(r.Read(Write("")), 0);
    EXPECT_TRUE(r.shapes.empty());
    // A path whose points all coincide encloses nothing, so it gives no shape and no error.
    EXPECT_EQ(r.Read(Write("<svg><path d='M5 5 L5 5 L5 5 Z'/></svg>")), 0);
    EXPECT_TRUE(r.shapes.empty());
    // Only a file that cannot be opened makes Read return 1.
    EXPECT_EQ(r.Read(dir.file("missing.svg")), 1);
    EXPECT_TRUE(r.shapes.empty());
    EXPECT_TRUE(reports.empty());
}

}  // namespace
