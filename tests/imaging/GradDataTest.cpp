/*
 * Tests for the gradient record: saving and loading it through an Archive, rejecting damaged
 * records, comparing two gradients, building a colour table with MakeLut, and merging stops with
 * ExportStops. The helpers make a two-stop red-to-blue gradient, a saved copy of any gradient, or
 * a hand-built record with a chosen header and payload. The expected table entries are packed
 * 32-bit pixels whose top byte is alpha.
 */
#include "imaging/GradData.h"
#include "platform/Archive.h"
#include "platform/FileError.h"
#include "platform/MemFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const Vec3 kRedHsl(0, 240, 120);
const Vec3 kBlueHsl(160, 240, 120);

// Clear comes first so the gradient holds only the two stops added here. Opacity runs from 1 at
// position 0 to endOpacity at position 1, so the default fades to fully transparent.
GradData RedToBlue(float endOpacity = 0)
{
    GradData gd;
    gd.Clear();
    gd.AddStop(0, 1, kRedHsl);
    gd.AddStop(1, endOpacity, kBlueHsl);
    return gd;
}

// Builds an n-entry table; opacity scales every entry's alpha, as the second check in
// TableEndsAndMiddles shows.
std::vector<uint32_t> Lut(const GradData& gd, int n, float opacity = 1)
{
    std::vector<uint32_t> lut(static_cast<size_t>(n));
    gd.MakeLut(lut.data(), n, opacity);
    return lut;
}

MemFile Stored(const GradData& gd)
{
    // The file is rewound after writing so that a Load archive on it starts reading at the header.
    MemFile f;
    Archive out(f, Archive::Store);
    out << gd;
    f.SeekToBegin();
    return f;
}

// A record with the given header and as many stop bytes as given.
MemFile Raw(int32_t version, int32_t nc, int32_t no, int payloadBytes)
{
    // The header is four int32 values (version, a zero, colour-stop count, opacity-stop count), so
    // it takes 16 bytes. The payload is filled with zeros.
    MemFile f;
    Archive out(f, Archive::Store);
    out << version << int32_t(0) << nc << no;
    for (int i = 0; i < payloadBytes; i++) out << uint8_t(0);
    f.SeekToBegin();
    return f;
}

}  // namespace

TEST(GradData, RecordRoundTripsAndHasItsLayout)
{
    GradData gd = RedToBlue(0.25f);
    gd.style = 1;
    // AddStop appends both a colour stop and an opacity stop, so three of each exist until
    // pop_back removes the 0.75 opacity stop.
    gd.AddStop(0.5f, 0.75f, Vec3(80, 120, 60));
    gd.opacs.pop_back();  // three colour stops, two opacity stops
    MemFile f = Stored(gd);
    // Each colour stop takes 16 bytes and each opacity stop 8: 16 + 48 + 16 = 80.
    EXPECT_EQ(f.GetLength(), 16u + 3 * 16 + 2 * 8);

    GradData back;
    back.Clear();
    // The target already holds an unrelated stop, so the load must replace the stop lists rather
    // than add to them.
    back.AddStop(0.3f, 1, kRedHsl);
    Archive in(f, Archive::Load);
    in >> back;
    EXPECT_FALSE(back != gd);
    EXPECT_EQ(back.colors.size(), 3u);
    EXPECT_EQ(back.opacs[1].opacity, 0.25f);
}

TEST(GradData, DamagedRecordsAreRefusedAndLeaveTheGradient)
{
    struct Case { int32_t version, nc, no; int payload; bool newer; };
    // Every case except the last declares fewer than two stops of a kind, a negative count, or
    // more stop bytes than the payload holds. The last case is valid apart from its version, and
    // it must raise FileError rather than ArchiveError.
    const Case cases[] = {
        {1, 1, 2, 16 + 16, false},         // one colour stop
        {1, 2, 1, 32 + 8, false},          // one opacity stop
        {1, -5, 2, 64, false},             // negative count
        {1, 2, 100000000, 48, false},      // far more stops than bytes
        {1, 70000000, 2, 48, false},       // count times size beyond the data
        {1, 3, 2, 3 * 16 + 2 * 8 - 1, false},  // one byte short
        {2, 2, 2, 48, true},               // newer version
    };
    for (const Case& c : cases) {
        GradData gd = RedToBlue();
        MemFile f = Raw(c.version, c.nc, c.no, c.payload);
        Archive in(f, Archive::Load);
        if (c.newer)
            EXPECT_THROW(in >> gd, FileError);
        else
            EXPECT_THROW(in >> gd, ArchiveError) << c.nc << " " << c.no;
        // The record must be checked in full before anything is assigned, because a refused load
        // has to leave the earlier gradient exactly as it was.
        EXPECT_FALSE(gd != RedToBlue()) << "the gradient was changed by a refused record";
    }
}

TEST(GradData, ComparisonIgnoresInterfaceFieldsAndSelection)
{
    const GradData base = RedToBlue();
    GradData same = base;
    // The rectangle, the end point, the selection flag and the opacity held in a colour stop all
    // fall outside the comparison.
    same.rct = Rect(1, 2, 3, 4);
    same.p2 = Point(9, 9);
    same.colors[0].selected = 1;
    same.colors[0].opacity = 0.5f;  // not meaningful in a colour stop
    EXPECT_EQ(base != same, 0);

    // Each copy changes a single meaningful field: style, a position, one colour component, an
    // opacity value, an opacity position, or the number of stops.
    std::vector<GradData> differ(6, base);
    differ[0].style = 1;
    differ[1].colors[1].pos = 0.9f;
    differ[2].colors[0].color.z = 119;
    differ[3].opacs[1].opacity = 0.1f;
    differ[4].opacs[0].pos = 0.1f;
    differ[5].AddStop(0.5f, 1, kRedHsl);
    for (size_t i = 0; i < differ.size(); i++) EXPECT_NE(base != differ[i], 0) << i;
}

TEST(GradData, TableEndsAndMiddles)
{
    const std::vector<uint32_t> lut = Lut(RedToBlue(), 3);
    EXPECT_EQ(lut[0], 0xFFFF0000u);
    // Halfway: alpha 127.5 -> 127, red and blue 127.5 premultiplied by 127.5/255 -> 63.
    EXPECT_EQ(lut[1], 0x7F3F003Fu);
    EXPECT_EQ(lut[2], 0x00000000u);

    // The opacity argument scales the whole alpha ramp.
    EXPECT_EQ(Lut(RedToBlue(1), 2, 0.5f)[0], 0x7F7F0000u);

    // Smooth steps keep the ends but flatten the ramp near them.
    GradData smooth = RedToBlue();
    smooth.style = 1;
    // With five entries, entry 1 sits at t = 0.25. The linear alpha is 1 - 0.25, and the smooth
    // alpha is 1 - (3t² - 2t³) = 0.84375, which gives 215.
    const std::vector<uint32_t> lin = Lut(RedToBlue(), 5), sm = Lut(smooth, 5);
    EXPECT_EQ(sm.front(), lin.front());
    EXPECT_EQ(sm.back(), lin.back());
    EXPECT_EQ(lin[1] >> 24, 191u);  // 255 * 0.75
    EXPECT_EQ(sm[1] >> 24, 215u);   // 255 * (1 - (3 * 0.0625 - 2 * 0.015625))
}

TEST(GradData, TableSortsStopsAndToleratesALoneStop)
{
    GradData reversed;
    reversed.Clear();
    reversed.AddStop(1, 0, kBlueHsl);
    reversed.AddStop(0, 1, kRedHsl);
    // Stops are ordered by position when the table is built, but the vector itself stays as it was
    // added.
    EXPECT_EQ(Lut(reversed, 7), Lut(RedToBlue(), 7));
    EXPECT_EQ(reversed.colors[0].pos, 1.0f) << "the record itself is not reordered";

    GradData lone;
    lone.Clear();
    lone.AddStop(0.4f, 1, kBlueHsl);
    // With one stop of each kind, every entry is that colour at that opacity.
    EXPECT_EQ(Lut(lone, 4), std::vector<uint32_t>(4, 0xFF0000FFu));
}

TEST(GradData, ExportStopsMergePositionsWithoutReorderingTheRecord)
{
    GradData gd = RedToBlue(1);
    // Opacity stops sit at 0.5, 0 and 1 and colour stops at 0 and 1, so the export holds three
    // positions. The colour at 0.5 is interpolated and reported with components from 0 to 1.
    gd.opacs.insert(gd.opacs.begin(), GradStop{0.5f, 0.5f, Vec3(), 0});  // unsorted on purpose
    const GradData saved = gd;
    std::vector<GradStop> out;
    gd.ExportStops(out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_FLOAT_EQ(out[0].pos, 0);
    EXPECT_FLOAT_EQ(out[1].pos, 0.5f);
    EXPECT_FLOAT_EQ(out[2].pos, 1);
    EXPECT_NEAR(out[1].color.x, 0.5f, 1e-6);  // the average of red and blue
    EXPECT_NEAR(out[1].color.y, 0.0f, 1e-6);
    EXPECT_NEAR(out[1].color.z, 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(out[0].opacity, 1);
    EXPECT_FLOAT_EQ(out[1].opacity, 0.5f);
    EXPECT_FALSE(gd != saved) << "exporting must not change the document's gradient";

    GradData close = RedToBlue(1);
    close.AddStop(0.333f, 1, kRedHsl);
    // These two positions are expected to merge into a single exported stop at 0.33, which keeps
    // the count at three.
    close.AddStop(0.3333f, 1, kRedHsl);
    out.clear();
    close.ExportStops(out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_FLOAT_EQ(out[1].pos, 0.33f);
}
