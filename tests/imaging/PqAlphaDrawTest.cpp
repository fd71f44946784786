/*
 * Checks how a coverage mask is drawn into a premultiplied ARGB image: one pixel per blend mode,
 * the clipping of a mask placed partly or wholly off the image, and a tone table that can change
 * pixels outside the mask. Each case builds a fresh image and mask with Create and Init, sets mask
 * bytes through buf, calls Draw with a position, colour, optional table and mode, then reads
 * pixels back through buf, alpha in the top byte.
 */
#include "imaging/PqAlpha.h"
#include "imaging/SImage.h"

#include <gtest/gtest.h>

namespace {

struct DrawCase {
    const char* what;
    uint32_t before;  // the premultiplied pixel under the mask
    uint8_t q;        // the mask value
    // The drawing colour, alpha in the top byte.
    uint32_t argb;
    int mode;
    uint32_t after;
};

TEST(PqAlphaDraw, ModesPerPixel)
{
    // Under replace, coverage times the colour's alpha sets the result: mask 128 with opaque blue
    // and mask 255 with half-alpha blue both give 0x80000080, while mask 0 leaves the pixel.
    const DrawCase cases[] = {
        {"replace, full coverage", 0x00000000u, 255, 0xFF0000FFu, PqAlpha::kReplace, 0xFF0000FFu},
        {"replace, half coverage", 0x00000000u, 128, 0xFF0000FFu, PqAlpha::kReplace, 0x80000080u},
        {"replace, colour alpha scales coverage", 0x00000000u, 255, 0x800000FFu, PqAlpha::kReplace, 0x80000080u},
        {"replace, no coverage leaves the pixel", 0x12345678u, 0, 0xFF0000FFu, PqAlpha::kReplace, 0x12345678u},
        {"over an opaque pixel", 0xFFFF0000u, 128, 0xFF0000FFu, PqAlpha::kOver, 0xFF7F007Fu},
        {"behind an opaque pixel changes nothing", 0xFFFF0000u, 255, 0xFF0000FFu, PqAlpha::kBehind, 0xFFFF0000u},
        {"behind a transparent pixel", 0x00000000u, 255, 0xFF0000FFu, PqAlpha::kBehind, 0xFF0000FEu},
        {"inside a transparent pixel changes nothing", 0x00000000u, 255, 0xFF0000FFu, PqAlpha::kInside, 0u},
        {"inside keeps alpha", 0x80800000u, 255, 0xFF0000FFu, PqAlpha::kInside, 0x8000007Fu},
    };
    for (const DrawCase& c : cases) {
        SImage img;
        ASSERT_TRUE(img.Create(1, 1, c.before));
        PqAlpha m;
        ASSERT_NE(m.Init(1, 1), nullptr);
        m.buf[0] = c.q;
        m.Draw(img, Point(0, 0), c.argb, nullptr, c.mode);
        EXPECT_EQ(img.buf[0], c.after) << c.what;
    }
}

TEST(PqAlphaDraw, PlacementClipsToTheImage)
{
    SImage img;
    ASSERT_TRUE(img.Create(4, 4, 0));
    PqAlpha m;
    ASSERT_NE(m.Init(3, 3), nullptr);
    for (int i = 0; i < 9; i++) m.buf[i] = 255;
    // The 3 by 3 mask spans columns 2 to 4 and rows -1 to 1; clipped to the 4 by 4 image it paints
    // columns 2 and 3 of rows 0 and 1.
    m.Draw(img, Point(2, -1), 0xFFFFFFFFu, nullptr, PqAlpha::kReplace);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++)
            EXPECT_EQ(img.buf[y * 4 + x] >> 24, (x >= 2 && y <= 1) ? 255u : 0u) << x << "," << y;
    // Wholly outside: nothing.
    m.Draw(img, Point(10, 10), 0xFF000000u, nullptr, PqAlpha::kReplace);
    // Pixel 3 of row 0, painted above, must keep its alpha after the draw that lies wholly off the
    // image.
    EXPECT_EQ(img.buf[3] >> 24, 255u);
}

TEST(PqAlphaDraw, ToneTableInsideTintsOutsideTheMaskOnly)
{
    uint8_t lut[256];
    // Entry 0 is 200 and entry 255 is 200 - 200 = 0, so the table reverses coverage.
    for (int i = 0; i < 256; i++) lut[i] = static_cast<uint8_t>(200 - i * 200 / 255);
    for (int mode : {PqAlpha::kInside, PqAlpha::kOver}) {
        SImage img;
        ASSERT_TRUE(img.Create(3, 1, 0xFFFEFEFEu));  // opaque white
        PqAlpha m;
        ASSERT_NE(m.Init(1, 1), nullptr);
        m.buf[0] = 255;  // the table gives 0 here: the masked pixel stays white
        m.Draw(img, Point(1, 0), 0xFF000000u, lut, mode);
        EXPECT_EQ(img.buf[1], 0xFFFEFEFEu);
        // Only kInside changes pixel 0, left of the mask, using the table's entry 0 (coverage 200
        // of black); kOver leaves it.
        if (mode == PqAlpha::kInside)
            EXPECT_LT(img.buf[0] & 0xFF, 0xFEu) << "outside darkened by entry 0";
        else
            EXPECT_EQ(img.buf[0], 0xFFFEFEFEu);
    }
}

} // namespace
