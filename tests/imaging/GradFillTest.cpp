/*
 * Tests for the routines that paint a gradient into an SImage. FillGradient follows the record's
 * own p1–p2 line over its rectangle. GlossGradient lightens pixels through a byte mask.
 * FillGradientMask places a PqAlpha mask at an offset and takes explicit end points, an opacity, a
 * compositing mode and a radial flag. Every expected pixel is an entry of a MakeLut table of a
 * chosen size, so a matching pixel shows which index the fill computed.
 */
#include "imaging/GradFill.h"
#include "imaging/PqAlpha.h"
#include "imaging/SImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

const Vec3 kRedHsl(0, 240, 120);
const Vec3 kBlueHsl(160, 240, 120);

// Opaque red to opaque blue: every table entry of the sizes used here is distinct, so a pixel
// tells which entry it got.
GradData RedToBlue()
{
    GradData gd;
    gd.Clear();
    gd.AddStop(0, 1, kRedHsl);
    gd.AddStop(1, 1, kBlueHsl);
    return gd;
}

std::vector<uint32_t> Lut(const GradData& gd, int n, float opacity = 1)
{
    std::vector<uint32_t> lut(static_cast<size_t>(n));
    gd.MakeLut(lut.data(), n, opacity);
    return lut;
}

// The buffer holds one byte per pixel, w·h in all. A failed ASSERT here returns only from this
// helper, not from the calling test.
void FullMask(PqAlpha& m, int w, int h, uint8_t value = 255)
{
    ASSERT_NE(m.Init(w, h), nullptr);
    std::memset(m.buf, value, static_cast<size_t>(w) * h);
}

}  // namespace

TEST(GradFill, InterfaceFillIndexesItsTable)
{
    SImage si;
    si.Create(20, 2);
    GradData gd = RedToBlue();
    gd.rct = Rect(0, 0, 20, 2);
    gd.p1 = Point(0, 0);
    gd.p2 = Point(10, 0);
    FillGradient(si, gd);
    // Pixel 5 lies halfway along the 10-pixel line: 0.5 × 15 = 7.5, truncated to 7. The line is
    // horizontal, so row 1 starts at entry 0 just as row 0 does.
    const std::vector<uint32_t> lut = Lut(gd, 16);  // n = 15 for a line of 10 pixels
    EXPECT_EQ(*si.Pixel(5, 0), lut[7]);              // 7.5 truncated
    EXPECT_EQ(*si.Pixel(0, 1), lut[0]);
    EXPECT_EQ(*si.Pixel(19, 0), lut[15]) << "beyond the end the last entry holds";
}

TEST(GradFill, InterfaceFillLaysTranslucentEntriesOverAndSkipsBadGradients)
{
    SImage si;
    si.Create(4, 1, 0xFFFFFFFF);
    GradData gd = RedToBlue();
    // With both opacities at 0.5, every entry has alpha 127, and the fill composites it over the
    // white pixel instead of replacing it.
    gd.opacs[0].opacity = gd.opacs[1].opacity = 0.5f;  // every entry alpha 127
    gd.rct = Rect(0, 0, 4, 1);
    gd.p1 = Point(0, 0);
    gd.p2 = Point(0, 10);  // vertical: the row gets entry 0, half red
    FillGradient(si, gd);
    // 0x7F7F0000 over white: red 127 + 255·129/256, green and blue 255·129/256, alpha 255.
    EXPECT_EQ(*si.Pixel(2, 0), 0xFFFF8080u);

    SImage untouched;
    untouched.Create(4, 1, 0xFF102030);
    GradData lone = gd;
    // A single colour stop, or a line of zero length, makes the fill do nothing, so the pixel
    // keeps its starting value.
    lone.colors.pop_back();
    FillGradient(untouched, lone);
    GradData flat = gd;
    flat.p2 = flat.p1;
    FillGradient(untouched, flat);
    EXPECT_EQ(*untouched.Pixel(1, 0), 0xFF102030u);
}

TEST(GradFill, GlossLightensTowardWhiteInsideAlpha)
{
    SImage si;
    // Pixel 2 is fully transparent, so it shows that the mask alone does not paint a pixel.
    si.Create(3, 1, 0xFF000000);
    *si.Pixel(2, 0) = 0;
    GradData gd = RedToBlue();
    gd.rct = Rect(0, 0, 3, 1);
    gd.p1 = Point(0, 0);
    gd.p2 = Point(3, 0);
    const uint8_t mask[3] = {255, 128, 255};
    GlossGradient(si, mask, gd);
    // A mask of 255 on an opaque black pixel gives full white.
    EXPECT_EQ(*si.Pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(*si.Pixel(1, 0), 0xFF808080u);  // O = (128·256) >> 8
    EXPECT_EQ(*si.Pixel(2, 0), 0u) << "transparent pixels stay";
}

TEST(GradFill, MaskedLinearAndRadialIndices)
{
    const GradData gd = RedToBlue();
    PqAlpha m;
    FullMask(m, 30, 30);

    SImage lin;
    lin.Create(30, 30);
    // A 10-pixel line here uses a 116-entry table (n = 115). Pixel 5 gives 0.5 × 115 = 57.5,
    // rounded to 58, and row 7 matches because the line is horizontal. Pixel 29 lies past the end
    // and gets entry 115.
    FillGradientMask(lin, m, Point(0, 0), gd, Vec3(0, 0), Vec3(10, 0), 1, kGradReplace, 0);
    const std::vector<uint32_t> lut115 = Lut(gd, 116);
    EXPECT_EQ(*lin.Pixel(5, 0), lut115[58]);  // 57.5 rounded
    EXPECT_EQ(*lin.Pixel(5, 7), lut115[58]);
    EXPECT_EQ(*lin.Pixel(29, 3), lut115[115]);

    SImage rad;
    rad.Create(30, 30);
    // The centre is (10, 10) and the radius 10. Pixel (13, 14) is sqrt(9 + 16) = 5 away, so it
    // gets the same entry 58, and the far corner clamps to 115.
    FillGradientMask(rad, m, Point(0, 0), gd, Vec3(10, 10), Vec3(20, 10), 1, kGradReplace, 1);
    EXPECT_EQ(*rad.Pixel(13, 14), lut115[58]) << "distance 5 of radius 10";
    EXPECT_EQ(*rad.Pixel(10, 10), lut115[0]);
    EXPECT_EQ(*rad.Pixel(29, 29), lut115[115]);

    SImage big;
    big.Create(30, 30);
    FillGradientMask(big, m, Point(0, 0), gd, Vec3(0, 0), Vec3(700, 0), 1, kGradReplace, 1);
    // A 700-pixel radius would call for a larger table, but n is capped at 1000. Pixel 7 then maps
    // to 7 / 700 × 1000 = 10.
    EXPECT_EQ(*big.Pixel(7, 0), Lut(gd, 1001)[10]) << "n is held at 1000";
}

TEST(GradFill, FarPixelsGetTheEndEntryNeverAWrappedOne)
{
    const GradData gd = RedToBlue();
    PqAlpha m;
    FullMask(m, 8, 8);
    const uint32_t last = Lut(gd, 2)[1];
    for (int radial : {0, 1}) {
        SImage si;
        si.Create(8, 8);
        // Start points near -3e7 and a line only 1e-6 long both push the index far past the table,
        // and the fill must clamp it to the last entry.
        FillGradientMask(si, m, Point(0, 0), gd, Vec3(-3e7f, -3e7f), Vec3(-3e7f + 5, -3e7f), 1, kGradReplace, radial);
        EXPECT_EQ(*si.Pixel(4, 4), last) << radial;
        SImage tiny;
        tiny.Create(8, 8);
        FillGradientMask(tiny, m, Point(0, 0), gd, Vec3(0, 0), Vec3(1e-6f, 0), 1, kGradReplace, radial);
        EXPECT_EQ(*tiny.Pixel(7, 7), last) << radial;
    }
}

TEST(GradFill, MaskedModes)
{
    // A constant half-opaque red: every table entry is 0x7F7F0000.
    GradData gd = RedToBlue();
    gd.colors[1].color = kRedHsl;
    struct Case { int mode; uint32_t pixel; uint8_t m; uint32_t expected; };
    // In Replace, the mask scales the entry. In Over, the entry goes on top of the pixel: opaque
    // blue keeps about half its blue (0x80) under red 0x7F. Behind leaves opaque pixels alone and
    // fills transparent ones. Inside leaves transparent pixels transparent. A zero mask in Over
    // changes nothing.
    const Case cases[] = {
        {kGradReplace, 0xFF0000FF, 255, 0x7F7F0000}, {kGradReplace, 0xFF0000FF, 128, 0x3F3F0000},
        {kGradOver, 0xFF0000FF, 255, 0xFF7F0080},    {kGradOver, 0xFF0000FF, 128, 0xFF3F00C0},
        {kGradBehind, 0xFF0000FF, 255, 0xFF0000FF},  {kGradBehind, 0x00000000, 255, 0x7F7F0000},
        {kGradBehind, 0x80000080, 255, 0xBF3F0080},  {kGradInside, 0x00000000, 255, 0x00000000},
        {kGradInside, 0xFF0000FF, 255, 0xFF7E0080},  {kGradOver, 0xFF0000FF, 0, 0xFF0000FF},
    };
    for (const Case& c : cases) {
        SImage si;
        si.Create(1, 1, c.pixel);
        PqAlpha m;
        FullMask(m, 1, 1, c.m);
        FillGradientMask(si, m, Point(0, 0), gd, Vec3(0, 0), Vec3(10, 0), 0.5f, c.mode, 0);
        EXPECT_EQ(*si.Pixel(0, 0), c.expected) << "mode " << c.mode << " mask " << int(c.m) << std::hex << " pixel " << c.pixel;
    }
}

TEST(GradFill, MaskPlacementClipsToTheImage)
{
    const GradData gd = RedToBlue();
    PqAlpha m;
    FullMask(m, 4, 4);
    SImage si;
    si.Create(6, 6);
    // The 4×4 mask at (-2, 4) covers x from -2 to 1 and y from 4 to 7. Clipped to the 6×6 image,
    // only x 0–1 and y 4–5 are painted, and the pixels outside that stay at the zero the test
    // expects from Create.
    FillGradientMask(si, m, Point(-2, 4), gd, Vec3(0, 0), Vec3(10, 0), 1, kGradReplace, 0);
    EXPECT_EQ(*si.Pixel(0, 3), 0u);
    EXPECT_NE(*si.Pixel(1, 5), 0u);
    EXPECT_EQ(*si.Pixel(2, 5), 0u);
    const uint32_t before = *si.Pixel(5, 5);
    FillGradientMask(si, m, Point(6, 6), gd, Vec3(0, 0), Vec3(10, 0), 1, kGradReplace, 0);  // wholly outside
    EXPECT_EQ(*si.Pixel(5, 5), before);
}
