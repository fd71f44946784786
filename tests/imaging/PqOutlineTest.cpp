/*
 * Exercises PqOutline, which wraps a FreeType outline held in ft, using contours built by the
 * shared Outline() fixture from whole-pixel squares and raw 26.6 points. Results are checked by
 * reading ft.points, the tags and the contour ends directly, or by round trips through the archive
 * record (Store/Load), the JSON path form (Parse/LoadJson) and a recording PathSink. The refusal
 * tests for the record and JSON readers expect the target outline to stay empty rather than half
 * filled, while a refused Merge must leave the receiving outline unchanged.
 */
#include "PqOutlineTestShapes.h"

#include "imaging/PathSink.h"
#include "imaging/Mat4.h"
#include "platform/Archive.h"

#include <json/reader.h>
#include <json/value.h>

#include <cstring>

using namespace shapes;

namespace {

// Fixture whose SetUp initialises the shared FreeType library before each test, which every
// outline built here needs.
class PqOutlineCore : public OutlineTest {};

// Snapshot of the points so that a state can be compared after an in-place change; with
// NumPoints() zero the range is empty.
std::vector<FT_Vector> Points(const PqOutline& o)
{
    return std::vector<FT_Vector>(o.ft.points, o.ft.points + o.NumPoints());
}

// Compares x and y pair by pair; vectors of different lengths are never equal.
bool SameVectors(const std::vector<FT_Vector>& a, const std::vector<FT_Vector>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}

} // namespace

// Each row gives two outlines and the int IsEqual must return; the rows cover empty against empty,
// empty against filled both ways, one changed tag, one changed point and differing counts.
TEST_F(PqOutlineCore, EqualityComparesCountsPointsTagsAndContours)
{
    PqOutline empty1, empty2;
    PqOutline a = Outline({Square(0, 0, 10, 10)});
    PqOutline b = Outline({Square(0, 0, 10, 10)});
    PqOutline tag = Outline({Square(0, 0, 10, 10)});
    // Only the tag array now differs from a, so a result of 0 shows that tags take part in the
    // comparison.
    tag.ft.tags[2] = 0;
    // The bottom edge moves from 10 to 11 pixels: the counts match, but two points differ by 64
    // units.
    PqOutline moved = Outline({Square(0, 0, 10, 11)});
    PqOutline two = Outline({Square(0, 0, 10, 10), Square(20, 0, 30, 10)});

    // References keep the outlines from being copied into the table.
    struct Case { const PqOutline& x; const PqOutline& y; int equal; const char* what; };
    const Case cases[] = {
        {empty1, empty2, 1, "two empty outlines"},
        {empty1, a, 0, "empty and non-empty"},
        {a, empty1, 0, "non-empty and empty"},
        {a, b, 1, "same square"},
        {a, tag, 0, "one tag byte differs"},
        {a, moved, 0, "one point differs"},
        {a, two, 0, "different counts"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.x.IsEqual(c.y), c.equal) << c.what;
}

// CopyTo must allocate its own arrays: the copy compares equal, yet writing to its first point
// leaves a unchanged, and copying an empty outline over c must leave both counts at zero.
TEST_F(PqOutlineCore, CopyIsDeepAndEmptyCopiesAsEmpty)
{
    PqOutline a = Outline({Square(0, 0, 10, 10)});
    PqOutline c;
    a.CopyTo(&c);
    EXPECT_EQ(c.IsEqual(a), 1);
    // Different pointers show that the point array was duplicated, not shared.
    EXPECT_NE(c.ft.points, a.ft.points);
    c.ft.points[0].x = 999;
    EXPECT_EQ(a.ft.points[0].x, 0);

    PqOutline empty;
    empty.CopyTo(&c);  // frees what c held
    EXPECT_TRUE(c.IsEmpty());
    EXPECT_EQ(c.NumPoints(), 0);
    EXPECT_EQ(c.NumContours(), 0);
}

// Square winds TrueType-style and Hole the other way; FixOrientation must leave the first point
// for point as it was, turn the second over, and accept an empty outline.
TEST_F(PqOutlineCore, FixOrientationReversesOnlyPostScriptOrder)
{
    PqOutline tt = Outline({Square(0, 0, 10, 10)});
    PqOutline ps = Outline({Hole(0, 0, 10, 10)});
    EXPECT_EQ(tt.GetOrientation(), FT_ORIENTATION_TRUETYPE);
    EXPECT_EQ(ps.GetOrientation(), FT_ORIENTATION_POSTSCRIPT);

    const auto before = Points(tt);
    tt.FixOrientation();
    EXPECT_TRUE(SameVectors(Points(tt), before));
    ps.FixOrientation();
    EXPECT_EQ(ps.GetOrientation(), FT_ORIENTATION_TRUETYPE);

    PqOutline empty;
    empty.FixOrientation();
    EXPECT_TRUE(empty.IsEmpty());
}

// Merge appends the source's points and raises its contour ends by the points already held: the
// triangle's end 2 becomes 2 + 4 = 6, and its second point (64, 0) lands at index 5.
TEST_F(PqOutlineCore, MergeAppendsContoursWithRaisedEnds)
{
    PqOutline o;
    PqOutline a = Outline({Square(0, 0, 10, 10)});
    PqOutline b = Outline({{{0, 0}, {64, 0}, {64, 64}}});
    ASSERT_EQ(o.Merge(a), 0);  // into an empty outline
    ASSERT_EQ(o.Merge(b), 0);
    ASSERT_EQ(o.NumPoints(), 7);
    ASSERT_EQ(o.NumContours(), 2);
    EXPECT_EQ(o.ContourEnd(0), 3);
    EXPECT_EQ(o.ContourEnd(1), 6);
    EXPECT_EQ(o.ft.points[5].x, 64);
    EXPECT_EQ(o.ft.points[5].y, 0);
    // FT_Outline_Check returning 0 confirms that the merged arrays are consistent for FreeType.
    EXPECT_EQ(FT_Outline_Check(&o.ft), 0);

    // Merging an outline into itself doubles it.
    ASSERT_EQ(a.Merge(a), 0);
    // Four points become eight, and the appended copy's end 3 is raised by 4 to 7.
    EXPECT_EQ(a.NumPoints(), 8);
    EXPECT_EQ(a.ContourEnd(1), 7);
}

// Two 20000-point contours would total 40000 points, which Merge refuses with -1; a must equal the
// copy taken beforehand, and b must keep its points.
TEST_F(PqOutlineCore, MergeRefusesMoreThanTheCountLimit)
{
    std::vector<FT_Vector> big(20000);
    // x runs from 0 to 19999 so that no two points coincide; y cycles through 0 to 6.
    for (size_t i = 0; i < big.size(); i++) big[i] = FT_Vector{FT_Pos(i), FT_Pos(i % 7)};
    PqOutline a = Outline({big});
    PqOutline b = Outline({big});
    PqOutline before;
    a.CopyTo(&before);
    EXPECT_EQ(a.Merge(b), -1);
    EXPECT_EQ(a.IsEqual(before), 1);
    EXPECT_EQ(b.NumPoints(), 20000);
}

// An empty source is refused as a traced failure: the recorder must catch the report naming the
// check on positive counts in the second outline, and a keeps its four points.
TEST_F(PqOutlineCore, MergingAnEmptyOutlineInIsReportedAndChangesNothing)
{
    VeriRecorder veri;
    PqOutline a = Outline({Square(0, 0, 10, 10)});
    PqOutline empty;
    EXPECT_EQ(a.Merge(empty), -1);
    EXPECT_TRUE(veri.Saw("(p1>=0)&&(c1>=0)&&(p2>0)&&(c2>0)"));
    EXPECT_EQ(a.NumPoints(), 4);
}

// GetContour copies contour i into a fresh outline with its end rebased to zero, so each extract
// equals the single-contour outline built directly; index 2 is past the last contour, returns -1
// and leaves the target empty.
TEST_F(PqOutlineCore, GetContourExtractsOneContour)
{
    PqOutline o = Outline({Square(0, 0, 10, 10), {{0, 0}, {64, 0}, {64, 64}}});
    PqOutline c0, c1, none;
    ASSERT_EQ(o.GetContour(0, &c0), 0);
    ASSERT_EQ(o.GetContour(1, &c1), 0);
    EXPECT_EQ(c0.IsEqual(Outline({Square(0, 0, 10, 10)})), 1);
    EXPECT_EQ(c1.IsEqual(Outline({{{0, 0}, {64, 0}, {64, 64}}})), 1);
    EXPECT_EQ(o.GetContour(2, &none), -1);
    EXPECT_TRUE(none.IsEmpty());
}

// Ft26ToInt turns 26.6 units into pixels, rounding halves away from zero: 32 is half a pixel and
// gives 1, 95 (about 1.48 px) gives 1, 96 (1.5 px) gives 2, and the negative values mirror the
// positive ones.
TEST_F(PqOutlineCore, Ft26ToIntRoundsHalvesAwayFromZero)
{
    const struct { FT_Pos v; int px; } cases[] = {
        {0, 0}, {31, 0}, {32, 1}, {96, 2}, {95, 1}, {-31, 0}, {-32, -1}, {-96, -2}, {640, 10},
    };
    for (const auto& c : cases) EXPECT_EQ(Ft26ToInt(c.v), c.px) << c.v;
}

// GetBounds rounds the control box to pixels and widens each side by margin plus one. The first
// box spans 0..10 by 0..5 px, so margin 0 gives (-1,-1,11,6) and margin 3 gives (-4,-4,14,9); the
// third spans -1.5..1.5 px, which becomes -2..2 and then -3..3.
TEST_F(PqOutlineCore, BoundsRoundTheBoxAndGrowByMarginPlusOne)
{
    const struct { std::vector<FT_Vector> pts; int margin; Rect want; } cases[] = {
        {{{0, 0}, {0, 320}, {640, 320}, {640, 0}}, 0, Rect(-1, -1, 11, 6)},
        {{{0, 0}, {0, 320}, {640, 320}, {640, 0}}, 3, Rect(-4, -4, 14, 9)},
        {{{-96, -96}, {-96, 96}, {96, 96}, {96, -96}}, 0, Rect(-3, -3, 3, 3)},
    };
    for (const auto& c : cases) {
        PqOutline o = Outline({c.pts});
        Rect r;
        o.GetBounds(r, c.margin);
        EXPECT_EQ(r, c.want);
    }
    // An empty outline's control box must be all zeros; OR-ing the four fields checks them in a
    // single comparison.
    PqOutline empty;
    const FT_BBox b = empty.CBox();
    EXPECT_EQ(b.xMin | b.yMin | b.xMax | b.yMax, 0);
}

// HasArea needs a non-zero extent on both axes: flat's three points all share y = 64, while thin
// is only one unit (1/64 px) wide and still counts, as does the one-pixel square.
TEST_F(PqOutlineCore, HasAreaNeedsWidthAndHeight)
{
    PqOutline flat = Outline({{{0, 64}, {640, 64}, {320, 64}}});
    PqOutline thin = Outline({{{0, 0}, {0, 640}, {1, 320}}});
    PqOutline square = Outline({Square(0, 0, 1, 1)});
    PqOutline empty;
    EXPECT_FALSE(flat.HasArea());
    EXPECT_TRUE(thin.HasArea());
    EXPECT_TRUE(square.HasArea());
    EXPECT_FALSE(empty.HasArea());
}

TEST_F(PqOutlineCore, SlantShiftsXByTruncatedYTimesK)
{
    PqOutline o = Outline({{{64, 128}, {10, -3}, {0, 0}}});
    o.Slant(0.5f);
    EXPECT_EQ(o.ft.points[0].x, 128);
    EXPECT_EQ(o.ft.points[0].y, 128);
    EXPECT_EQ(o.ft.points[1].x, 9);  // -1.5 truncates to -1
    EXPECT_EQ(o.ft.points[2].x, 0);
}

// ---- Archive record ----

namespace {

// Writes o through a store-mode Archive into a memory file and returns the raw bytes written.
std::string Store(PqOutline& o)
{
    MemFile f;
    Archive ar(f, Archive::Store);
    o.Write(ar);
    return std::string(reinterpret_cast<const char*>(f.Data()), f.GetLength());
}

// Little-endian encoders for building expected records; only the low 16 or 32 bits are kept, so a
// negative value becomes its two's-complement bytes.
std::string LE16(int v) { return {char(v & 255), char((v >> 8) & 255)}; }
std::string LE32(int64_t v)
{
    return {char(v & 255), char((v >> 8) & 255), char((v >> 16) & 255), char((v >> 24) & 255)};
}

// Reads bytes into o; returns Read's result.
int Load(const std::string& bytes, PqOutline& o)
{
    MemFile f;
    f.Write(bytes.data(), bytes.size());
    // Rewinds so that the load-mode Archive starts reading at the first byte written.
    f.SeekToBegin();
    Archive ar(f, Archive::Load);
    return o.Read(ar);
}

// A record built field by field: one contour of n points with the given tags and ends.
std::string Record(uint32_t version, int np, int nc, const std::vector<FT_Vector>& pts,
                   const std::string& tags, const std::vector<int>& ends)
{
    // Lays the record out as the tests expect it: a 32-bit version, 16-bit point and contour
    // counts, each point as two 32-bit coordinates, one tag byte per point, then one 16-bit end
    // per contour, all little-endian.
    std::string s = LE32(version) + LE16(np) + LE16(nc);
    for (const FT_Vector& p : pts) s += LE32(p.x) + LE32(p.y);
    s += tags;
    for (int e : ends) s += LE16(e);
    return s;
}

} // namespace

// The stored bytes must match exactly: -128 and 70000 take full 32-bit fields, the cleared middle
// tag is written as 0, and the single end is 2. Load must return 1 and rebuild an equal outline;
// an empty outline writes only the eight header bytes and reads back empty.
TEST_F(PqOutlineCore, ArchiveRecordHasExactBytesAndRoundTrips)
{
    PqOutline o = Outline({{{64, -128}, {-1, 70000}, {5, 6}}});
    o.ft.tags[1] = 0;  // a conic control keeps its tag
    const std::string want = Record(1, 3, 1, {{64, -128}, {-1, 70000}, {5, 6}}, std::string("\x01\x00\x01", 3), {2});
    EXPECT_EQ(Store(o), want);

    PqOutline back;
    ASSERT_EQ(Load(want, back), 1);
    EXPECT_EQ(back.IsEqual(o), 1);

    PqOutline empty;
    EXPECT_EQ(Store(empty), LE32(1) + LE16(0) + LE16(0));
    PqOutline emptyBack;
    ASSERT_EQ(Load(LE32(1) + LE16(0) + LE16(0), emptyBack), 1);
    EXPECT_TRUE(emptyBack.IsEmpty());
}

// Each record must make Read return 0 and leave the outline empty. The rows cover versions above 1
// (including 0xFFFFFFFF), counts that disagree with each other, ends that are out of range, not
// rising or negative, and tag sequences that FreeType would follow in one winding but not once it
// is turned over.
TEST_F(PqOutlineCore, DamagedOrNewerRecordsAreRefused)
{
    const std::vector<FT_Vector> three = {{0, 0}, {64, 0}, {64, 64}};
    const std::vector<FT_Vector> six = {{0, 0}, {64, 0}, {128, 0}, {128, 64}, {64, 128}, {0, 64}};
    const std::string on3("\x01\x01\x01", 3);
    const struct { std::string bytes; const char* what; } cases[] = {
        {Record(2, 3, 1, three, on3, {2}), "newer version"},
        {Record(0xFFFFFFFFu, 3, 1, three, on3, {2}), "version negative when signed"},
        {Record(1, -3, 1, {}, "", {}), "negative point count"},
        {Record(1, 0, 2, {}, "", {}), "contours without points"},
        {Record(1, 3, 0, three, on3, {}), "points without contours"},
        {Record(1, 3, 1, three, on3, {3}), "end beyond the points"},
        {Record(1, 3, 1, three, on3, {1}), "last end short of the points"},
        {Record(1, 3, 2, three, on3, {2, 1}), "ends not ascending"},
        {Record(1, 3, 2, three, on3, {1, 1}), "empty contour"},
        {Record(1, 3, 1, three, on3, {-1}), "negative end"},
        {Record(1, 3, 1, three, std::string("\x02\x01\x01", 3), {2}), "starts on a cubic control"},
        {Record(1, 3, 1, three, std::string("\x01\x02\x01", 3), {2}), "lone cubic control"},
        // FreeType has no tag 3: it reads it as a point on the curve at a contour's start and as
        // a cubic control elsewhere, so the outline breaks once its winding is turned over.
        {Record(1, 3, 1, three, std::string("\x73\x01\x01", 3), {2}), "tag 3 at the start"},
        {Record(1, 3, 1, three, std::string("\x01\x03\x02", 3), {2}), "tag 3 as a control"},
        // What FreeType follows one way round but not the other: a cubic pair ended by a conic
        // control, or begun after one.
        {Record(1, 6, 1, six, std::string("\x01\x00\x01\x02\x02\x00", 6), {5}), "cubic pair ended by a conic"},
        {Record(1, 6, 1, six, std::string("\x01\x00\x02\x02\x01\x01", 6), {5}), "cubic pair after a conic"},
    };
    for (const auto& c : cases) {
        PqOutline o;
        EXPECT_EQ(Load(c.bytes, o), 0) << c.what;
        EXPECT_TRUE(o.IsEmpty()) << c.what;
    }
}

// Cuts at 2, 6, 20 and one byte short of the end fall inside the version, before the contour
// count, inside the points and inside the last end; each must throw ArchiveError with the outline
// still empty.
TEST_F(PqOutlineCore, TruncatedRecordThrowsWithoutFillingTheOutline)
{
    const std::string full = Record(1, 3, 1, {{0, 0}, {64, 0}, {64, 64}}, std::string("\x01\x01\x01", 3), {2});
    for (size_t cut : {size_t(2), size_t(6), size_t(20), full.size() - 1}) {
        PqOutline o;
        EXPECT_THROW(Load(full.substr(0, cut), o), ArchiveError) << cut;
        EXPECT_TRUE(o.IsEmpty()) << cut;
    }
    // A huge claimed count with nothing behind it allocates nothing.
    PqOutline o;
    // The header claims 32767 points and 32767 contours with nothing after it, and must throw
    // without filling the outline.
    EXPECT_THROW(Load(LE32(1) + LE16(32767) + LE16(32767), o), ArchiveError);
    EXPECT_TRUE(o.IsEmpty());
}

// ---- JSON path form ----

namespace {

// Parses with jsoncpp and fails the current test with the reader's message on a syntax error; the
// value is returned either way.
Json::Value Parse(const std::string& text)
{
    Json::Value v;
    Json::CharReaderBuilder b;
    std::string err;
    std::unique_ptr<Json::CharReader> r(b.newCharReader());
    EXPECT_TRUE(r->parse(text.data(), text.data() + text.size(), &v, &err)) << err;
    return v;
}

} // namespace

// Each command is a code followed by pixel coordinates: 0 starts a contour, 1 adds a line point, 2
// adds a conic control and its end point, 3 adds two cubic controls and an end point. The first
// path gives contours ending at 2 and 5, the conic control at index 4 gets tag 0, and 10 px is
// stored as 640 units.
TEST_F(PqOutlineCore, JsonPathBuildsPointsTagsAndContours)
{
    PqOutline o;
    ASSERT_EQ(o.LoadJson(Parse("[[0,0,0],[1,10,0],[1,10,10],[0,20,20],[2,30,20,30,30]]")), 1);
    ASSERT_EQ(o.NumPoints(), 6);
    ASSERT_EQ(o.NumContours(), 2);
    const int tags[6] = {1, 1, 1, 1, 0, 1};
    for (int i = 0; i < 6; i++) EXPECT_EQ(o.Tag(i), tags[i]) << i;
    EXPECT_EQ(o.ContourEnd(0), 2);
    EXPECT_EQ(o.ContourEnd(1), 5);
    EXPECT_EQ(o.ft.points[1].x, 640);
    EXPECT_EQ(o.ft.points[1].y, 0);

    // Fractional pixels scale too: 0.5 becomes 32 units, the two cubic controls get tag 2, and the
    // end point (5, 6) gets tag 1 with y = 384.
    PqOutline cubic;
    ASSERT_EQ(cubic.LoadJson(Parse("[[0,0.5,-0.5],[3,1,2,3,4,5,6]]")), 1);
    ASSERT_EQ(cubic.NumPoints(), 4);
    EXPECT_EQ(cubic.ft.points[0].x, 32);
    EXPECT_EQ(cubic.ft.points[0].y, -32);
    EXPECT_EQ(cubic.Tag(1), 2);
    EXPECT_EQ(cubic.Tag(2), 2);
    EXPECT_EQ(cubic.Tag(3), 1);
    EXPECT_EQ(cubic.ft.points[3].y, 384);
}

// Every malformed input must make LoadJson return 0 with the outline left empty.
TEST_F(PqOutlineCore, JsonPathRefusesWhatItCannotBuild)
{
    std::string many = "[[0,0,0]";
    // One move plus 32767 line points makes 32768 points, one more than the limit in the case's
    // description.
    for (int i = 0; i < 32767; i++) many += ",[1,1,1]";
    many += "]";
    const struct { std::string text; const char* what; } cases[] = {
        {"[]", "empty array"},
        {"{}", "not an array"},
        {"[[1,0,0],[0,1,1]]", "does not begin with a move"},
        {"[[0,0,0],[4,1,1]]", "unknown code"},
        {"[[0,0,0],[1.5,1,1]]", "fractional code"},
        {"[[0,0,0],[-1,1,1]]", "negative code"},
        {"[[0,0,0],[1,\"a\",1]]", "non-numeric coordinate"},
        {"[[0,0,0],[1,null,1]]", "null coordinate"},
        {"[[0,0,0],[2,1,1,2]]", "too few coordinates"},
        {"[[0,0,0],5]", "command not an array"},
        {"[[0,0,0],[]]", "empty command"},
        {"[[\"0\",0,0]]", "code given as text"},
        {"[[0,1e300,0]]", "coordinate out of range"},
        {many, "more than 32767 points"},
    };
    for (const auto& c : cases) {
        PqOutline o;
        EXPECT_EQ(o.LoadJson(Parse(c.text)), 0) << c.what;
        EXPECT_TRUE(o.IsEmpty()) << c.what;
    }
    // Roots that are not arrays, here a number and a string, are refused as well.
    PqOutline scalar;
    EXPECT_EQ(scalar.LoadJson(Json::Value(3)), 0);
    EXPECT_EQ(scalar.LoadJson(Json::Value("text")), 0);
}

// ---- Export ----

namespace {

// Sink that logs each call as an op letter followed by its arguments in std::to_string's
// six-decimal form, so that a whole export compares as one string.
class Recorder : public PathSink {
public:
    int bpath() override { log += "B;"; return 0; }
    int moveto(float x, float y) override { return Add("M", {x, y}); }
    int lineto(float x, float y) override { return Add("L", {x, y}); }
    int conicto(float cx, float cy, float x, float y) override { return Add("Q", {cx, cy, x, y}); }
    int cubicto(float a, float b, float c, float d, float x, float y) override
    {
        return Add("C", {a, b, c, d, x, y});
    }
    int epath() override { log += "E;"; return 0; }
    std::string log;

private:
    int Add(const char* op, std::initializer_list<float> v)
    {
        log += op;
        for (float f : v) log += " " + std::to_string(f);
        log += ";";
        return 0;
    }
};

} // namespace

// Export wraps the output in B and E, sends coordinates in pixels, passes a conic on as Q rather
// than as a cubic, and closes each contour with a line back to its start point; with a null sink
// it must still return 0.
TEST_F(PqOutlineCore, ExportSendsPixelsAndKeepsConicsConic)
{
    PqOutline o;
    ASSERT_EQ(o.LoadJson(Parse("[[0,0,0],[1,10,0],[2,10,10,5,10.5],[0,1,1],[3,2,1,3,2,1,3]]")), 1);
    Recorder rec;
    EXPECT_EQ(o.Export(&rec), 0);
    EXPECT_EQ(rec.log,
              "B;"
              "M 0.000000 0.000000;L 10.000000 0.000000;Q 10.000000 10.000000 5.000000 10.500000;"
              "L 0.000000 0.000000;"
              "M 1.000000 1.000000;C 2.000000 1.000000 3.000000 2.000000 1.000000 3.000000;"
              "L 1.000000 1.000000;"
              "E;");
    EXPECT_EQ(o.Export(nullptr), 0);
}

// ---- Matrices ----

TEST_F(PqOutlineCore, UnitMatrixCentresTheBoxAndTurnsYUp)
{
    // 200 by 100 pixels with its top-left corner at (50, 30).
    PqOutline o = Outline({Square(50, 30, 250, 130)});
    Mat4 m = Mat4::Zero();
    float hw = 0, hh = 0;
    // The box centre (150, 80) maps to the origin and both axes are divided by the longer side,
    // 200: the half sizes are 100/200 = 0.5 and 50/200 = 0.25, and y is negated, so the top edge y
    // = 30 lands at +0.25.
    EXPECT_EQ(o.GetUnitMatrix(m, &hw, &hh), 0);
    EXPECT_FLOAT_EQ(hw, 0.5f);
    EXPECT_FLOAT_EQ(hh, 0.25f);
    const struct { float x, y, ux, uy; } probes[] = {
        {150, 80, 0, 0}, {150, 30, 0, 0.25f}, {150, 130, 0, -0.25f}, {50, 80, -0.5f, 0}, {250, 30, 0.5f, 0.25f},
    };
    for (const auto& p : probes) {
        const Vec3 u = m.Apply(Vec3(p.x, p.y, 0));
        EXPECT_NEAR(u.x, p.ux, 1e-6) << p.x << "," << p.y;
        EXPECT_NEAR(u.y, p.uy, 1e-6) << p.x << "," << p.y;
    }
    // Passing null for both half sizes must be accepted; the matrix is not checked here.
    o.GetUnitMatrix(m, nullptr, nullptr);  // the half sizes are optional
}

// A box of zero height gives the identity, returns 1, sets the static flatbox flag and leaves the
// half sizes alone; the next call, on a normal box, must clear the flag again.
TEST_F(PqOutlineCore, UnitMatrixOfAFlatBoxIsTheIdentityAndRaisesTheFlag)
{
    PqOutline flat = Outline({{{0, 64}, {640, 64}, {320, 64}}});
    PqOutline normal = Outline({Square(0, 0, 10, 10)});
    Mat4 m = Mat4::Zero();
    float hw = 7, hh = 8;
    EXPECT_EQ(flat.GetUnitMatrix(m, &hw, &hh), 1);
    EXPECT_FALSE(m != Mat4::Identity());
    EXPECT_EQ(PqOutline::flatbox, 1);
    EXPECT_EQ(hw, 7);
    EXPECT_EQ(hh, 8);
    EXPECT_EQ(normal.GetUnitMatrix(m, &hw, &hh), 0);
    EXPECT_EQ(PqOutline::flatbox, 0);
}

TEST_F(PqOutlineCore, TransformAppliesTheTwoDimensionalPartInFixedPoint)
{
    PqOutline o = Outline({Square(1, 2, 3, 4)});
    // Scale x by 2 and y by 0.5, then move by (1.01, -0.5) pixels: 64.64 units truncate to 64.
    o.Transform(Mat4::Translate(1.01f, -0.5f) * Mat4::Scale(2.0f, 0.5f));
    const FT_BBox b = o.CBox();
    EXPECT_EQ(b.xMin, 2 * 64 + 64);
    EXPECT_EQ(b.xMax, 6 * 64 + 64);
    EXPECT_EQ(b.yMin, 64 - 32);
    EXPECT_EQ(b.yMax, 128 - 32);

    PqOutline sheared = Outline({{{0, 0}, {0, 640}, {640, 640}, {640, 0}}});
    // Point (0, 640) gets x = 0 + 0.5*640 = 320, and y stays at 640.
    sheared.Transform(Mat4::Skew(0.5f, 0.0f));  // x grows by half of y
    EXPECT_EQ(sheared.ft.points[1].x, 320);
    EXPECT_EQ(sheared.ft.points[1].y, 640);
}

// Scaling x by -1 reverses the winding, yet GetOrientation must still report TrueType afterwards;
// the 2..8 px span mirrors to -8..-2 and moves by 20 px to 12..18.
TEST_F(PqOutlineCore, MirroringTransformKeepsTheStoredOrientation)
{
    PqOutline o = Outline({Square(2, 4, 8, 16)});
    o.Transform(Mat4::Translate(20, 0) * Mat4::Scale(-1, 1));
    EXPECT_EQ(o.GetOrientation(), FT_ORIENTATION_TRUETYPE);
    Rect r;
    // Margin -1 cancels the extra pixel that GetBounds adds, so the exact box is compared.
    o.GetBounds(r, -1);
    EXPECT_EQ(r, Rect(12, 4, 18, 16));

    // Mirrored, it still grows outwards and inverts to the frame around it.
    PqOutline grown;
    o.CopyTo(&grown);
    // Offset(64) must grow the shape outward by one pixel on every side, despite the mirroring.
    grown.Offset(64);
    grown.GetBounds(r, -1);
    EXPECT_EQ(r, Rect(11, 3, 19, 17));
    // Inverting within the 20 by 20 frame must turn the square into a hole: pixel (15, 10), inside
    // the old square, renders 0, and (5, 10), outside it, renders 255.
    ASSERT_EQ(o.Invert(Rect(0, 0, 20, 20)), 0);
    PqAlpha m;
    RenderInto(o, m, 20, 20);
    EXPECT_EQ(m.Row(10)[15], 0);
    EXPECT_EQ(m.Row(10)[5], 255);
}
