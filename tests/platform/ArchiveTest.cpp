/*
 * Tests Archive, which writes and reads values in a fixed little-endian binary form over a
 * MemFile, and MemFile itself. MemFile is an in-memory file with a position; it grows as it is
 * written, can take over or hand back its bytes, and can reserve room ahead. Reads that run past
 * the data throw ArchiveError.
 */
#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> StoreString(const std::string& s)
{
    MemFile f;
    Archive ar(f, Archive::Store);
    ar << s;
    return f.Detach();
}

} // namespace

TEST(Archive, NumbersAreLittleEndian)
{
    MemFile f;
    Archive ar(f, Archive::Store);
    ar << int32_t(0x01020304) << int16_t(-2) << 1.0f << uint32_t(0xA0B0C0D0);
    // int16 -2 is stored as FE FF, and 1.0f as the bits 0x3F800000, low byte first.
    const std::vector<uint8_t> expect = {0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0x00, 0x00,
                                         0x80, 0x3F, 0xD0, 0xC0, 0xB0, 0xA0};
    EXPECT_EQ(f.Bytes(), expect);

    f.SeekToBegin();
    Archive in(f, Archive::Load);
    int32_t i;
    int16_t s;
    float x;
    uint32_t u;
    in >> i >> s >> x >> u;
    EXPECT_EQ(i, 0x01020304);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(u, 0xA0B0C0D0u);
}

TEST(Archive, StringPrefixAtEveryBoundary)
{
    struct Case {
        size_t len;
        std::vector<uint8_t> prefix;
    };
    // Lengths below 255 take one byte, and 255 escapes to a 16-bit length holding up to 65533.
    // 0xFFFF escapes again to a 32-bit length, so 70000 = 0x00011170 is written 70 11 01 00.
    const Case cases[] = {
        {0, {0}},
        {254, {254}},
        {255, {255, 0xFF, 0x00}},
        {65533, {255, 0xFD, 0xFF}},
        {65534, {255, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {255, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        const std::string s(c.len, 'q');
        std::vector<uint8_t> bytes = StoreString(s);
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.len) << c.len;
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin())) << c.len;

        MemFile f(bytes);
        Archive in(f, Archive::Load);
        std::string back;
        in >> back;
        EXPECT_EQ(back, s) << c.len;
        // The reader must stop exactly at the end of the string.
        EXPECT_EQ(in.Remaining(), 0u);
    }
}

TEST(Archive, ReadingPastTheEndThrowsArchiveError)
{
    MemFile f(std::vector<uint8_t>{1, 2, 3});
    Archive in(f, Archive::Load);
    int32_t v;
    EXPECT_THROW(in >> v, ArchiveError);

    // A string whose prefix claims more than the stream holds is refused before allocating.
    MemFile g(std::vector<uint8_t>{255, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'});
    Archive in2(g, Archive::Load);
    std::string s;
    EXPECT_THROW(in2 >> s, ArchiveError);
}

TEST(MemFile, AttachAndDetach)
{
    MemFile f;
    f.Attach({9, 8, 7});
    uint8_t b[2];
    EXPECT_EQ(f.Read(b, 2), 2u);
    EXPECT_EQ(f.Remaining(), 1u);
    // Detach hands back all bytes whatever the position and leaves the file empty.
    std::vector<uint8_t> out = f.Detach();
    EXPECT_EQ(out, (std::vector<uint8_t>{9, 8, 7}));
    EXPECT_EQ(f.GetLength(), 0u);

    // Bytes taken over are written over and past, as the file's own.
    MemFile g(std::vector<uint8_t>{1, 2, 3, 4});
    const uint8_t more[] = {5, 6, 7, 8, 9, 10};
    g.Seek(2);
    // Position 2 overwrites the 3. The seek to 4 is the end, so the loop appends 1800 bytes.
    g.Write(more, 1);
    g.Seek(4);
    for (int i = 0; i < 300; i++) g.Write(more, sizeof more);
    std::vector<uint8_t> want = {1, 2, 5, 4};
    for (int i = 0; i < 300; i++) want.insert(want.end(), more, more + sizeof more);
    EXPECT_TRUE(g.Bytes() == want);
    MemFile h(std::move(g));
    // Moving leaves the source empty.
    EXPECT_EQ(g.GetLength(), 0u);
    EXPECT_TRUE(h.Detach() == want);
}

// Writes of every size, across many growths of the buffer and after seeking back into what is
// written, keep exactly the bytes a plain vector would hold; reserving room first or midway
// changes nothing in them.
TEST(MemFile, GrowingKeepsEveryByteWrittenAndOverwritten)
{
    struct Case {
        size_t reserveFirst, reserveMidway;
        size_t biggest;  // the longest single write
    } cases[] = {{0, 0, 7}, {0, 0, 70000}, {1 << 20, 0, 300}, {0, 5 << 20, 5000}, {16, 3, 1 << 21}};
    for (const Case& c : cases) {
        MemFile f;
        f.Reserve(c.reserveFirst);
        std::vector<uint8_t> model, chunk;
        uint32_t seed = 12345;
        // A fixed linear congruential sequence, so every run writes the same data.
        const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
        for (int step = 0; step < 400; step++) {
            // Chunk sizes run from 1 to biggest bytes.
            chunk.resize(1 + next() % c.biggest);
            for (uint8_t& b : chunk) b = uint8_t(next() >> 24);
            // Now and then the write goes back into the file and may run past its end.
            const size_t at = step % 7 == 6 && !model.empty() ? next() % model.size() : model.size();
            f.Seek(at);
            f.Write(chunk.data(), chunk.size());
            // The model grows only when a write runs past its end, as the file must.
            if (model.size() < at + chunk.size()) model.resize(at + chunk.size());
            std::copy(chunk.begin(), chunk.end(), model.begin() + ptrdiff_t(at));
            ASSERT_EQ(f.GetPosition(), at + chunk.size());
            // Reserving after data is written must keep that data.
            if (step == 200) f.Reserve(c.reserveMidway);
        }
        ASSERT_EQ(f.GetLength(), model.size());
        EXPECT_TRUE(f.Bytes() == model) << "longest write " << c.biggest;
        // Data() must point at the bytes as one contiguous block.
        EXPECT_EQ(std::memcmp(f.Data(), model.data(), model.size()), 0);
        f.SeekToBegin();
        std::vector<uint8_t> back(model.size());
        EXPECT_EQ(f.Read(back.data(), back.size()), model.size());
        EXPECT_TRUE(back == model);
        EXPECT_TRUE(f.Detach() == model);
        EXPECT_EQ(f.GetLength(), 0u);
    }
}
