// The stored settings and keys of the shape effects other than the fill: one typed suite over
// the six records, each with its own table of keys.
#include "platform/Archive.h"
#include "platform/FileError.h"
#include "platform/MemFile.h"
#include "scene/effects/FiEmboss.h"
#include "scene/effects/FiInGlow.h"
#include "scene/effects/FiInShad.h"
#include "scene/effects/FiOutGlow.h"
#include "scene/effects/FiOutShad.h"
#include "scene/effects/FiStroke.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A key set to `set` leaves the field at `stored` (form units converted) and reads `read` back.
// Device fields follow the setting for drawing but are not part of the stored record.
template <class R>
struct KeyCase {
    // Key name passed to both SetParam and GetParam. The same key may appear on two rows, one for
    // each field it moves, as "distance" does for distance and ddist.
    const char* key;
    intptr_t set;
    // Reads the field under test as a double, so one table can hold both float and integer fields.
    // The captureless lambdas in the tables convert to this pointer.
    double (*field)(const R&);
    // Field value expected right after SetParam, checked within 1e-4. For example, opacity 35
    // stores 0.35 and an angle of 90 stores about 1.5707964 radians.
    double stored;
    // Value GetParam must write back, in form units. In every table here it equals set, so each
    // conversion must undo itself.
    intptr_t read;
    // Marks rows for a device field, which RecordRoundTripsAndComparesItsSettings skips because a
    // load is not expected to restore it.
    bool device = false;
};

// Per record: its key table, and a change to a compared setting that IsEqual must notice.
template <class R>
struct Record;

template <>
struct Record<FiStroke> {
    static std::vector<KeyCase<FiStroke>> Keys()
    {
        // gangle 90 becomes radians, and gscale 80 and opacity 35 become 0.8 and 0.35. Size, style
        // and fill are stored as given. The "Size" and "STYLE" rows expect SetParam to reach these
        // fields whatever the case of the key.
        return {
            {"Size", 12, [](const FiStroke& r) { return double(r.size); }, 12, 12},
            {"gangle", 90, [](const FiStroke& r) { return double(r.gangle); }, 1.5707964, 90},
            {"gscale", 80, [](const FiStroke& r) { return double(r.gscale); }, 0.8, 80},
            {"opacity", 35, [](const FiStroke& r) { return double(r.opacity); }, 0.35, 35},
            {"STYLE", 2, [](const FiStroke& r) { return double(r.style); }, 2, 2},
            {"fill", 1, [](const FiStroke& r) { return double(r.fill); }, 1, 1},
        };
    }
    // Configured leaves gangle at about 1.5708, so 0 is a compared value that differs.
    static void Change(FiStroke& r) { r.gangle = 0; }
};

template <>
struct Record<FiOutShad> {
    static std::vector<KeyCase<FiOutShad>> Keys()
    {
        // Size is stored at a quarter of the form value (8 becomes 2), while distance and spread
        // pass through. The last two rows check that a set also moves the device copies ddist and
        // dangle.
        return {
            {"size", 8, [](const FiOutShad& r) { return double(r.size); }, 2, 8},
            {"ANGLE", 30, [](const FiOutShad& r) { return double(r.angle); }, 0.5235988, 30},
            {"distance", 150, [](const FiOutShad& r) { return double(r.distance); }, 150, 150},
            {"spread", 50, [](const FiOutShad& r) { return double(r.spread); }, 50, 50},
            // The device values follow the raw ones after a set.
            {"distance", 40, [](const FiOutShad& r) { return double(r.ddist); }, 40, 40, true},
            {"angle", 90, [](const FiOutShad& r) { return double(r.dangle); }, 1.5707964, 90, true},
        };
    }
    // Configured sets spread to 50, so 1 differs.
    static void Change(FiOutShad& r) { r.spread = 1; }
};

template <>
struct Record<FiInShad> {
    static std::vector<KeyCase<FiInShad>> Keys()
    {
        // Size is quartered here too (6 becomes 1.5), into both size and the device dsize. Choke
        // passes through unchanged.
        return {
            {"choke", 100, [](const FiInShad& r) { return double(r.choke); }, 100, 100},
            {"size", 6, [](const FiInShad& r) { return double(r.size); }, 1.5, 6},
            {"size", 6, [](const FiInShad& r) { return double(r.dsize); }, 1.5, 6, true},
        };
    }
    // Configured sets choke to 100, so 99 differs.
    static void Change(FiInShad& r) { r.choke = 99; }
};

template <>
struct Record<FiOutGlow> {
    static std::vector<KeyCase<FiOutGlow>> Keys()
    {
        // Size 20 is stored as 5, and spread as given.
        return {
            {"size", 20, [](const FiOutGlow& r) { return double(r.size); }, 5, 20},
            {"spread", 100, [](const FiOutGlow& r) { return double(r.spread); }, 100, 100},
        };
    }
    static void Change(FiOutGlow& r) { r.spread = 1; }
};

template <>
struct Record<FiInGlow> {
    static std::vector<KeyCase<FiInGlow>> Keys()
    {
        return {
            {"style", 1, [](const FiInGlow& r) { return double(r.style); }, 1, 1},
            {"size", 3, [](const FiInGlow& r) { return double(r.size); }, 0.75, 3},
            {"size", 3, [](const FiInGlow& r) { return double(r.dsize); }, 0.75, 3, true},
        };
    }
    // Flips style between 0 and 1, so it differs from whatever value Configured left.
    static void Change(FiInGlow& r) { r.style = 1 - r.style; }
};

template <>
struct Record<FiEmboss> {
    static std::vector<KeyCase<FiEmboss>> Keys()
    {
        // Depth is scaled by 2.55 (150 becomes 382.5) and the angle goes to radians. Soften fills
        // both soften and the device blur dblur, and contour passes through.
        return {
            {"depth", 150, [](const FiEmboss& r) { return double(r.depth); }, 382.5, 150},
            {"soften", 4, [](const FiEmboss& r) { return double(r.soften); }, 4, 4},
            {"soften", 4, [](const FiEmboss& r) { return double(r.dblur); }, 4, 4, true},
            {"angle", 270, [](const FiEmboss& r) { return double(r.angle); }, 270 * 3.1415927 / 180, 270},
            {"contour", 7, [](const FiEmboss& r) { return double(r.contour); }, 7, 7},
        };
    }
    // Configured leaves depth at 382.5, so 1 differs.
    static void Change(FiEmboss& r) { r.depth = 1; }
};

// Serialises one record through a storing Archive into memory and returns the written bytes.
template <class R>
std::vector<uint8_t> Stored(const R& r)
{
    MemFile f;
    {
        // The archive is scoped to this block, so it is destroyed before f.Bytes() is taken.
        Archive ar(f, Archive::Store);
        r.Store(ar);
    }
    return f.Bytes();
}

// Loads r from bytes and returns what Load returns. When left is given, it receives the count of
// bytes the load did not consume.
template <class R>
int LoadFrom(std::vector<uint8_t> bytes, R& r, size_t* left = nullptr)
{
    MemFile f(std::move(bytes));
    Archive ar(f, Archive::Load);
    const int ok = r.Load(ar);
    if (left) *left = f.Remaining();
    return ok;
}

// Every key of the table set on one record, and the record switched on.
template <class R>
R Configured()
{
    R r;
    // Applies every table row in order, so a key listed twice is set twice with the same value.
    // Enable is switched on last, after all the rows.
    for (const KeyCase<R>& c : Record<R>::Keys()) r.SetParam(c.key, c.set);
    r.SetParam("enable", 1);
    return r;
}

template <class R>
class FiShapeRecords : public testing::Test {};

using Records = testing::Types<FiStroke, FiOutShad, FiInShad, FiOutGlow, FiInGlow, FiEmboss>;
// Each TYPED_TEST below runs once per record type, and Record<TypeParam> picks that record's
// table.
TYPED_TEST_SUITE(FiShapeRecords, Records);

TYPED_TEST(FiShapeRecords, KeysConvertFormUnitsBothWays)
{
    for (const KeyCase<TypeParam>& c : Record<TypeParam>::Keys()) {
        // A fresh record for each row keeps rows that share a key from seeing each other's writes.
        TypeParam r;
        r.SetParam(c.key, c.set);
        EXPECT_NEAR(c.field(r), c.stored, 1e-4) << c.key;
        // Preset to a value no row expects, so a GetParam that writes nothing fails the check.
        intptr_t v = -999;
        r.GetParam(c.key, &v);
        EXPECT_EQ(v, c.read) << c.key;
    }
}

TYPED_TEST(FiShapeRecords, GetterAnswersTheEnableFlag)
{
    TypeParam r;
    intptr_t v = 0;
    r.SetParam("enable", 0);
    // GetParam's result follows the enable flag, 0 when off and 1 when on, whatever the key.
    EXPECT_EQ(r.GetParam("size", &v), 0);
    r.SetParam("enable", 1);
    EXPECT_EQ(r.GetParam("size", &v), 1);
}

TYPED_TEST(FiShapeRecords, RecordRoundTripsAndComparesItsSettings)
{
    const TypeParam a = Configured<TypeParam>();
    TypeParam b;
    // Starts non-zero, so a 0 can only come from LoadFrom.
    size_t left = 1;
    ASSERT_EQ(LoadFrom(Stored(a), b, &left), 1);
    EXPECT_EQ(left, 0u);  // every stored byte is read back
    EXPECT_TRUE(a.IsEqual(b));
    for (const KeyCase<TypeParam>& c : Record<TypeParam>::Keys()) {
        if (c.device) continue;
        EXPECT_NEAR(c.field(b), c.field(a), 1e-6) << c.key;
    }

    // One compared setting now differs, so IsEqual must report a difference even though the rest
    // still matches.
    Record<TypeParam>::Change(b);
    EXPECT_FALSE(a.IsEqual(b));
    TypeParam c;
    a.CopyTo(c);
    EXPECT_TRUE(c.IsEqual(a));
}

TYPED_TEST(FiShapeRecords, NewerVersionsAndCutRecordsAreRefused)
{
    MemFile f;
    {
        Archive ar(f, Archive::Store);
        // A stream holding only the int32 2 makes Load return 0 rather than throw.
        ar << int32_t(2);
    }
    TypeParam r;
    EXPECT_EQ(LoadFrom(f.Bytes(), r), 0);

    const std::vector<uint8_t> bytes = Stored(Configured<TypeParam>());
    // Cuts to 0 bytes, 4 bytes and one byte short must each throw ArchiveError instead of leaving
    // defaults.
    for (size_t n : {size_t(0), size_t(4), bytes.size() - 1}) {
        TypeParam back;
        EXPECT_THROW(LoadFrom(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n)), back), ArchiveError)
            << n;
    }
}

// What one record's comparison treats as alike beyond its stored fields.
TEST(FiShapeRecordsAlike, SwitchedOffStrokesAndInvisibleShadowsCompareEqual)
{
    FiStroke s = Configured<FiStroke>(), t = Configured<FiStroke>();
    // A gradient stop is added to check that gd is written and read along with the record.
    s.gd.AddStop(0.5f, 0.5f, {1, 2, 3});
    FiStroke back;
    ASSERT_EQ(LoadFrom(Stored(s), back), 1);
    EXPECT_TRUE(back.gd == s.gd);  // the stroke's gradient travels with its record
    t.gangle = 0;
    t.enable = s.enable = 0;
    EXPECT_TRUE(s.IsEqual(t));  // both off: alike whatever they keep

    FiOutShad d = Configured<FiOutShad>(), e = Configured<FiOutShad>();
    // A half-unit shift in one colour component still compares equal.
    e.color.z += 0.5f;
    EXPECT_TRUE(d.IsEqual(e));  // colours within a unit are near
    d.opacity = e.opacity = 0;
    e.size = 9;
    EXPECT_TRUE(d.IsEqual(e));  // invisible shadows are alike
}

TEST(FiShapeRecordsAlike, EmbossStoresSoftenAheadOfTheAngle)
{
    FiEmboss e;
    e.SetParam("soften", 4);
    e.SetParam("angle", 90);
    MemFile f(Stored(e));
    // Skips four 4-byte values. The first float after them must be soften's 4, not the angle set
    // to 90.
    f.Seek(4 + 4 + 4 + 4);
    Archive in(f, Archive::Load);
    EXPECT_EQ(in.ReadFloat(), 4.0f);
}

TEST(FiShapeRecordsAlike, DefaultsTheFormsStartFrom)
{
    EXPECT_EQ(FiStroke().style, FiStroke::kOutside);
    EXPECT_EQ(FiStroke().size, 5.0f);
    EXPECT_EQ(FiInShad().choke, 50.0f);
    EXPECT_TRUE(FiInGlow().color == Vec3(0, 120, 240));
}

} // namespace
