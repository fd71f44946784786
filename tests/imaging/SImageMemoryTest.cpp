#include "imaging/SImageMemory.h"

#include "imaging/PqAlpha.h"
#include "imaging/SImage.h"
#include "imaging/Vec3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A 1000 by 1000 image (4 MB, large enough to be kept) painted over.
void MakeDirty(SImage& si)
{
    ASSERT_TRUE(si.Create(1000, 1000, 0, 0));
    si.Fill(0xDEADBEEFu);
}

bool AllZero(const uint32_t* p, size_t n) { return std::all_of(p, p + n, [](uint32_t v) { return v == 0; }); }

}  // namespace

// Within a scope a freed large image serves the next one that fits closely, cleared when the
// image asks for it; masks share the same memory.
TEST(SImageMemory, FreedImagesServeTheNextOnesClearedWithinAScope)
{
    SImageMemory::KeepScope keep;
    SImage a;
    MakeDirty(a);
    const uint32_t* kept = a.buf;
    a.Free();

    SImage b;
    ASSERT_TRUE(b.Create(900, 1000));  // asks for zeros, fits in the kept buffer
    EXPECT_EQ(b.buf, kept);
    EXPECT_TRUE(AllZero(b.buf, size_t(b.w) * b.h));
    b.Fill(0x12345678u);
    b.Free();

    // A mask of 4 MB lands in it too, and is zero as a fresh mask is.
    PqAlpha m;
    ASSERT_NE(m.Init(4000, 1000), nullptr);
    EXPECT_EQ(static_cast<const void*>(m.buf), static_cast<const void*>(kept));
    EXPECT_TRUE(std::all_of(m.buf, m.buf + size_t(4000) * 1000, [](uint8_t v) { return v == 0; }));
    m.Free();

    // An image of under half the kept buffer's size is not given it.
    SImage small;
    ASSERT_TRUE(small.Create(600, 600, 0, 0));
    EXPECT_NE(small.buf, kept);
}

// What the images hold is theirs: two live images never share memory, and an image bigger than
// every kept buffer still gets its own memory, cleared.
TEST(SImageMemory, LiveImagesNeverShareAndLargerOnesGetTheirOwn)
{
    SImageMemory::KeepScope keep;
    SImage a, b;
    MakeDirty(a);
    MakeDirty(b);
    const uint32_t* first = a.buf;
    a.Free();
    SImage c;
    ASSERT_TRUE(c.Create(1000, 1000, 0, 0));
    EXPECT_EQ(c.buf, first);
    SImage d;
    ASSERT_TRUE(d.Create(1000, 1000));
    EXPECT_NE(d.buf, c.buf);
    EXPECT_NE(d.buf, b.buf);
    EXPECT_TRUE(AllZero(d.buf, size_t(d.w) * d.h));

    b.Free();
    SImage big;
    ASSERT_TRUE(big.Create(2000, 1000));
    EXPECT_TRUE(AllZero(big.buf, size_t(big.w) * big.h));
}

// Outside a scope images are cleared as asked; the colour shift, which replaces an image's
// buffer, hands the old one back like any other.
TEST(SImageMemory, ImagesOutsideAScopeAndShiftedImagesKeepTheirPixels)
{
    SImage a;
    MakeDirty(a);
    a.Free();
    SImage b;
    ASSERT_TRUE(b.Create(1000, 1000));
    EXPECT_TRUE(AllZero(b.buf, size_t(b.w) * b.h));

    SImageMemory::KeepScope keep;
    SImage c;
    ASSERT_TRUE(c.Create(1000, 1000, 0xFF204060u));
    const uint32_t* before = c.buf;
    ASSERT_TRUE(c.ColorShift(Vec3(119.5f, 120, 120), 0.5f));
    EXPECT_NE(c.buf, before);
    EXPECT_EQ(c.buf[12345] >> 24, 0x7Fu);  // half the opacity
    SImage d;
    ASSERT_TRUE(d.Create(1000, 1000));
    EXPECT_EQ(d.buf, before);
    EXPECT_TRUE(AllZero(d.buf, size_t(d.w) * d.h));
}

// A scope may let the memory keep more than the default, as an export does for its pieces'
// images; what it kept beyond the others' figure goes back when it ends, and the rest when the
// last scope ends.
TEST(SImageMemory, AScopeKeepsUpToItsFigureAndGivesTheRestBackWhenItEnds)
{
    constexpr size_t kMb = size_t(1) << 20;
    const size_t each = size_t(1000) * 1000 * 4;
    ASSERT_EQ(SImageMemory::KeptBytes(), 0u);
    SImageMemory::KeepScope small;
    {
        SImageMemory::KeepScope large(64 * kMb);
        std::vector<SImage> images(12);  // 48 MB, twice what the default keeps
        for (SImage& si : images) MakeDirty(si);
        for (SImage& si : images) si.Free();
        EXPECT_EQ(SImageMemory::KeptBytes(), images.size() * each);

        // A request none serves returns the smaller kept buffers only as far as it needs room
        // beside them: here there is room, so they all stay and serve the next images.
        SImage big;
        ASSERT_TRUE(big.Create(3000, 1000));
        EXPECT_EQ(SImageMemory::KeptBytes(), images.size() * each);
        SImage again;
        ASSERT_TRUE(again.Create(1000, 1000));
        EXPECT_TRUE(AllZero(again.buf, size_t(again.w) * again.h));
        EXPECT_EQ(SImageMemory::KeptBytes(), (images.size() - 1) * each);
        again.Free();
        big.Free();
    }
    EXPECT_LE(SImageMemory::KeptBytes(), SImageMemory::kKeepDefault);
    EXPECT_GT(SImageMemory::KeptBytes(), SImageMemory::kKeepDefault - 2 * each);
}

// Under the default figure a request none serves makes room for itself among the kept
// buffers by returning the smallest, and the kept ones never pass the figure.
TEST(SImageMemory, KeptBuffersMakeRoomForALargerOneWithinTheDefault)
{
    {
        SImageMemory::KeepScope keep;
        std::vector<SImage> images(5);  // 20 MB of the 24 that are kept
        for (SImage& si : images) MakeDirty(si);
        for (SImage& si : images) si.Free();
        ASSERT_EQ(SImageMemory::KeptBytes(), images.size() * size_t(4000000));

        SImage big;
        ASSERT_TRUE(big.Create(2500, 1000));  // 10 MB: room for it takes two of the kept
        EXPECT_TRUE(AllZero(big.buf, size_t(big.w) * big.h));
        EXPECT_EQ(SImageMemory::KeptBytes(), size_t(3) * 4000000);
        big.Free();
        EXPECT_EQ(SImageMemory::KeptBytes(), size_t(3) * 4000000 + size_t(10000000));
        EXPECT_LE(SImageMemory::KeptBytes(), SImageMemory::kKeepDefault);
    }
    EXPECT_EQ(SImageMemory::KeptBytes(), 0u);
}
