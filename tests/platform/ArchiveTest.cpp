#include "platform/Archive.h"

#include <gtest/gtest.h>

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
    std::vector<uint8_t> out = f.Detach();
    EXPECT_EQ(out, (std::vector<uint8_t>{9, 8, 7}));
    EXPECT_EQ(f.GetLength(), 0u);
}
