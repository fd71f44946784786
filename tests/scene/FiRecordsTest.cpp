/*
 * Tests for the FiReflect and FiGlitter effect records: how SetParam and GetParam convert
 * string-keyed form values to stored units and back, which fields IsEqual compares, and how Store
 * and Load move a record through an Archive over a MemFile. Most tests write a record through one
 * path and read it back through another, so each conversion must round trip. Load returns 1 on
 * success and 0 for a version it refuses, and it throws ArchiveError on a truncated record.
 */
#include "platform/Archive.h"
#include "platform/FileError.h"
#include "scene/effects/FiGlitter.h"
#include "scene/effects/FiReflect.h"

#include <gtest/gtest.h>


namespace {

TEST(FiReflectTest, KeysConvertToFormUnits)
{
    // A pointer to member lets one loop check any float field; the keys vary in case because
    // matching ignores case. "pos" maps 100 to 0.25, so it scales by 400, while the others scale
    // by 100.
    struct Case {
        const char* key;
        float FiReflect::*field;
        intptr_t written;
        float stored;
    };
    const Case cases[] = {
        {"pos", &FiReflect::pos, 100, 0.25f},
        {"pos", &FiReflect::pos, -100, -0.25f},
        {"OPACITY", &FiReflect::opacity, 30, 0.3f},
        {"Size", &FiReflect::size, 75, 0.75f},
        {"size", &FiReflect::size, 0, 0.0f},
    };
    for (const Case& c : cases) {
        FiReflect r;
        r.SetParam(c.key, c.written);
        EXPECT_FLOAT_EQ(r.*c.field, c.stored) << c.key << " " << c.written;
        // Presetting v to -999 makes a GetParam that writes nothing fail the comparison.
        intptr_t v = -999;
        r.GetParam(c.key, &v);
        EXPECT_EQ(v, c.written) << c.key;
    }
}

TEST(FiReflectTest, GetterAnswersEnableAndLeavesUnknownKeys)
{
    FiReflect r;
    intptr_t v = 7;
    EXPECT_EQ(r.GetParam("size", &v), 0);
    EXPECT_EQ(v, 50);
    r.enable = 1;
    v = 7;
    // The return value reports enable, not whether the key was known: 0 above with enable off, 1
    // here for an unknown key, which leaves v untouched.
    EXPECT_EQ(r.GetParam("depth", &v), 1);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(r.GetParam("enable", &v), 1);
    EXPECT_EQ(v, 1);
    FiReflect before = r;
    r.SetParam("depth", 3);
    EXPECT_TRUE(r.IsEqual(before));
}

TEST(FiReflectTest, ComparesSettingsWhetherOnOrOff)
{
    FiReflect a, b;
    b.size = 0.6f;
    EXPECT_FALSE(a.IsEqual(b));  // both off, still unequal
    b.size = a.size;
    b.r2 = Rect(0, 0, 5, 5);  // placement is not compared
    EXPECT_TRUE(a.IsEqual(b));
}

TEST(FiGlitterTest, KeysConvertToFormUnits)
{
    FiGlitter g;
    intptr_t v = 0;
    g.GetParam("opacity", &v);
    // Opacity lives in tint.z on a 0..240 scale, so 120 reads as 50 and 75 stores as 180.
    EXPECT_EQ(v, 50);  // default 120 of 240
    g.SetParam("Opacity", 75);
    EXPECT_FLOAT_EQ(g.tint.z, 180.0f);
    g.GetParam("opacity", &v);
    EXPECT_EQ(v, 75);
    g.SetParam("rotate", -90);
    EXPECT_FLOAT_EQ(g.rotate, -90.0f);
    g.SetParam("GRAD", 25);
    EXPECT_FLOAT_EQ(g.grad, 0.25f);
    g.GetParam("grad", &v);
    EXPECT_EQ(v, 25);
    g.SetParam("grada", 360);
    g.GetParam("grada", &v);
    EXPECT_EQ(v, 360);
    g.rotate = 12.5f;  // halves round away from zero
    g.GetParam("rotate", &v);
    EXPECT_EQ(v, 13);
    g.rotate = -12.5f;
    g.GetParam("rotate", &v);
    EXPECT_EQ(v, -13);
}

TEST(FiGlitterTest, ShapeTravelsAsAddress)
{
    FiGlitter g;
    intptr_t v = 0;
    g.GetParam("shape", &v);
    EXPECT_EQ(reinterpret_cast<Vec3*>(v), g.pts);
    const Vec3 pts[4] = {{1, 2, 0}, {3, 4, 0}, {5, 6, 0}, {7, 8, 0}};
    g.SetParam("shape", reinterpret_cast<intptr_t>(pts));
    for (int i = 0; i < 4; i++) EXPECT_EQ(g.pts[i], pts[i]) << i;
    // A zero value counts as no address, so pts keeps the points copied before.
    g.SetParam("shape", 0);  // no address: nothing copied
    EXPECT_EQ(g.pts[3], pts[3]);
}

TEST(FiGlitterTest, VersionOneOpacityIsScaled)
{
    MemFile f;
    Archive out(f, Archive::Store);
    // A hand-built version 1 record whose opacity Load scales to 120 of 240. The twelve floats
    // fill the four points, so pts[3] is (9, 10, 11), and an empty remainder shows Load consumed
    // every byte.
    out << int32_t(1) << int32_t(1) << 0.5f << 10.0f << 0.5f << 0.0f;
    for (int i = 0; i < 12; i++) out << float(i);
    f.SeekToBegin();
    Archive in(f, Archive::Load);
    FiGlitter g;
    ASSERT_EQ(g.Load(in), 1);
    EXPECT_FLOAT_EQ(g.tint.z, 120.0f);
    intptr_t v = 0;
    g.GetParam("opacity", &v);
    EXPECT_EQ(v, 50);
    EXPECT_EQ(g.pts[3], Vec3(9, 10, 11));
    EXPECT_EQ(f.Remaining(), 0u);
}

TEST(FiGlitterTest, RecordRoundTripsAndRefusesNewerVersions)
{
    FiGlitter g;
    g.enable = 1;
    g.tint = Vec3(30, 40, 200);
    g.rotate = 45;
    g.pts[1] = Vec3(-1, -2, 0);
    MemFile f;
    Archive out(f, Archive::Store);
    g.Store(out);
    f.SeekToBegin();
    Archive in(f, Archive::Load);
    FiGlitter back;
    ASSERT_EQ(back.Load(in), 1);
    EXPECT_TRUE(back.IsEqual(g));
    EXPECT_EQ(back.tint.x, 0.0f);  // tints are not stored

    // Store writes its own version after this extra int32, so Load reads 3 or -1 as the version
    // and refuses it.
    for (int32_t version : {3, -1}) {
        MemFile bad;
        Archive w(bad, Archive::Store);
        w << version;
        g.Store(w);
        bad.SeekToBegin();
        Archive r(bad, Archive::Load);
        EXPECT_EQ(back.Load(r), 0) << version;
    }
}

TEST(FiGlitterTest, ComparisonAndCopy)
{
    FiGlitter a, b;
    b.tint.z = 121;
    EXPECT_FALSE(a.IsEqual(b));  // opacity only
    b = FiGlitter();
    b.tint.x = 10;  // tints are not compared
    EXPECT_TRUE(a.IsEqual(b));
    // As floats, -0.0f equals 0.0f, yet IsEqual reports a difference.
    b.pts[2].z = -0.0f;  // the points compare bit for bit
    EXPECT_FALSE(a.IsEqual(b));

    FiGlitter c;
    a.tint = Vec3(17, 23, 60);
    a.pts[0] = Vec3(1, 1, 1);
    a.CopyTo(c);
    EXPECT_EQ(c.tint, Vec3(17, 23, 60));
    EXPECT_EQ(c.pts[0], Vec3(1, 1, 1));
}

TEST(FiReflectTest, TruncatedRecordThrows)
{
    FiReflect r;
    MemFile f;
    Archive out(f, Archive::Store);
    r.Store(out);
    const std::vector<uint8_t> bytes = f.Bytes();
    // Every shorter prefix of the stored bytes, including the empty one, must throw.
    for (size_t n = 0; n < bytes.size(); n++) {
        MemFile cut(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(n)));
        Archive in(cut, Archive::Load);
        FiReflect back;
        EXPECT_THROW(back.Load(in), ArchiveError) << n;
    }
}

} // namespace
