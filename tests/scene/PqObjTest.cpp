/*
 * Tests one scene object at a time, through the fixture's Leaf: how it names itself, how its
 * rectangle and outline merge into a running bound, reflection rectangles, equality, copying,
 * transforms, colour references, clips, its stored record and parameter path splitting. Each test
 * builds its own objects, and the fixture's reports list collects the error messages an object
 * raises. The load tests start from Stored, which writes one object into a memory file and hands
 * back the bytes.
 */
#include "SceneFixture.h"

#include "platform/FileError.h"

#include <cmath>

namespace {

using PqObjTest = SceneTest;

TEST_F(PqObjTest, DisplayNames)
{
    struct Case {
        int type;
        const char* name;
        const char* text;
        const char* shown;
    };
    // The type word comes first, then the name, or the text if the name is empty; other types with
    // no name show "unnamed", and the scene type has no word. Twenty characters is the limit:
    // "Shape abcdefghijklmn" (20) stays whole, while the 21-character name is cut to 17 characters
    // plus "...", again 20.
    const Case cases[] = {
        {PQO_GROUP, "", "", "Group unnamed"},
        {PQO_SHAPE, "Logo", "", "Shape Logo"},
        {PQO_BITMAP, "", "", "Bitmap unnamed"},
        {PQO_TEXT, "", "Hello", "Text Hello"},
        {PQO_TEXT, "Title", "Hello", "Text Title"},
        {PQO_TEXT, "", "", "Text "},
        {PQO_SCENE, "", "", " unnamed"},
        {PQO_SHAPE, "abcdefghijklmn", "", "Shape abcdefghijklmn"},   // 20: whole
        {PQO_SHAPE, "abcdefghijklmno", "", "Shape abcdefghijk..."},  // 21: cut
        {PQO_TEXT, "", "A rather long line", "Text A rather lon..."},
    };
    for (const Case& c : cases) {
        Leaf o(c.type, c.name);
        o.text = c.text;
        EXPECT_EQ(o.GetDisplayName(), c.shown) << c.type << " '" << c.name << "'";
        EXPECT_EQ(o.selected, 0);  // asking a text for its characters leaves it unselected
    }
    // None of the names, not even the long or empty ones, raises an error report.
    EXPECT_TRUE(reports.empty());
}

TEST_F(PqObjTest, MergeRectByCompositionCode)
{
    struct Case {
        int blend;
        Rect object;
        Rect merged;
    };
    const Rect running(0, 0, 100, 100);
    // Against the running 0,0,100,100: overlay and the unknown code 7 take the union; knockout and
    // intersect leave the bound as it was; clip takes the intersection, and a disjoint rectangle
    // gives the empty Rect. Add also unions: -10,20,30,40 gives -10,0,100,100.
    const Case cases[] = {
        {PQB_OVERLAY, {50, 50, 150, 150}, {0, 0, 150, 150}},
        {PQB_KNOCKOUT, {50, 50, 150, 150}, running},
        {PQB_CLIP, {50, 50, 150, 150}, {50, 50, 100, 100}},
        {PQB_CLIP, {200, 200, 300, 300}, {}},  // the intersection becomes empty
        {PQB_INTERSECT, {50, 50, 150, 150}, running},
        {PQB_ADD, {-10, 20, 30, 40}, {-10, 0, 100, 100}},
        {7, {50, 50, 150, 150}, {0, 0, 150, 150}},
    };
    for (const Case& c : cases) {
        Leaf o;
        o.blend = c.blend;
        o.rect = c.object;
        // The outline box is the same rectangle at 64 units per pixel, so the outline merge must
        // give the expected rectangle times 64.
        o.obox = Rect(c.object.left * 64, c.object.top * 64, c.object.right * 64, c.object.bottom * 64);
        Rect r = running;
        o.MergeRect(r);
        EXPECT_EQ(r, c.merged) << c.blend;
        Rect ro(0, 0, 6400, 6400);
        o.MergeOutlineRect(ro);
        EXPECT_EQ(ro, Rect(c.merged.left * 64, c.merged.top * 64, c.merged.right * 64, c.merged.bottom * 64))
            << c.blend;
    }
}

// GetRect(1) takes in the reflection's r2 only when the reflection is on and r2 is not empty;
// GetRect(0) never does, and GetSelRect of a selected object does.
TEST_F(PqObjTest, RectWithReflection)
{
    Leaf o;
    o.rect = Rect(10, 10, 50, 50);
    o.reflect.r2 = Rect(10, 50, 50, 70);
    EXPECT_EQ(o.GetRect(1), o.rect);  // reflection off
    o.reflect.enable = 1;
    EXPECT_EQ(o.GetRect(1), Rect(10, 10, 50, 70));
    EXPECT_EQ(o.GetRect(0), o.rect);
    o.reflect.r2 = Rect(10, 50, 50, 50);  // enabled but empty
    EXPECT_EQ(o.GetRect(1), o.rect);
    o.selected = 1;
    o.reflect.r2 = Rect(10, 50, 50, 70);
    EXPECT_EQ(o.GetSelRect(), Rect(10, 10, 50, 70));
}

// Matrix entries are compared as floats, so 0 and -0 match while one step above 1 does not;
// selection, name and reflection size take part, but opacity and rect do not.
TEST_F(PqObjTest, IsEqualComparesMatrixExactly)
{
    Leaf a, b;
    a.matrix.At(3, 0) = 0.0f;
    b.matrix.At(3, 0) = -0.0f;
    EXPECT_TRUE(a.IsEqual(&b));
    b.matrix.At(0, 0) = std::nextafter(1.0f, 2.0f);
    EXPECT_FALSE(a.IsEqual(&b));
    b.matrix.At(0, 0) = 1.0f;
    b.selected = 1;
    EXPECT_FALSE(a.IsEqual(&b));
    b.selected = 0;
    b.objname = "x";
    EXPECT_FALSE(a.IsEqual(&b));
    b.objname.clear();
    b.reflect.size = 0.1f;
    EXPECT_FALSE(a.IsEqual(&b));
    b.reflect.size = a.reflect.size;
    b.opacity = 0.5f;  // not part of the comparison
    b.rect = Rect(1, 2, 3, 4);
    EXPECT_TRUE(a.IsEqual(&b));
}

// The copy leaves dst's cached at 0 and its opacity at 1, yet it matches src under IsEqual and
// also takes rect and the gloss tint.
TEST_F(PqObjTest, CopyToClearsTheCacheAndLeavesOpacity)
{
    Leaf src(PQO_SHAPE, "src");
    src.blend = PQB_ADD;
    src.selected = 1;
    src.cached = 1;
    src.opacity = 0.3f;
    src.rect = Rect(1, 2, 3, 4);
    src.matrix = Mat4::Translate(5, 6);
    src.glitter.tint = Vec3(9, 8, 100);
    Leaf dst;
    dst.cached = 1;
    src.CopyTo(&dst);
    EXPECT_EQ(dst.cached, 0);
    EXPECT_EQ(dst.opacity, 1.0f);
    EXPECT_TRUE(dst.IsEqual(&src));
    EXPECT_EQ(dst.rect, src.rect);
    EXPECT_EQ(dst.glitter.tint, src.glitter.tint);
}

// The new transform comes after the existing matrix: (1,1) is scaled to (2,2), then moved by 10 to
// (12,2).
TEST_F(PqObjTest, TransformComposesAfterThePlacement)
{
    Leaf o;
    o.matrix = Mat4::Scale(2, 2);
    o.TransformSelected(Mat4::Identity(), Mat4::Translate(10, 0));
    EXPECT_EQ(o.matrix.At(3, 0), 0.0f);  // not selected
    o.Transform(Mat4::Translate(10, 0));
    const Vec3 p = o.matrix.Apply(Vec3(1, 1));
    EXPECT_FLOAT_EQ(p.x, 12.0f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);
}

// Asking with 1 yields nothing; asking with 0 yields one Vec3, the gloss tint, whose z of 60 reads
// back as opacity 25.
TEST_F(PqObjTest, ColourReferenceIsTheGlossTriple)
{
    Leaf o;
    std::vector<Vec3*> refs;
    o.GetColorRefs(refs, 1);
    EXPECT_TRUE(refs.empty());
    o.GetColorRefs(refs, 0);
    ASSERT_EQ(refs.size(), 1u);
    refs[0]->z = 60;  // a lightness shift changes the gloss opacity
    intptr_t v = 0;
    o.glitter.GetParam("opacity", &v);
    EXPECT_EQ(v, 25);
}

// A null clip fails the check quoted below, is not added, and ResetClips then has none to clear.
TEST_F(PqObjTest, NullClipIsReportedAndNotKept)
{
    Leaf o;
    o.AddClip(nullptr);
    EXPECT_TRUE(o.clips.empty());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Error in line: clp!=NULL"), std::string::npos);
    EXPECT_EQ(o.ResetClips(), 0);
}

// Writes the object's record into an in-memory file in store mode and returns the bytes written.
std::vector<uint8_t> Stored(PqObj& o)
{
    MemFile f;
    Archive ar(f, Archive::Store);
    o.Store(ar);
    return f.Detach();
}

// Load returns 1 for a record it accepts, and the reload must use every byte: nothing is left in
// the file.
TEST_F(PqObjTest, BaseRecordRoundTrips)
{
    Leaf a(PQO_SHAPE, "named");
    a.blend = PQB_CLIP;
    a.matrix = Mat4::Translate(3, -4) * Mat4::Scale(20, 10);
    a.reflect.enable = 1;
    a.reflect.pos = 0.1f;
    a.glitter.grada = 90;
    a.text = "leaf";
    MemFile f(Stored(a));
    Archive in(f, Archive::Load);
    Leaf b;
    ASSERT_EQ(b.Load(in), 1);
    EXPECT_TRUE(b.IsEqual(&a));
    EXPECT_EQ(f.Remaining(), 0u);
}

TEST_F(PqObjTest, NewerVersionsAreRefused)
{
    Leaf a;
    std::vector<uint8_t> bytes = Stored(a);
    // The version leads the record: 2 and a damaged negative value are both refused.
    for (uint8_t lead : {uint8_t(2), uint8_t(0xff)}) {
        std::vector<uint8_t> b = bytes;
        b[0] = lead;
        // With all four leading bytes at 0xff the version reads as a negative number.
        if (lead == 0xff) b[1] = b[2] = b[3] = 0xff;
        MemFile f(b);
        Archive in(f, Archive::Load);
        Leaf o;
        EXPECT_EQ(o.Load(in), 0) << int(lead);
    }
    // A reflection of version 2 inside the record fails the object's load.
    const size_t reflectAt = 4 + 1 + 4 + 64;
    // Byte 73 is where this test takes the reflection's own version to sit within the record.
    bytes[reflectAt] = 2;
    MemFile f(bytes);
    Archive in(f, Archive::Load);
    Leaf o;
    EXPECT_EQ(o.Load(in), 0);
}

// Every prefix shorter than the whole record, down to no bytes at all, must throw ArchiveError
// rather than return a result.
TEST_F(PqObjTest, TruncatedRecordThrows)
{
    Leaf a(PQO_SHAPE, "n");
    const std::vector<uint8_t> bytes = Stored(a);
    for (size_t n = 0; n < bytes.size(); n++) {
        MemFile f(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(n)));
        Archive in(f, Archive::Load);
        Leaf o;
        EXPECT_THROW(o.Load(in), ArchiveError) << n;
    }
}

// Paths split at dots; an empty last part is kept, a second dot stays at the front of the next
// part, a leading dot is not split off, and once ten parts are made the rest stays whole in the
// last one.
TEST(SplitPathTest, Parts)
{
    struct Case {
        const char* path;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"styles.general.opacity", {"styles", "general", "opacity"}},
        {"styles.", {"styles", ""}},
        {"", {""}},
        {"text", {"text"}},
        {"a.b..c", {"a", "b", ".c"}},
        {".a", {".a"}},
        {"p0.p1.p2.p3.p4.p5.p6.p7.p8.p9.p10.p11",
         {"p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9.p10.p11"}},
    };
    for (const Case& c : cases) {
        std::string parts[PqObj::kMaxPathParts];
        const int n = PqObj::SplitPath(c.path, parts);
        EXPECT_EQ(std::vector<std::string>(parts, parts + n), c.parts) << c.path;
    }
}

} // namespace
