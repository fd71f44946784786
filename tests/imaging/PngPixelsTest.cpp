// PNG bytes in memory to and from plain straight-alpha pixel buffers (how pictures travel
// through the clipboard).
#include "imaging/PictureFile.h"
#include "imaging/SImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PngPixels, RoundTripKeepsEveryStraightValue)
{
    // Translucent and transparent pixels keep their colour exactly: nothing is premultiplied
    // on the way, and the highest channel values survive.
    PixelBuffer pb(3, 2);
    const uint32_t px[6] = {0xFFFFFFFF, 0x80FF0000, 0x00000000, 0x01020304, 0xFF000000, 0xC0604020};
    for (int i = 0; i < 6; i++) pb.pixels[i] = px[i];
    std::vector<uint8_t> png = PictureFile::EncPng(pb);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::string(png.begin(), png.begin() + 8), std::string("\x89PNG\r\n\x1a\n", 8));

    std::optional<PixelBuffer> back = PictureFile::DecPng(png);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width, 3);
    ASSERT_EQ(back->height, 2);
    for (int i = 0; i < 6; i++) EXPECT_EQ(back->pixels[i], px[i]) << i;
}

TEST(PngPixels, OpaqueFileDecodesWithFullAlpha)
{
    TempDir dir;
    SImage si;
    si.Create(2, 1, 0, 0);
    si.buf[0] = 0xFF102030;
    si.buf[1] = 0xFF405060;
    ASSERT_EQ(PictureFile::WritePng(si, dir.file("rgb.png").c_str(), 1, 0), 1);
    const std::string file = ReadTestFile(dir.file("rgb.png"));
    std::optional<PixelBuffer> pb = PictureFile::DecPng(std::vector<uint8_t>(file.begin(), file.end()));
    ASSERT_TRUE(pb);
    EXPECT_EQ(pb->At(0, 0), 0xFF102030u);
    EXPECT_EQ(pb->At(1, 0), 0xFF405060u);
}

TEST(PngPixels, EmptyOrDamagedGivesNothing)
{
    EXPECT_TRUE(PictureFile::EncPng(PixelBuffer()).empty());
    std::vector<uint8_t> png = PictureFile::EncPng(PixelBuffer(4, 4, 0xFF00FF00));
    ASSERT_FALSE(png.empty());
    EXPECT_FALSE(PictureFile::DecPng({}));
    EXPECT_FALSE(PictureFile::DecPng(std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2)));
    EXPECT_FALSE(PictureFile::DecPng(std::vector<uint8_t>(64, 0x42)));
}

}  // namespace
