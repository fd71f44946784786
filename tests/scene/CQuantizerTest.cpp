/*
 * Checks that the colour quantizer builds a palette from packed bitmaps or from single colours.
 * 24-bit pixels are read directly, and 1-, 4- and 8-bit pixels through their colour table. More
 * colours than the maximum are folded into averages. The helpers write the 40-byte bitmap header
 * by hand, so each test sets depth, table and rows, and can damage single header fields to see the
 * bitmap refused.
 */
#include "scene/CQuantizer.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

// Writes x low byte first, the order the header fields and table entries are stored in.
void PutU32(std::vector<uint8_t>& v, size_t at, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

// A packed bitmap of the given depth: header, the colour table (blue, green, red, 0 per
// entry) and rows of the given bytes, each padded to 4 bytes.
std::vector<uint8_t> MakeDib(int width, int height, int bits, const std::vector<uint32_t>& table,
                             const std::vector<std::vector<uint8_t>>& rows)
{
    // Rows are padded to whole 32-bit words: width 9 at 1 bit gives (9 + 31) / 32 * 4 = 4 bytes,
    // width 5 at 24 bits gives (120 + 31) / 32 * 4 = 16.
    size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    std::vector<uint8_t> dib(40 + 4 * table.size() + stride * height);
    // Header size 40, width, height, one plane at offset 12, bit depth at 14 and table count at
    // 32; the compression field at 16 stays 0.
    PutU32(dib, 0, 40);
    PutU32(dib, 4, width);
    PutU32(dib, 8, height);
    dib[12] = 1;
    dib[14] = static_cast<uint8_t>(bits);
    PutU32(dib, 32, static_cast<uint32_t>(table.size()));
    for (size_t i = 0; i < table.size(); ++i)
        PutU32(dib, 40 + 4 * i, table[i]);  // 0x00RRGGBB is blue, green, red, 0 in memory
    uint8_t* px = dib.data() + 40 + 4 * table.size();
    for (size_t y = 0; y < rows.size(); ++y)
        std::copy(rows[y].begin(), rows[y].end(), px + y * stride);
    return dib;
}

// A 24-bit bitmap of one row holding the colours 0x00RRGGBB.
std::vector<uint8_t> Dib24(const std::vector<uint32_t>& colors)
{
    std::vector<uint8_t> row;
    for (uint32_t c : colors) {
        row.push_back(static_cast<uint8_t>(c));
        row.push_back(static_cast<uint8_t>(c >> 8));
        row.push_back(static_cast<uint8_t>(c >> 16));
    }
    return MakeDib(static_cast<int>(colors.size()), 1, 24, {}, {row});
}

uint32_t Rgb(const PaletteEntry& e)
{
    return (e.red << 16) | (e.green << 8) | e.blue;
}

std::set<uint32_t> Palette(const CQuantizer& q)
{
    std::set<uint32_t> out;
    for (const PaletteEntry& e : q.ColorTable()) {
        // Every entry must keep reserved at 0; the set drops duplicates, so a size below
        // GetColorCount would show a repeated entry.
        EXPECT_EQ(e.reserved, 0);
        out.insert(Rgb(e));
    }
    return out;
}

TEST(CQuantizer, FewColoursStayExact)
{
    CQuantizer q(16, 8);
    auto dib = Dib24({0xff0000, 0x00ff00, 0x0000ff, 0xff0000, 0x00ff00});
    ASSERT_EQ(q.ProcessImage(dib.data(), dib.size()), 1);
    EXPECT_EQ(q.GetColorCount(), 3);
    EXPECT_EQ(Palette(q), (std::set<uint32_t>{0xff0000, 0x00ff00, 0x0000ff}));
}

TEST(CQuantizer, ManyColoursReduceToTheMaximumWithAverages)
{
    std::vector<uint32_t> colors;
    // 300 colours spread by the multipliers 97 and 31, far above the maximum of 16.
    for (int i = 0; i < 300; ++i)
        colors.push_back(static_cast<uint32_t>((i * 97 % 256) << 16 | (i * 31 % 256) << 8 | i % 256));
    CQuantizer q(16, 8);
    auto dib = Dib24(colors);
    ASSERT_EQ(q.ProcessImage(dib.data(), dib.size()), 1);
    EXPECT_GT(q.GetColorCount(), 1);
    EXPECT_LE(q.GetColorCount(), 16);
    EXPECT_EQ(static_cast<int>(Palette(q).size()), q.GetColorCount());

    // Two close shades folded together give their average.
    CQuantizer two(1, 8);
    two.AddColor(100, 0, 0);
    two.AddColor(102, 0, 0);
    ASSERT_EQ(two.GetColorCount(), 1);
    // 100 and 102 average to 101, which is 0x65 in the red byte.
    EXPECT_EQ(Rgb(two.ColorTable()[0]), 0x650000u);
}

TEST(CQuantizer, PaletteBitmapsReadTheirColourTable)
{
    const std::vector<uint32_t> table{0x102030, 0xa0b0c0, 0xffffff, 0x000080};
    // At 1 and 4 bits the first pixel sits in the high bits of the byte.
    struct Case {
        int bits;
        int width;
        std::vector<uint8_t> row;
        std::vector<uint32_t> table;
        std::set<uint32_t> expect;
    } cases[] = {
        {1, 9, {0x80, 0x00}, {table[0], table[1]}, {0x102030, 0xa0b0c0}},
        {1, 3, {0x00}, {table[0], table[1]}, {0x102030}},
        {4, 3, {0x30, 0x30}, table, {0x102030, 0x000080}},
        {8, 3, {2, 2, 1}, table, {0xffffff, 0xa0b0c0}},
    };
    // The rows decode as follows. At 1 bit, 0x80 0x00 gives index 1 then eight 0s, and 0x00 gives
    // three 0s. At 4 bits, 0x30 0x30 gives 3, 0, 3. At 8 bits the row gives 2, 2, 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        CQuantizer q(256, 8);
        auto dib = MakeDib(c.width, 1, c.bits, c.table, {c.row});
        ASSERT_EQ(q.ProcessImage(dib.data(), dib.size()), 1);
        EXPECT_EQ(Palette(q), c.expect);
    }
}

TEST(CQuantizer, UnsupportedOrDamagedBitmapsAreRefused)
{
    CQuantizer q(16, 8);
    // Refused in turn: 16 bits per pixel, compression 1 at offset 16, a height of 0x7fffffff, a
    // table count of 0xffffffff, and 39 bytes, one short of the header.
    auto dib16 = MakeDib(2, 1, 16, {}, {{1, 2, 3, 4}});
    EXPECT_EQ(q.ProcessImage(dib16.data(), dib16.size()), 0);
    auto rle = Dib24({0x123456});
    PutU32(rle, 16, 1);
    EXPECT_EQ(q.ProcessImage(rle.data(), rle.size()), 0);
    auto tall = Dib24({0x123456});
    PutU32(tall, 8, 0x7fffffff);  // rows the data cannot hold
    EXPECT_EQ(q.ProcessImage(tall.data(), tall.size()), 0);
    auto wideTable = MakeDib(1, 1, 8, {0x1}, {{0}});
    PutU32(wideTable, 32, 0xffffffff);
    EXPECT_EQ(q.ProcessImage(wideTable.data(), wideTable.size()), 0);
    EXPECT_EQ(q.ProcessImage(dib16.data(), 39), 0);
    EXPECT_EQ(q.GetColorCount(), 0);
}

TEST(CQuantizer, IndicesPastTheTableAreSkipped)
{
    CQuantizer q(16, 8);
    // Indices 7 and 255 lie past the two-entry table, so only index 0 adds a colour.
    auto dib = MakeDib(3, 1, 8, {0x112233, 0x445566}, {{0, 7, 255}});
    ASSERT_EQ(q.ProcessImage(dib.data(), dib.size()), 1);
    EXPECT_EQ(Palette(q), std::set<uint32_t>{0x112233});
}

// Maxima and depths that leave nothing to fold must still end, within the maximum when it
// can be met.
TEST(CQuantizer, ReductionAlwaysEnds)
{
    const std::vector<uint32_t> eight{0x000000, 0x0000ff, 0x00ff00, 0x00ffff,
                                      0xff0000, 0xff00ff, 0xffff00, 0xffffff};
    auto dib = Dib24(eight);
    struct Case {
        int maxcolors, colorbits, expect;
    } cases[] = {{1, 8, 1}, {4, 8, 1}, {8, 8, 8}, {2, 1, 1}, {0, 8, 1}, {-5, 3, 1}, {8, 0, 8}};
    // On the eight cube corners, a maximum of 4 ends at 1, so the count may fall below the
    // maximum. Maxima of 0 or less also end at 1, while 0 bits keeps all 8.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxcolors << " colours, " << c.colorbits << " bits");
        CQuantizer q(c.maxcolors, c.colorbits);
        ASSERT_EQ(q.ProcessImage(dib.data(), dib.size()), 1);
        EXPECT_EQ(q.GetColorCount(), c.expect);
    }
}

TEST(CQuantizer, ColourBitsSetTheFinestDistinction)
{
    // 0x80 and 0x81 differ only in the lowest bit: distinct at 8 bits (also when more is asked).
    for (auto [bits, expect] : {std::tuple{1, 1}, std::tuple{7, 1}, std::tuple{8, 2}, std::tuple{30, 2}}) {
        // At 7 bits or fewer the two reds merge; 30 bits behaves as 8.
        CQuantizer q(256, bits);
        q.AddColor(0x80, 0, 0);
        q.AddColor(0x81, 0, 0);
        EXPECT_EQ(q.GetColorCount(), expect) << bits;
    }
}

}  // namespace
