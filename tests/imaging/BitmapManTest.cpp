/*
 * Tests the mip-level store and the bitmap manager built on it. MipImage::CreateMips turns a
 * picture into a chain of levels, each half the size of the one before. Level 0 may be widened by
 * a transparent margin, and GetLevel picks a level for a scale and rewrites that scale. BitmapMan
 * holds MipImage entries by id, adds them from pictures or files, reads and writes them through an
 * Archive, and drops those no longer named. A VeriRecorder created in a test collects the reports
 * raised meanwhile, so the test can require none or a given one.
 */
#include "imaging/BitmapMan.h"

#include "TestPictures.h"
#include "VeriRecorder.h"
#include "imaging/PictureFile.h"
#include "imaging/SImage.h"
#include "platform/Archive.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>

namespace {

// A w by h picture of one colour, used where only size and a pixel value matter.
SImage Plain(int w, int h, uint32_t color)
{
    SImage si;
    si.Create(w, h, color, 1);
    return si;
}

// The mean of the 2 by 2 block at (x, y), per channel, rounded half up.
uint32_t BlockMean(const SImage& si, int x, int y)
{
    uint32_t out = 0;
    // Each pass handles one 8-bit channel: shifts 0, 8, 16 and 24 cover all four bytes of the
    // 32-bit pixel.
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t sum = 0;
        for (int dy = 0; dy < 2; dy++)
            for (int dx = 0; dx < 2; dx++) sum += *si.Pixel(x + dx, y + dy) >> shift & 255;
        // Adding 2 before dividing by 4 rounds halves up. For example, values 1, 1, 2 and 2 sum to
        // 6, and (6 + 2) / 4 gives 2 where the exact mean is 1.5.
        out |= ((sum + 2) / 4) << shift;
    }
    return out;
}

std::vector<std::string> Ids(const BitmapMan& bm)
{
    std::vector<std::string> ids;
    // Ids come out in table order, which the tests compare against the order of adding or reading.
    for (int i = 0; i < bm.GetCount(); i++) ids.push_back(bm.GetAt(i).id);
    return ids;
}

// Rand and TickCount fixed for the life of the object, so random ids repeat.
struct FixedRandomIds {
    FixedRandomIds()
    {
        SetRandSource([] { return 16838; });
        SetTickSource([] { return uint64_t(5072921); });
    }
    // Clears both sources on destruction, so the fixed values do not carry into other tests.
    ~FixedRandomIds()
    {
        SetRandSource(nullptr);
        SetTickSource(nullptr);
    }
};

} // namespace

TEST(MipImage, CreateMipsTable)
{
    // Each row gives the picture size, the number of levels, level 0's size after the margin and
    // the picture's offset in it. 1000 by 1000 becomes 1024 square with 12 margin pixels on each
    // side and halves down to 1 by 1 in 11 levels. The rows show the chain stopping once a side
    // turns odd: 96 by 64 halves five times to 3 by 2, giving six levels, and 1000 by 10 stops at
    // 500 by 5.
    const struct {
        int w, h;
        int levels;
        int w0, h0;  // level 0 with its margin
        int x0, y0;  // where the picture lies in level 0
    } cases[] = {
        {1000, 1000, 11, 1024, 1024, 12, 12},
        {1000, 10, 2, 1000, 10, 0, 0},
        {100, 3, 1, 100, 3, 0, 0},
        {1, 1, 1, 1, 1, 0, 0},
        {90, 64, 6, 96, 64, 3, 0},  // 6 columns of margin, 90 / 6 > 10
        {95, 64, 6, 96, 64, 0, 0},  // one column, all of it on the right
        {4, 4, 3, 4, 4, 0, 0},
    };
    // Created before any image work, so reports raised by CreateMips are caught; the test ends by
    // requiring there were none.
    VeriRecorder rec;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const SImage pic = Numbered(c.w, c.h);
        MipImage mi;
        // CreateMips answers 1 on success.
        ASSERT_EQ(mi.CreateMips(pic), 1);
        ASSERT_EQ(mi.imgs, c.levels);
        EXPECT_EQ(mi.img[0].w, c.w0);
        EXPECT_EQ(mi.img[0].h, c.h0);
        // The four corner pixels of the picture must sit at its offset inside level 0.
        for (int y : {0, c.h - 1})
            for (int x : {0, c.w - 1}) EXPECT_EQ(*mi.img[0].Pixel(c.x0 + x, c.y0 + y), *pic.Pixel(x, y));
        // The margin is transparent.
        if (c.x0 > 0) {
            EXPECT_EQ(*mi.img[0].Pixel(c.x0 - 1, c.y0), 0u);
        }
        if (c.y0 > 0) {
            EXPECT_EQ(*mi.img[0].Pixel(c.x0, c.y0 - 1), 0u);
        }
        // A right margin exists only when the offset plus the width falls short of level 0's
        // width. For 95 in 96 that is the single column at x 95.
        if (c.x0 + c.w < c.w0) {
            EXPECT_EQ(*mi.img[0].Pixel(c.x0 + c.w, c.y0), 0u);
        }
        // Each level is exactly half the one above, and its centre pixel is the rounded mean of
        // the matching 2 by 2 block there.
        for (int m = 1; m < mi.imgs; m++) {
            EXPECT_EQ(mi.img[m].w * 2, mi.img[m - 1].w);
            EXPECT_EQ(mi.img[m].h * 2, mi.img[m - 1].h);
            const int x = mi.img[m].w / 2, y = mi.img[m].h / 2;
            EXPECT_EQ(*mi.img[m].Pixel(x, y), BlockMean(mi.img[m - 1], 2 * x, 2 * y)) << "level " << m;
        }
        // Slots past the built levels, up to kMaxLevels, stay invalid.
        for (int m = mi.imgs; m < MipImage::kMaxLevels; m++) EXPECT_FALSE(mi.img[m].IsValid());
    }
    EXPECT_TRUE(rec.reports.empty());
}

// A picture given to the store becomes level 0 in its own buffer, grown for the margin: the
// levels must be those a copy of it builds, for small pictures on the heap and large ones in
// mappings of their own, with margins on either side or none.
TEST(MipImage, APictureGivenAwayBuildsTheLevelsACopyBuilds)
{
    VeriRecorder rec;
    for (const auto& [w, h] : {std::pair{1000, 1000}, {1500, 900}, {1234, 567}, {90, 64}, {95, 64}, {100, 3},
                               {1, 1}, {3000, 20}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        const SImage pic = Numbered(w, h);
        MipImage copied, given;
        ASSERT_EQ(copied.CreateMips(pic), 1);
        SImage mine;
        // Copy gives mine its own pixels, so the move below leaves pic intact for building the
        // reference copy.
        ASSERT_TRUE(pic.Copy(&mine));
        ASSERT_EQ(given.CreateMips(std::move(mine)), 1);
        // The moved-from picture ends invalid, so the store took its buffer.
        EXPECT_FALSE(mine.IsValid());
        ASSERT_EQ(given.imgs, copied.imgs);
        for (int m = 0; m < given.imgs; m++) {
            ASSERT_EQ(given.img[m].w, copied.img[m].w);
            ASSERT_EQ(given.img[m].h, copied.img[m].h);
            // Compares whole levels byte for byte at 4 bytes per pixel, margins included.
            EXPECT_EQ(std::memcmp(given.img[m].buf, copied.img[m].buf, size_t(given.img[m].w) * given.img[m].h * 4), 0)
                << "level " << m;
        }
    }
    EXPECT_TRUE(rec.reports.empty());
}

TEST(MipImage, RefusesAnEmptyPicture)
{
    VeriRecorder rec;
    MipImage mi;
    // A good picture goes in first, so the refusal below must also clear what was there.
    ASSERT_EQ(mi.CreateMips(Plain(4, 4, 0xFF102030u)), 1);
    SImage empty;
    EXPECT_EQ(mi.CreateMips(empty), 0);
    EXPECT_EQ(mi.imgs, 0);
    EXPECT_FALSE(mi.img[0].IsValid());
    // Set with an empty picture fails too, and the reported memory is 0.
    EXPECT_EQ(mi.Set(empty, "x"), 0);
    EXPECT_EQ(mi.GetMemSize(), 0);
    EXPECT_TRUE(rec.reports.empty());
}

TEST(MipImage, GetLevelTable)
{
    MipImage mi;
    ASSERT_EQ(mi.Set(Numbered(4, 4), "pic"), 1);
    ASSERT_EQ(mi.imgs, 3);
    // The rows fix the thresholds: 0.7 still takes level 0 but 0.69 takes level 1, and 0.35 stays
    // at level 1 while 0.3 takes level 2. The scale comes back as the chosen level's size factor,
    // even when the request was larger than 1.
    const struct {
        float scale;
        int level;
        float factor;
    } cases[] = {{2.0f, 0, 1.0f}, {0.7f, 0, 1.0f}, {0.69f, 1, 0.5f}, {0.35f, 1, 0.5f},
                 {0.3f, 2, 0.25f}, {0.01f, 2, 0.25f}};
    for (const auto& c : cases) {
        float s = c.scale;
        EXPECT_EQ(mi.GetLevel("pic", &s), &mi.img[c.level]) << c.scale;
        EXPECT_EQ(s, c.factor) << c.scale;
    }
    // A null scale pointer gives level 0.
    EXPECT_EQ(mi.GetLevel("pic", nullptr), &mi.img[0]);
    float s = 0.5f;
    // Ids match case-sensitively, and on a miss the scale is left as it was passed.
    EXPECT_EQ(mi.GetLevel("Pic", &s), nullptr);
    EXPECT_EQ(s, 0.5f);

    MipImage one;  // a single level serves every scale at its own size
    ASSERT_EQ(one.Set(Numbered(1, 1), "one"), 1);
    s = 0.01f;
    EXPECT_EQ(one.GetLevel("one", &s), &one.img[0]);
    EXPECT_EQ(s, 1.0f);
}

TEST(MipImage, MemorySumsEveryLevel)
{
    MipImage mi;
    ASSERT_EQ(mi.Set(Numbered(4, 4), "pic"), 1);
    // A 4 by 4 picture builds levels of 16, 4 and 1 pixels, at 4 bytes each: 84 bytes.
    EXPECT_EQ(mi.GetMemSize(), (16 + 4 + 1) * 4);
}

TEST(BitmapMan, AddImageGivesNewRandomIds)
{
    FixedRandomIds fixed;
    BitmapMan bm;
    const std::string a = bm.AddImage(Numbered(3, 2));
    const std::string b = bm.AddImage(Numbered(3, 2));
    // With both sources fixed, the second call would build the same id again. The check only
    // requires that it keeps the R16838T prefix, ends in digits and differs from the first.
    EXPECT_EQ(a, "R16838T5072921");
    ASSERT_EQ(b.rfind("R16838T", 0), 0u) << b;
    EXPECT_EQ(b.find_first_not_of("0123456789", 7), std::string::npos) << b;
    EXPECT_NE(a, b);
    EXPECT_EQ(Ids(bm), (std::vector<std::string>{a, b}));
    SImage* level0 = bm.GetBitmap(b.c_str(), nullptr);
    ASSERT_NE(level0, nullptr);
    EXPECT_EQ(*level0->Pixel(2, 1), *Numbered(3, 2).Pixel(2, 1));
    EXPECT_EQ(bm.GetBitmap("R1T1", nullptr), nullptr);
    // An empty picture is refused with an empty id and adds no entry.
    EXPECT_EQ(bm.AddImage(SImage()), "");
    EXPECT_EQ(bm.GetCount(), 2);
}

TEST(BitmapMan, GetBitmapPicksTheLevel)
{
    BitmapMan bm;
    const std::string id = bm.AddImage(Numbered(1000, 10));
    float s = 0.5f;
    const SImage* level = bm.GetBitmap(id.c_str(), &s);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->w, 500);
    EXPECT_EQ(level->h, 5);
    EXPECT_EQ(s, 0.5f);
}

TEST(BitmapMan, FreeBitmapsTable)
{
    // Entries a, b, c, d of 1, 2, 3 and 4 pixels (one level each: 4, 8, 12 and 16 bytes).
    const struct {
        // Going by the rows, entries named in either list stay and all others are dropped. The
        // result sums the bytes of entries named in ub2 but not in fb: with ub2 a, c and fb c, d,
        // entry a counts 4 bytes and c counts nothing. Names with no entry, such as zz, are
        // ignored.
        StrArray ub2, fb;
        std::vector<std::string> kept;
        uint64_t undoOnly;
    } cases[] = {
        {{}, {}, {}, 0},
        {{"a", "b", "c", "d"}, {}, {"a", "b", "c", "d"}, 40},
        {{}, {"d", "b"}, {"b", "d"}, 0},
        {{"a", "c"}, {"c", "d"}, {"a", "c", "d"}, 4},
        {{"b", "zz"}, {"zz"}, {"b"}, 8},
        {{"c"}, {"C"}, {"c"}, 12},  // ids are compared exactly
    };
    for (const auto& c : cases) {
        BitmapMan bm;
        MemFile f;
        Archive out(f, Archive::Store);
        // A hand-built section: version 1 and a count of 4, then for each entry its version, its
        // id and its picture record.
        out << int32_t(1) << int32_t(4);
        const char* names[] = {"a", "b", "c", "d"};
        for (int i = 0; i < 4; i++) {
            out << int32_t(1) << std::string(names[i]);
            Numbered(i + 1, 1).Write(out);
        }
        // Rewinding lets the same memory file be read back.
        f.SeekToBegin();
        Archive in(f, Archive::Load);
        ASSERT_EQ(bm.Read(in), 1);
        EXPECT_EQ(bm.FreeBitmaps(c.ub2, c.fb), c.undoOnly);
        EXPECT_EQ(Ids(bm), c.kept);
    }
}

TEST(BitmapMan, WriteReadRoundTrip)
{
    BitmapMan bm;
    const std::string big = bm.AddImage(Numbered(100, 40));
    const std::string small = bm.AddImage(Numbered(5, 3));
    MemFile f;
    Archive out(f, Archive::Store);
    // Entries are written in the order of the ids given, not in table order.
    ASSERT_EQ(bm.Write(out, StrArray{small, big}), 1);

    f.SeekToBegin();
    Archive in(f, Archive::Load);
    BitmapMan copy;
    ASSERT_EQ(copy.Read(in), 1);
    // Nothing left over shows that Write and Read agree on the layout.
    EXPECT_EQ(in.Remaining(), 0u);
    ASSERT_EQ(Ids(copy), (std::vector<std::string>{small, big}));
    for (int i = 0; i < 2; i++) {
        const MipImage& a = copy.GetAt(i);
        const MipImage& b = bm.GetAt(1 - i);  // written in the reverse order
        ASSERT_EQ(a.imgs, b.imgs);
        for (int m = 0; m < a.imgs; m++) {
            ASSERT_EQ(a.img[m].w, b.img[m].w);
            ASSERT_EQ(a.img[m].h, b.img[m].h);
            // Compares w times h pixels as 32-bit values.
            EXPECT_TRUE(std::equal(a.img[m].buf, a.img[m].buf + a.img[m].w * a.img[m].h, b.img[m].buf))
                << a.id << " level " << m;
        }
    }
}

TEST(BitmapMan, WriteRefusesAMissingIdAndWritesNothing)
{
    VeriRecorder rec;
    BitmapMan bm;
    const std::string id = bm.AddImage(Numbered(2, 2));
    MemFile f;
    Archive out(f, Archive::Store);
    // One missing id fails the whole write before anything is stored, and raises the report named
    // below.
    EXPECT_EQ(bm.Write(out, StrArray{id, "gone"}), 0);
    EXPECT_EQ(f.GetLength(), 0u);
    EXPECT_TRUE(rec.Reported("nbm!=0"));
}

namespace {

// A section of entries, each given by its id and a plain picture colour.
std::vector<uint8_t> Section(int32_t version, const std::vector<std::pair<std::string, uint32_t>>& entries)
{
    MemFile f;
    Archive ar(f, Archive::Store);
    // The layout Read expects: section version and entry count, then per entry its version, its id
    // and a 2 by 2 plain picture.
    ar << version << int32_t(entries.size());
    for (const auto& [id, color] : entries) {
        ar << int32_t(1) << id;
        Plain(2, 2, color).Write(ar);
    }
    return f.Detach();
}

int ReadSection(BitmapMan& bm, std::vector<uint8_t> bytes)
{
    MemFile f(std::move(bytes));
    Archive ar(f, Archive::Load);
    return bm.Read(ar);
}

} // namespace

TEST(BitmapMan, ReadKeepsTheEntryAlreadyThere)
{
    BitmapMan bm;
    // A second read that meets an id already present keeps the first entry's pixels and adds only
    // the new id.
    ASSERT_EQ(ReadSection(bm, Section(1, {{"x", 0xFF0000FEu}})), 1);
    ASSERT_EQ(ReadSection(bm, Section(1, {{"x", 0xFEFE0000u}, {"y", 0xFE00FE00u}})), 1);
    EXPECT_EQ(Ids(bm), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(*bm.GetBitmap("x", nullptr)->Pixel(1, 1), 0xFF0000FEu);
    EXPECT_EQ(*bm.GetBitmap("y", nullptr)->Pixel(1, 1), 0xFE00FE00u);
}

TEST(BitmapMan, ReadRefusesDamagedSections)
{
    VeriRecorder rec;
    {
        BitmapMan bm;
        // A section of version 2 is refused and adds nothing.
        EXPECT_EQ(ReadSection(bm, Section(2, {{"x", 1}})), 0);
        EXPECT_EQ(bm.GetCount(), 0);
    }
    {
        BitmapMan bm;
        std::vector<uint8_t> bytes = Section(1, {{"x", 1}, {"y", 2}});
        // The count follows the 4-byte section version, so bytes 4 to 7 are its four bytes.
        bytes[4] = 0xFF;  // count -1
        bytes[5] = bytes[6] = bytes[7] = 0xFF;
        EXPECT_EQ(ReadSection(bm, bytes), 0);
        EXPECT_EQ(bm.GetCount(), 0);
    }
    {
        // The second entry's picture record claims a newer version: reading stops there and
        // the first entry stays.
        BitmapMan bm;
        std::vector<uint8_t> bytes = Section(1, {{"x", 1}, {"y", 2}});
        // Where the second entry starts: the 8-byte section header plus the length of the first
        // entry. Skipping that entry's version and id lands on its picture record's version.
        const size_t second = 8 + (4 + 2 + 12 + 16);
        bytes[second + 4 + 2] = 9;
        EXPECT_EQ(ReadSection(bm, bytes), 0);
        EXPECT_EQ(Ids(bm), std::vector<std::string>{"x"});
    }
    {
        // An entry record of a newer version is refused too.
        BitmapMan bm;
        std::vector<uint8_t> bytes = Section(1, {{"x", 1}});
        // Byte 8 is the first entry's version field.
        bytes[8] = 2;
        EXPECT_EQ(ReadSection(bm, bytes), 0);
        EXPECT_EQ(bm.GetCount(), 0);
    }
    {
        // A count larger than the data: the archive's end-of-file error reaches the caller.
        BitmapMan bm;
        std::vector<uint8_t> bytes = Section(1, {{"x", 1}});
        // The count claims 200 entries. One is read before the archive runs out, and that one
        // stays.
        bytes[4] = 200;
        EXPECT_THROW(ReadSection(bm, bytes), ArchiveError);
        EXPECT_EQ(Ids(bm), std::vector<std::string>{"x"});
    }
    EXPECT_TRUE(rec.reports.empty());
}

TEST(BitmapMan, AddFileReusesAnUnchangedFile)
{
    TempDir dir;
    const std::string path = dir.file("logo.png");
    SImage pic = Numbered(7, 5);
    ASSERT_EQ(PictureFile::WritePng(pic, path.c_str(), 0, 0), 1);

    BitmapMan bm;
    std::string id, second;
    ASSERT_TRUE(bm.AddFile(path, id));
    ASSERT_FALSE(id.empty());
    // The same unchanged file gives the same id and no second entry.
    ASSERT_TRUE(bm.AddFile(path, second));
    EXPECT_EQ(second, id);
    EXPECT_EQ(bm.GetCount(), 1);

    // The id joins the path with the file's birth time, modification time and size, so a change to
    // any of them gives a new id.
    const FileStat st = Stat(path);
    EXPECT_EQ(id, path + "," + FormatInt64(st.birthTime) + "," + FormatInt64(st.mtime) + "," +
                      FormatInt64(static_cast<long long>(st.size)));
    const SImage* level0 = bm.GetBitmap(id.c_str(), nullptr);
    SImage read;
    ASSERT_TRUE(PictureFile::Load(read, path.c_str()));
    ASSERT_NE(level0, nullptr);
    ASSERT_EQ(level0->w, 7);
    ASSERT_EQ(level0->h, 5);
    // 35 is the 7 by 5 pixel count; level 0 must hold exactly what a direct load gives.
    EXPECT_TRUE(std::equal(read.buf, read.buf + 35, level0->buf));

    // The same picture written again, then dated ten seconds later: a new entry.
    SImage again = Numbered(7, 5);
    ASSERT_EQ(PictureFile::WritePng(again, path.c_str(), 0, 0), 1);
    const auto when = std::filesystem::last_write_time(path);
    // Moving the time ten seconds forward changes the id although the pixels are the same.
    std::filesystem::last_write_time(path, when + std::chrono::seconds(10));
    std::string changed;
    ASSERT_TRUE(bm.AddFile(path, changed));
    EXPECT_FALSE(changed.empty());
    EXPECT_NE(changed, id);
    // The old entry stays and the new one is appended after it.
    EXPECT_EQ(Ids(bm), (std::vector<std::string>{id, changed}));
}

TEST(BitmapMan, AddFileFailuresAddNothing)
{
    VeriRecorder rec;
    TempDir dir;
    const std::string junk = dir.file("junk.png");
    WriteTestFile(junk, "not a picture at all");
    BitmapMan bm;
    struct Case { std::string path, message, reason; };
    const Case cases[] = {
        {dir.file("missing.png"), "File couldn't be opened: ", "The file does not exist"},
        {junk, "File couldn't be loaded: ", "The picture is damaged or of a kind that cannot be read"},
    };
    for (const Case& c : cases) {
        // Starts out non-empty to show that a failure clears it.
        std::string id = "stale";
        const Outcome added = bm.AddFile(c.path, id);
        EXPECT_FALSE(added) << c.path;
        // The message ends with the path; the reason is separate text.
        EXPECT_EQ(added.message, c.message + c.path);
        EXPECT_EQ(added.reason, c.reason);
        EXPECT_EQ(id, "");
    }
    EXPECT_EQ(bm.GetCount(), 0);
    EXPECT_TRUE(rec.reports.empty());
}
