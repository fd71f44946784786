/*
 * Tests SImage, a pixel image held as one row-major block of uint32_t values, covering creation,
 * pixel lookup, moves, clipped copies, fixed-amount blending, rectangle fills, its archive record
 * and exchange with PixelBuffer. A VeriRecorder in scope catches fatal-error reports, so each test
 * can tell failures that raise a report from those that only return 0. Numbered gives every pixel
 * a value built from its coordinates, so a copied pixel shows where it came from, and Record
 * writes raw record bytes so Read can be fed damaged headers.
 */
#include "imaging/SImage.h"

#include "VeriRecorder.h"
#include "platform/Archive.h"
#include "platform/window/PixelBuffer.h"

#include <gtest/gtest.h>

namespace {

// A w by h image whose pixel (x, y) is 0xFF000000 | y << 8 | x.
SImage Numbered(int w, int h)
{
    SImage si;
    si.Create(w, h, 0, 0);
    // Pixel (2, 1) of a 3 by 2 image gets 0xFF000102, the value the copy and archive tests look
    // for.
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) *si.Pixel(x, y) = 0xFF000000u | uint32_t(y) << 8 | uint32_t(x);
    return si;
}

// Writes the header Read expects: three int32 values (version, width, height), 12 bytes in all. It
// then writes pixelBytes filler bytes whatever the header claims, and the values i * 7 wrap modulo
// 256.
std::vector<uint8_t> Record(int32_t version, int32_t w, int32_t h, size_t pixelBytes)
{
    MemFile f;
    Archive ar(f, Archive::Store);
    ar << version << w << h;
    for (size_t i = 0; i < pixelBytes; i++) ar << uint8_t(i * 7);
    return f.Detach();
}

} // namespace

TEST(SImage, CreateTable)
{
    const struct {
        int w, h;
        int fill;
        int valid;
    } cases[] = {{3, 2, 1, 1}, {1, 1, 0, 1}, {0, 5, 1, 0}, {4, 0, 1, 0}, {-1, 3, 1, 0}};
    VeriRecorder rec;
    for (const auto& c : cases) {
        SImage si;
        // A previous 8 by 8 buffer shows that a bad size still drops what was there.
        si.Create(8, 8);  // replaced by the new size
        // Create answers 1 even for zero or negative sizes, which leave w, h and buf empty rather
        // than failing.
        EXPECT_EQ(si.Create(c.w, c.h, 0x11223344u, c.fill), 1);
        EXPECT_EQ(si.IsValid(), c.valid) << c.w << "x" << c.h;
        EXPECT_EQ(si.w, c.valid ? c.w : 0);
        EXPECT_EQ(si.h, c.valid ? c.h : 0);
        EXPECT_EQ(si.buf == nullptr, c.valid == 0);
        if (c.valid && c.fill) {
            EXPECT_EQ(*si.Pixel(c.w - 1, c.h - 1), 0x11223344u);
            EXPECT_EQ(si.Fill(0x11223344u), c.w * c.h);
        }
    }
    EXPECT_TRUE(rec.reports.empty());
    SImage plain;
    plain.Create(2, 2);
    EXPECT_EQ(*plain.Pixel(1, 1), 0u);  // size alone: transparent
}

TEST(SImage, TooLargeReportsOutOfMemoryAndLeavesItEmpty)
{
    VeriRecorder rec;
    SImage si;
    si.Create(2, 2);
    // 2^15 by 2^15 is 2^30 pixels, 4 GiB at four bytes each. With no trace pushed, the report's
    // error sequence is empty.
    EXPECT_EQ(si.Create(1 << 15, 1 << 15), 0);
    EXPECT_TRUE(rec.Reported("not enough memory to complete operation"));
    EXPECT_NE(rec.reports[0].find("Error sequence: \r\n"), std::string::npos);
    EXPECT_EQ(si.buf, nullptr);
    EXPECT_EQ(si.w, 0);
    EXPECT_EQ(si.Fill(1), 0);
}

TEST(SImage, PixelOutsideIsNull)
{
    SImage si = Numbered(3, 2);
    const Point outside[] = {{3, 0}, {0, -1}, {-1, 0}, {0, 2}, {3, 2}};
    for (Point p : outside) EXPECT_EQ(si.Pixel(p.x, p.y), nullptr) << p.x << "," << p.y;
    // The index is y * w + x = 1 * 3 + 2 = 5, and Pixel answers only for 0 <= x < w and 0 <= y <
    // h.
    EXPECT_EQ(si.Pixel(2, 1), si.buf + 5);
    EXPECT_EQ(SImage().Pixel(0, 0), nullptr);
}

TEST(SImage, MoveTakesTheBuffer)
{
    SImage a = Numbered(2, 2);
    uint32_t* p = a.buf;
    SImage b(std::move(a));
    EXPECT_EQ(b.buf, p);
    EXPECT_EQ(a.buf, nullptr);
    EXPECT_EQ(a.w, 0);
    a = std::move(b);
    EXPECT_EQ(a.buf, p);
    EXPECT_EQ(a.w, 2);
}

TEST(SImage, CopyIsClippedToTheDestination)
{
    const SImage src = Numbered(3, 2);
    SImage whole;
    // The pointer form gives the destination the source's size before copying, so an empty image
    // receives all of it.
    EXPECT_EQ(src.Copy(&whole), 1);
    ASSERT_EQ(whole.w, 3);
    EXPECT_EQ(*whole.Pixel(2, 1), *src.Pixel(2, 1));

    const struct {
        Point offset;
        Point probe;      // a destination pixel
        uint32_t expect;  // its value afterwards
    } cases[] = {
        {{0, 0}, {2, 1}, 0xFF000102u},
        {{-1, -1}, {0, 0}, 0xFF000101u},  // the source's (1, 1) lands on (0, 0)
        {{-1, -1}, {2, 0}, 0x55u},        // beyond the source: untouched
        {{2, 3}, {3, 3}, 0xFF000001u},
        {{2, 3}, {1, 3}, 0x55u},
        {{4, 0}, {3, 0}, 0x55u},          // entirely outside
    };
    for (const auto& c : cases) {
        SImage dst;
        dst.Create(4, 4, 0x55u);
        // The source's top-left lands at offset in dst. For offset (2, 3), dst (3, 3) takes src
        // (1, 0) = 0xFF000001, while dst (1, 3) would take src (-1, 0) and keeps 0x55; a wholly
        // clipped copy still answers 1.
        EXPECT_EQ(src.Copy(dst, c.offset), 1);
        EXPECT_EQ(*dst.Pixel(c.probe.x, c.probe.y), c.expect) << c.offset.x << "," << c.offset.y;
    }
}

TEST(SImage, CopyIntoAnEmptyImageIsATracedFailure)
{
    VeriRecorder rec;
    SImage empty;
    // Both copy forms report and answer 0 when the destination has no buffer, one report each.
    EXPECT_EQ(Numbered(2, 2).Copy(empty, {0, 0}), 0);
    EXPECT_TRUE(rec.Reported("dst.buf!=NULL"));
    EXPECT_EQ(Numbered(2, 2).CopyA(empty, {0, 0}), 0);
    EXPECT_EQ(rec.reports.size(), 2u);
}

TEST(SImage, CopyAMixesAFixedAmount)
{
    const struct {
        uint32_t src, dst, expect;
    } cases[] = {
        {0xFFFFFFFFu, 0x00000000u, 0xFF9B9B9Bu},  // opaque: alpha 255, colour 155/255
        {0xFF000000u, 0xFFFFFFFFu, 0xFF646464u},
        {0x00000000u, 0xFFFFFFFFu, 0x64646464u},  // transparent over opaque: alpha 100
        {0x80402000u, 0x80808080u, 0xE4594532u},
    };
    for (const auto& c : cases) {
        SImage s, d;
        s.Create(1, 1, c.src);
        d.Create(1, 1, c.dst);
        // Colour channels weigh source 155 and destination 100 out of 255, truncated after the
        // sum: red in the last case is (64 * 155 + 128 * 100) / 255 = 89 = 0x59.
        s.CopyA(d, {0, 0});
        EXPECT_EQ(*d.Pixel(0, 0), c.expect) << std::hex << c.src << " over " << c.dst;
    }
}

TEST(SImage, FillRectIsClipped)
{
    SImage si;
    si.Create(4, 3);
    // Rect is left, top, right, bottom with right and bottom exclusive, so the fill is clipped to
    // columns 0..1 and rows 1..2 here.
    si.FillRect(Rect(-2, 1, 2, 10), 7);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 4; x++) EXPECT_EQ(*si.Pixel(x, y), (y >= 1 && x < 2) ? 7u : 0u) << x << "," << y;
    si.FillRect(Rect(5, 5, 9, 9), 9);  // outside: nothing
    si.FillRect(Rect(3, 2, 1, 0), 9);  // inverted: nothing
    EXPECT_EQ(*si.Pixel(3, 2), 0u);
}

TEST(SImage, ArchiveRoundTrip)
{
    const SImage src = Numbered(3, 2);
    MemFile f;
    Archive out(f, Archive::Store);
    EXPECT_EQ(src.Write(out), 1);
    ASSERT_EQ(f.GetLength(), 12u + 24u);
    // Pixels follow the 12-byte header as little-endian uint32 values, so 0xFF000102 at index 5 is
    // stored as 02 01 00 FF.
    EXPECT_EQ(f.Bytes()[12 + 4 * 5], 2);     // pixel (2, 1): blue byte first
    EXPECT_EQ(f.Bytes()[12 + 4 * 5 + 3], 0xFF);
    f.SeekToBegin();
    Archive in(f, Archive::Load);
    SImage back;
    EXPECT_EQ(back.Read(in), 1);
    ASSERT_EQ(back.w, 3);
    ASSERT_EQ(back.h, 2);
    for (int i = 0; i < 6; i++) EXPECT_EQ(back.buf[i], src.buf[i]);
}

TEST(SImage, DamagedRecordsFailWithoutReport)
{
    // Each record must fail quietly and drop the old 2 by 2 buffer: a version above 1, a dimension
    // at or below 0, 2^30 pixels, 30000 by 30000 with only 16 bytes behind it, or 15 pixel bytes
    // where 2 by 2 needs 16.
    const struct {
        int32_t version, w, h;
        size_t pixels;
        const char* what;
    } cases[] = {
        {2, 1, 1, 4, "newer version"},
        {1, 0, 1, 0, "no width"},
        {1, 1, -3, 0, "negative height"},
        {1, 1 << 15, 1 << 15, 0, "2^30 pixels"},
        {1, -65536, -65536, 0, "size whose product is positive"},
        {1, 30000, 30000, 16, "claims far more than the archive holds"},
        {1, 2, 2, 15, "one byte short"},
    };
    VeriRecorder rec;
    for (const auto& c : cases) {
        MemFile f(Record(c.version, c.w, c.h, c.pixels));
        Archive in(f, Archive::Load);
        SImage si;
        si.Create(2, 2);
        EXPECT_EQ(si.Read(in), 0) << c.what;
        EXPECT_EQ(si.buf, nullptr) << c.what;
    }
    EXPECT_TRUE(rec.reports.empty());
    // An older version and an exact pixel block are fine.
    MemFile ok(Record(0, 2, 1, 8));
    Archive in(ok, Archive::Load);
    SImage si;
    EXPECT_EQ(si.Read(in), 1);
    EXPECT_EQ(si.w, 2);
    // A record cut inside its header is the archive's own error.
    MemFile cut(std::vector<uint8_t>{1, 0, 0, 0, 2, 0});
    Archive in2(cut, Archive::Load);
    // The six bytes hold the version and half of the width, so the archive throws rather than Read
    // answering 0.
    EXPECT_THROW((void)si.Read(in2), ArchiveError);
}

TEST(SImage, WriteOfAnEmptyImageIsATracedFailure)
{
    VeriRecorder rec;
    MemFile f;
    Archive out(f, Archive::Store);
    // Write reports and answers 0 for an empty image, yet the 12-byte header is still written.
    EXPECT_EQ(SImage().Write(out), 0);
    EXPECT_TRUE(rec.Reported("buf!=NULL"));
    EXPECT_EQ(f.GetLength(), 12u);  // the record stays whole
    EXPECT_EQ(SImage().GetMemSize(), 0u);
    EXPECT_EQ(Numbered(3, 2).GetMemSize(), 24u);
}

TEST(SImage, PixelBufferExchange)
{
    PixelBuffer raw;
    raw.width = 2;
    raw.height = 1;
    raw.pixels = {0x00123456u, 0x80FFFFFFu};
    SImage si;
    // FromPixelBuffer sets alpha to 0xFF and keeps the colour bytes, as both pixels show.
    EXPECT_EQ(si.FromPixelBuffer(raw), 1);
    ASSERT_EQ(si.w, 2);
    EXPECT_EQ(si.buf[0], 0xFF123456u);  // opaque
    EXPECT_EQ(si.buf[1], 0xFFFFFFFFu);

    PixelBuffer back;
    EXPECT_EQ(si.ToPixelBuffer(back), 1);
    EXPECT_EQ(back.width, 2);
    EXPECT_EQ(back.height, 1);
    EXPECT_EQ(back.pixels, (std::vector<uint32_t>{0xFF123456u, 0xFFFFFFFFu}));

    raw.pixels.pop_back();  // fewer pixels than the size says
    // A pixel list shorter than width * height fails and leaves the image empty. An empty image
    // then fails ToPixelBuffer, with the target's pixel list cleared.
    EXPECT_EQ(si.FromPixelBuffer(raw), 0);
    EXPECT_EQ(si.buf, nullptr);
    EXPECT_EQ(si.ToPixelBuffer(back), 0);
    EXPECT_TRUE(back.pixels.empty());
}
