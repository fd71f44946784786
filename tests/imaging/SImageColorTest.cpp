/*
 * Tests SImage's colour operations: the colour shift by a three-part vector with an opacity,
 * premultiplying and undoing it, premultiplying colour lists, and exporting one row in the byte
 * layout a type asks for. Most tests build the same repeatable image with Mixed and compare bytes
 * before and after, or against a shift given the clamped vector. The rest use one-pixel images
 * with worked values. Each test makes its own images, so no state passes between tests.
 */
#include "imaging/SImage.h"

#include "VeriRecorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// At opacity 1 this shift leaves every pixel bit for bit as it was, which the first test checks.
const Vec3 kNeutral(119.5f, 120, 120);

// The operator >> binds before &, so this reads the 8 bits starting at shift: 16 gives red and 24
// gives alpha.
uint32_t Byte(uint32_t px, int shift) { return px >> shift & 255; }

// Well-formed premultiplied pixels of many kinds, the same every run.
SImage Mixed()
{
    SImage si;
    si.Create(16, 8);
    // A fixed seed makes Mixed give the same pixels on every run, so two calls can be compared
    // byte for byte.
    uint32_t seed = 12345;
    for (int i = 0; i < si.w * si.h; i++) {
        seed = seed * 1103515245u + 12345u;
        // Alpha 255 goes at multiples of 5, 0 at other multiples of 7, and the top seed byte
        // elsewhere: i=0 and i=35 are opaque, i=14 is transparent.
        const uint32_t a = i % 5 == 0 ? 255 : i % 7 == 0 ? 0 : seed >> 24;
        uint32_t px = a << 24;
        // Each channel is taken modulo a+1, so no channel exceeds alpha and the pixel stays
        // premultiplied; a transparent pixel gets all-zero channels.
        for (int sh = 0; sh < 24; sh += 8) px |= (a ? (seed >> (sh / 2 + 3)) % (a + 1) : 0) << sh;
        si.buf[i] = px;
    }
    return si;
}

SImage One(uint32_t px)
{
    SImage si;
    si.Create(1, 1, px);
    return si;
}

bool Premultiplied(const SImage& si)
{
    for (int i = 0; i < si.w * si.h; i++) {
        const uint32_t a = si.buf[i] >> 24;
        // A colour byte above alpha breaks premultiplication, so one such pixel makes the whole
        // image fail.
        if (Byte(si.buf[i], 0) > a || Byte(si.buf[i], 8) > a || Byte(si.buf[i], 16) > a) return false;
    }
    return true;
}

} // namespace

TEST(SImageColorShift, NeutralIsBitExactAndHalfOpacityHalvesEveryByte)
{
    const SImage ref = Mixed();
    SImage si = Mixed();
    EXPECT_EQ(si.ColorShift(kNeutral, 1.0f), 1);
    // 16·8 pixels of 4 bytes each: the whole buffer.
    EXPECT_EQ(std::memcmp(si.buf, ref.buf, 16 * 8 * 4), 0);

    EXPECT_EQ(si.ColorShift(kNeutral, 0.5f), 1);
    // After the neutral shift at opacity 0.5, every byte, alpha included, equals the original
    // shifted right by one, so 255 becomes 127 and 1 becomes 0.
    for (int i = 0; i < si.w * si.h; i++)
        for (int sh = 0; sh < 32; sh += 8)
            ASSERT_EQ(Byte(si.buf[i], sh), Byte(ref.buf[i], sh) >> 1) << std::hex << ref.buf[i];
}

TEST(SImageColorShift, LightnessEnds)
{
    SImage si;
    si.Create(4, 1);
    si.buf[0] = 0xFF000000u;  // opaque black
    si.buf[1] = 0xFF102030u;
    si.buf[2] = 0x00000000u;
    si.buf[3] = 0x80400000u;  // half transparent
    si.ColorShift(Vec3(119.5f, 120, 240), 1.0f);
    EXPECT_EQ(si.buf[0], 0xFFFEFEFEu);  // plus 254
    EXPECT_EQ(si.buf[1], 0xFFFFFFFFu);
    EXPECT_EQ(si.buf[2], 0u);
    EXPECT_EQ(si.buf[3], 0x80807F7Fu);  // lifted by A·255 >> 8, never above alpha
    si.ColorShift(Vec3(119.5f, 120, 0), 1.0f);
    EXPECT_EQ(si.buf[0], 0xFF000000u);
    EXPECT_EQ(si.buf[1], 0xFF000000u);
    EXPECT_EQ(si.buf[3], 0x80000000u);  // black, alpha kept

    SImage mixed = Mixed();
    mixed.ColorShift(Vec3(60, 200, 200), 0.7f);
    EXPECT_TRUE(Premultiplied(mixed));
}

TEST(SImageColorShift, NoSaturationGivesGrey)
{
    SImage si = Mixed();
    si.ColorShift(Vec3(119.5f, 0, 120), 1.0f);
    for (int i = 0; i < si.w * si.h; i++) {
        const int r = Byte(si.buf[i], 16), g = Byte(si.buf[i], 8), b = Byte(si.buf[i], 0);
        EXPECT_LE(std::abs(r - g), 1) << std::hex << si.buf[i];
        EXPECT_LE(std::abs(g - b), 1) << std::hex << si.buf[i];
    }
}

TEST(SImageColorShift, HueTurnsRedTowardsGreen)
{
    // A third of a turn: the hue-rotation matrix sends pure red to a dark green.
    SImage si = One(0xFFFF0000u);
    si.ColorShift(Vec3(119.5f * (1 + 2.0f / 3), 120, 120), 1.0f);
    EXPECT_EQ(Byte(si.buf[0], 16), 0u);
    EXPECT_NEAR(Byte(si.buf[0], 8), 113.0, 1.0);
    EXPECT_EQ(Byte(si.buf[0], 0), 0u);
    EXPECT_EQ(si.buf[0] >> 24, 255u);
}

TEST(SImageColorShift, OpacityIsClamped)
{
    const Vec3 shift(40, 180, 150);
    SImage one = Mixed(), above = Mixed(), below = Mixed();
    one.ColorShift(shift, 1.0f);
    above.ColorShift(shift, 3.0f);
    // A negative opacity clamps to 0, which clears every pixel to 0, alpha too.
    below.ColorShift(shift, -2.0f);
    EXPECT_EQ(std::memcmp(one.buf, above.buf, 16 * 8 * 4), 0);
    for (int i = 0; i < below.w * below.h; i++) ASSERT_EQ(below.buf[i], 0u);
}

TEST(SImagePremultiply, RoundTripLosesOneStep)
{
    const struct {
        uint32_t straight, premultiplied, back;
    } cases[] = {
        {0xFFFFFFFFu, 0xFFFEFEFEu, 0xFFFEFEFEu},  // 255 comes back as 254
        {0x00FFFFFFu, 0x00000000u, 0x00000000u},
        {0x80FF8000u, 0x807F4000u, 0x80FE8000u},
        {0x01FF0000u, 0x01000000u, 0x01000000u},
    };
    for (const auto& c : cases) {
        SImage si = One(c.straight);
        si.Premultiply();
        EXPECT_EQ(si.buf[0], c.premultiplied) << std::hex << c.straight;
        si.Unpremultiply();
        EXPECT_EQ(si.buf[0], c.back) << std::hex << c.straight;
    }
    SImage interfaceColour = One(0x00123456u);  // no alpha: becomes 0
    interfaceColour.Unpremultiply();
    EXPECT_EQ(interfaceColour.buf[0], 0u);
}

TEST(SImagePremultiply, ColourListsRoundToNearest)
{
    uint32_t colors[] = {0x80FF8000u, 0xFFFFFFFFu, 0x00FFFFFFu, 0x12345678u};
    // Only the first three entries change. The rounding here is to nearest, unlike Premultiply:
    // 0xFF·0x80/255 gives 0x80 here where Premultiply gave 0x7F.
    PremulArgb(colors, 3);
    EXPECT_EQ(colors[0], 0x80804000u);
    EXPECT_EQ(colors[1], 0xFFFFFFFFu);
    EXPECT_EQ(colors[2], 0x00000000u);
    EXPECT_EQ(colors[3], 0x12345678u);  // beyond n
    // A count of zero must change nothing and must not fault.
    PremulArgb(colors, 0);
}

TEST(SImageExportRow, LayoutsByType)
{
    const uint32_t row[] = {0x00000000u, 0x80402010u, 0xFF0A0B0Cu};
    const uint32_t bg = 0x00123456u;
    const struct {
        int type;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {0, {0, 0, 0, 0, 128, 64, 32, 128, 10, 11, 12, 255}},
        {5, {0, 0, 0, 0, 128, 64, 32, 128, 10, 11, 12, 255}},
        // Transparent gives exactly the background; alpha is dropped.
        {1, {0x12, 0x34, 0x56, 0x40 + 0x09, 0x20 + 0x1A, 0x10 + 0x2B, 10, 11, 12}},
        {2, {0x12, 0x34, 0x56, 0x40 + 0x09, 0x20 + 0x1A, 0x10 + 0x2B, 10, 11, 12}},
    };
    for (const auto& c : cases) {
        SImage si;
        // Row 0 keeps 0x77777777 so that a write outside row 1 shows.
        si.Create(3, 2, 0x77777777u);
        std::memcpy(si.Pixel(0, 1), row, sizeof row);
        // The export rewrites the row in place and returns its start. Types 0 and 5 give straight
        // R,G,B,A, for example 0x40 under alpha 0x80 becomes 128. Types 1 and 2 give three bytes
        // of colour laid over bg.
        const uint8_t* p = si.ExportRow(1, bg, c.type);
        ASSERT_EQ(p, reinterpret_cast<uint8_t*>(si.Pixel(0, 1)));
        EXPECT_EQ(std::vector<uint8_t>(p, p + c.bytes.size()), c.bytes) << "type " << c.type;
        EXPECT_EQ(*si.Pixel(2, 0), 0x77777777u);  // other rows untouched
    }
    SImage si;
    si.Create(2, 2);
    // A row outside 0 to h−1 gives null.
    EXPECT_EQ(si.ExportRow(2, bg, 0), nullptr);
    EXPECT_EQ(si.ExportRow(-1, bg, 1), nullptr);
}

// A damaged file can give a picture any colour shift: past a slider's end it shifts as the
// end does, and what is no number shifts as the neutral value.
TEST(SImageColorShift, ValuesOutsideTheSlidersActAsTheirEnds)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct { Vec3 given, acts; } cases[] = {
        {{119.5f, 120, 1.2e24f}, {119.5f, 120, 240}},
        {{119.5f, 120, -1e30f}, {119.5f, 120, 0}},
        {{119.5f, 9e9f, 120}, {119.5f, 240, 120}},
        {{1e30f, 120, 120}, {239, 120, 120}},
        {{nan, nan, nan}, kNeutral},
    };
    for (const auto& c : cases) {
        SImage got = Mixed(), want = Mixed();
        ASSERT_EQ(got.ColorShift(c.given, 0.8f), 1);
        ASSERT_EQ(want.ColorShift(c.acts, 0.8f), 1);
        // Both images come from Mixed, so equal bytes mean the given vector acted exactly as its
        // clamped form.
        EXPECT_EQ(std::memcmp(got.buf, want.buf, size_t(got.w) * size_t(got.h) * 4), 0)
            << c.given.x << " " << c.given.y << " " << c.given.z;
    }
}
