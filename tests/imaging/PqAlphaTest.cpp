/*
 * Tests the 8-bit coverage mask: sizing and freeing with Init, Free and Swap, pasting one mask
 * into another, the two-pass box blur, drawing into ARGB images in each mode with or without a
 * tone table, and embossing an image from a height profile. Masks are filled through buf or Row
 * and images built with SImage::Create, so each expected value can be traced by hand. VeriRecorder
 * captures the reports a failing call emits, so a test can check that a fault was reported while
 * the call still returned.
 */
#include "imaging/PqAlpha.h"

#include "PqOutlineTestShapes.h"
#include "imaging/SImage.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Init's result is not checked, so callers pass only sizes it accepts; every byte of the mask gets
// v.
void Fill(PqAlpha& m, int w, int h, uint8_t v)
{
    m.Init(w, h);
    for (int i = 0; i < w * h; i++) m.buf[i] = v;
}

} // namespace

TEST(PqAlpha, InitZeroesAndRefusesImpossibleSizes)
{
    PqAlpha m;
    ASSERT_NE(m.Init(3, 2), nullptr);
    EXPECT_EQ(m.w, 3);
    EXPECT_EQ(m.h, 2);
    for (int i = 0; i < 6; i++) EXPECT_EQ(m.buf[i], 0);

    // Negative sides fail, and 65536 · 32768 = 2^31 exceeds int, as does INT_MAX squared.
    const struct { int w, h; } bad[] = {{-1, 5}, {5, -1}, {65536, 32768}, {INT_MAX, INT_MAX}};
    for (const auto& b : bad) {
        // A valid mask first, so the failed Init is seen to free it and zero both sides rather
        // than keep the old state.
        m.Init(3, 2);
        EXPECT_EQ(m.Init(b.w, b.h), nullptr) << b.w << "x" << b.h;
        EXPECT_EQ(m.buf, nullptr);
        EXPECT_EQ(m.w, 0);
        EXPECT_EQ(m.h, 0);
    }
    EXPECT_NE(m.Init(0, 4), nullptr);  // an empty clip still gets a buffer to trace
    m.Free();
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(m.w + m.h, 0);
}

TEST(PqAlpha, SwapExchangesBuffersAndSizes)
{
    PqAlpha a, b;
    Fill(a, 2, 3, 9);
    uint8_t* ab = a.buf;
    // b starts empty, so after the swap a holds nothing and b owns a's buffer and its 2 by 3 size.
    a.Swap(b);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.w, 0);
    EXPECT_EQ(b.buf, ab);
    EXPECT_EQ(b.w, 2);
    EXPECT_EQ(b.h, 3);
}

TEST(PqAlpha, PasteCopiesOnlyTheOverlap)
{
    // The 3 by 2 source at (-1, -1) spans columns -1 to 1 and rows -1 to 0, clipped to columns 0
    // and 1 of row 0, hence Rect(0, 0, 2, 1); at (6, 0) or (-3, 0) it misses the 5-wide target
    // entirely.
    const struct { int x, y; Rect covered; } cases[] = {
        {1, 1, Rect(1, 1, 4, 3)},
        {-1, -1, Rect(0, 0, 2, 1)},
        {3, 2, Rect(3, 2, 5, 4)},
        {6, 0, Rect()},
        {-3, 0, Rect()},
    };
    PqAlpha src;
    Fill(src, 3, 2, 200);
    for (const auto& c : cases) {
        // A fresh 5 by 4 target of 7 per case, so each case sees only its own paste.
        PqAlpha dst;
        Fill(dst, 5, 4, 7);
        dst.Paste(src, c.x, c.y);
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 5; x++)
                EXPECT_EQ(dst.Row(y)[x], c.covered.PtInRect({x, y}) ? 200 : 7) << c.x << "," << c.y << " at " << x << "," << y;
    }
}

TEST(PqAlpha, BlurOfAnImpulseIsATent)
{
    PqAlpha m, out;
    m.Init(11, 11);
    // A single full pixel, so each output value is the summed kernel weight at that offset times
    // 255.
    m.Row(5)[5] = 255;
    EXPECT_EQ(m.Blur(0.5f, out), 1);  // rounds to r = 1: a 3 by 3 box, twice
    ASSERT_EQ(out.w, 11);
    ASSERT_EQ(out.h, 11);
    // First pass: 255/9 = 28 over the 3 by 3 box; the second sums 9, 6, 4, 3, 2 or 1 of those.
    const struct { int dx, dy, v; } taps[] = {
        {0, 0, 28}, {1, 0, 19}, {0, -1, 19}, {1, 1, 12}, {2, 0, 9}, {2, 1, 6}, {2, 2, 3}, {3, 0, 0},
    };
    // Results are rounded: 6 · 28 = 168 and 168 / 9 = 18.7 gives 19, 4 · 28 = 112 gives 12.4 and
    // so 12, and (3, 0) lies beyond the 5 by 5 support.
    for (const auto& t : taps) EXPECT_EQ(out.Row(5 + t.dy)[5 + t.dx], t.v) << t.dx << "," << t.dy;
    EXPECT_EQ(m.Row(5)[5], 255) << "the source is unchanged";
}

TEST(PqAlpha, BlurLeavesABorderOfTheRadiusAndCopiesBelowHalf)
{
    PqAlpha m, out;
    m.Init(12, 9);
    for (int i = 0; i < 12 * 9; i++) m.buf[i] = 255;
    // Radius 1, so the output's outermost frame of one pixel is left at 0.
    m.Blur(1.0f, out);
    for (int x = 0; x < 12; x++) {
        EXPECT_EQ(out.Row(0)[x], 0);
        EXPECT_EQ(out.Row(8)[x], 0);
    }
    for (int y = 0; y < 9; y++) {
        EXPECT_EQ(out.Row(y)[0], 0);
        EXPECT_EQ(out.Row(y)[11], 0);
    }
    EXPECT_EQ(out.Row(4)[6], 255);   // far enough from the zero border
    EXPECT_EQ(out.Row(1)[6], 170);   // the second pass reads the zero border: 6 of 9

    m.Row(3)[4] = 17;
    m.Blur(0.4f, m);  // rounds to 0: a plain copy, into the mask itself
    EXPECT_EQ(m.w, 12);
    EXPECT_EQ(m.Row(3)[4], 17);
    // The copy keeps every other value too, the corner included.
    EXPECT_EQ(m.Row(0)[0], 255);
}

TEST(PqAlpha, BlurOfAMaskTooSmallForTheRadiusIsReported)
{
    shapes::VeriRecorder veri;
    PqAlpha m, out;
    m.Init(4, 20);
    m.Row(2)[2] = 255;
    // A 5-wide box cannot fit the 4-wide mask: the filter's failure is reported through the
    // recorder, yet Blur returns 1 and leaves out zeroed at the mask's size.
    EXPECT_EQ(m.Blur(2.0f, out), 1);
    EXPECT_TRUE(veri.Saw("ippiFilterBox_8u_C1R(b0+dlt,w,b1+dlt,w,roi,mask,anchor)"));
    ASSERT_EQ(out.w, 4);
    for (int i = 0; i < 4 * 20; i++) EXPECT_EQ(out.buf[i], 0);
}

// ---- Drawing into images ----

namespace {

// A one-pixel mask of value q drawn over a one-pixel image holding px.
uint32_t DrawOne(uint32_t px, uint8_t q, uint32_t argb, const uint8_t* lut, int mode)
{
    SImage img;
    // Results of Create and Init are not checked; the cases use only one-pixel sizes.
    img.Create(1, 1, px);
    PqAlpha m;
    m.Init(1, 1);
    m.buf[0] = q;
    m.Draw(img, {0, 0}, argb, lut, mode);
    return img.buf[0];
}

} // namespace

TEST(PqAlpha, DrawModesPerPixel)
{
    uint8_t lut[256];
    // Reversing table: mask value 10 becomes 245, 0xF5, and 255 becomes 0.
    for (int i = 0; i < 256; i++) lut[i] = uint8_t(255 - i);
    // Modes are passed as numbers 0 to 3, with 4 and -1 outside the range and leaving the pixel.
    // With a table, the entry replaces both coverage and the colour's alpha, so a colour of alpha
    // 0 under mask 10 still gives alpha 0xF5.
    const struct { uint32_t px; uint8_t q; uint32_t argb; const uint8_t* lut; int mode; uint32_t want; const char* what; } cases[] = {
        {0, 255, 0xFF0000FF, nullptr, 0, 0xFF0000FF, "replace, full"},
        {0, 128, 0xFF0000FF, nullptr, 0, 0x80000080, "replace, half: k 128, blue (255·129) >> 8"},
        {0xFF00FE00, 255, 0x800000FF, nullptr, 0, 0x80000080, "replace scales by the colour's alpha"},
        {0xFF00FE00, 0, 0xFF0000FF, nullptr, 0, 0xFF00FE00, "replace leaves uncovered pixels"},
        {0xFFFE0000, 128, 0xFF0000FF, nullptr, 1, 0xFF7F007F, "over an opaque pixel"},
        {0x10010000, 1, 0xFF000000, nullptr, 1, 0x10000000, "over rounds differences toward minus infinity"},
        {0x00000000, 255, 0xFF00FF00, nullptr, 1, 0xFF00FE00, "over a transparent pixel"},
        {0xFFFE0000, 255, 0xFF0000FF, nullptr, 2, 0xFFFE0000, "behind an opaque pixel changes nothing"},
        {0x00000000, 128, 0xFF0000FF, nullptr, 2, 0x8000007F, "behind a transparent pixel: the alpha of replace"},
        {0x80000080, 255, 0xFFFF0000, nullptr, 2, 0xFF7F0080, "behind a half-covered pixel"},
        {0x00000000, 255, 0xFF00FF00, nullptr, 3, 0x00000000, "inside leaves transparent pixels"},
        {0xC8640000, 255, 0xFF00FF00, nullptr, 3, 0xC800C700, "inside recolours within the alpha"},
        {0x00000000, 10, 0x000000FF, lut, 0, 0xF50000F5, "a table replaces the coverage and the alpha"},
        {0x00000000, 255, 0xFF0000FF, lut, 0, 0x00000000, "a table entry of 0 leaves the pixel"},
        {0xFFFE0000, 255, 0xFF0000FF, nullptr, 4, 0xFFFE0000, "unknown mode"},
        {0xFFFE0000, 255, 0xFF0000FF, nullptr, -1, 0xFFFE0000, "negative mode"},
    };
    for (const auto& c : cases) EXPECT_EQ(DrawOne(c.px, c.q, c.argb, c.lut, c.mode), c.want) << c.what;
}

TEST(PqAlpha, DrawPaintsOnlyTheOverlapOfMaskAndImage)
{
    // The 2 by 2 mask at (3, 2) spans columns 3 to 4 and rows 2 to 3, and only (3, 2) lies on the
    // 4 by 3 image; at (4, 0) it starts past the last column, at (0, -2) it ends above row 0.
    const struct { Point pos; Rect painted; } cases[] = {
        {{1, 1}, Rect(1, 1, 3, 3)},
        {{-1, -1}, Rect(0, 0, 1, 1)},
        {{3, 2}, Rect(3, 2, 4, 3)},
        {{4, 0}, Rect()},
        {{0, -2}, Rect()},
    };
    PqAlpha m;
    Fill(m, 2, 2, 255);
    for (const auto& c : cases) {
        SImage img;
        img.Create(4, 3, 0);
        m.Draw(img, c.pos, 0xFFFFFFFF, nullptr, 0);
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < 4; x++)
                EXPECT_EQ(*img.Pixel(x, y), c.painted.PtInRect({x, y}) ? 0xFFFFFFFFu : 0u) << c.pos.x << "," << c.pos.y;
    }
}

TEST(PqAlpha, ToneTableEntryZeroTintsOutsideTheMaskOnlyInsideMode)
{
    uint8_t lut[256];
    // Every entry is 200, so even the mask's value 0 maps to coverage 200.
    for (int i = 0; i < 256; i++) lut[i] = 200;
    PqAlpha m;
    Fill(m, 1, 1, 0);
    for (int mode : {1, 3}) {
        SImage img, want;
        img.Create(3, 1, 0xFFFE0000);
        want.Create(3, 1, 0xFFFE0000);
        m.Draw(img, {1, 0}, 0xFF0000FF, lut, mode);
        // In mode 3 the expected image is tinted outside the mask's one-pixel rectangle with alpha
        // 200, 0xC8, of the drawing colour; mode 1 expects no change outside.
        if (mode == 3) want.TintOutside(Rect(1, 0, 2, 1), 0xC80000FF);
        EXPECT_EQ(img.buf[0], want.buf[0]) << mode;
        EXPECT_EQ(img.buf[2], want.buf[2]) << mode;
        EXPECT_NE(img.buf[1], 0xFFFE0000u) << "mask value 0 maps to coverage 200";
    }
    SImage img;
    img.Create(3, 1, 0xFFFE0000);
    // Placed past the 3-pixel row, mode 3 neither draws nor tints.
    m.Draw(img, {5, 0}, 0xFF0000FF, lut, 3);  // wholly outside: nothing at all
    EXPECT_EQ(img.buf[0], 0xFFFE0000u);
}

// ---- Emboss ----

namespace {

// One probe of Emboss: light distance and angle, the image column read, and the pixel expected
// there.
struct EmbossCase {
    float distance, angle;
    int x;          // image column probed (mask and image share the origin)
    uint32_t want;
    const char* what;
};

} // namespace

TEST(PqAlpha, EmbossComparesTheTwoSamplesAlongTheLight)
{
    // A row mask with a single bump at column 6; profile = mask value.
    PqAlpha m;
    m.Init(9, 1);
    m.Row(0)[6] = 100;
    int profile[256];
    for (int i = 0; i < 256; i++) profile[i] = i;
    const uint32_t base = 0xFF804020;
    // With distance 2 and angle 0, column 4 compares column 6 (100) with column 2 (0); column 8
    // has the bump two to its left and column 10 off the mask; columns 6 and 0 see two equal
    // samples of 0.
    const EmbossCase cases[] = {
        {2, 0, 4, 0xFFB18A77, "lit: the sample two to the right is higher"},
        {2, 0, 8, 0xFF4E2713, "shaded: the sample two to the left is higher, the right one is outside"},
        {2, 3.1415927f, 4, 0xFF4E2713, "light from the other side"},
        {1.5f, 0, 4, 0xFFB18A77, "the offset 1.5 rounds away from zero to 2"},
        {2, 0, 6, base, "the value under the pixel is not read"},
        {2, 0, 0, base, "equal heights"},
    };
    for (const EmbossCase& c : cases) {
        SImage img;
        img.Create(9, 1, base);
        m.Emboss(img, {0, 0}, profile, c.distance, c.angle);
        EXPECT_EQ(img.buf[c.x], c.want) << c.what;
    }
}

TEST(PqAlpha, EmbossFoldsSteepDifferencesAndSkipsTransparentPixels)
{
    // Mask values 100 at column 6 and 50 at column 2; light along +x, distance 2.
    const struct { int h100, h50, x; uint32_t px, want; const char* what; } cases[] = {
        {300, 0, 4, 0xFF804020, 0xFFE8DCD6, "300 folds to 210: lit"},
        {300, 600, 4, 0xFF804020, 0xFF170B05, "-300 folds to -210: shaded"},
        {300, 0, 8, 0xFF804020, 0xFF170B05, "a sample outside the mask reads the height of 0"},
        {0, 600, 0, 0xFF804020, 0xFF532914, "600 folds to -90: a shade"},
        {1000, 0, 4, 0xFF804020, 0xFF000000, "beyond one fold: held at full shade"},
        {300, 0, 4, 0x00000000, 0x00000000, "transparent pixels are left"},
    };
    PqAlpha m;
    m.Init(9, 1);
    m.Row(0)[6] = 100;
    m.Row(0)[2] = 50;
    for (const auto& c : cases) {
        // Only the two mask values in use get heights; every other value, the 0 around the bumps
        // included, reads 0.
        int profile[256] = {};
        profile[100] = c.h100;
        profile[50] = c.h50;
        SImage img;
        img.Create(9, 1, c.px);
        m.Emboss(img, {0, 0}, profile, 2, 0);
        EXPECT_EQ(img.buf[c.x], c.want) << c.what;
    }
}

TEST(PqAlpha, EmbossWithAFlatProfileOrOffTheImageChangesNothing)
{
    PqAlpha m;
    m.Init(5, 5);
    m.Row(2)[2] = 255;
    int flat[256];
    for (int& v : flat) v = 42;
    SImage img;
    img.Create(5, 5, 0xFF804020);
    // Every sample has height 42, so no difference arises and no pixel changes.
    m.Emboss(img, {0, 0}, flat, 3, 0.7f);
    for (int i = 0; i < 25; i++) EXPECT_EQ(img.buf[i], 0xFF804020u);
    int ramp[256];
    for (int i = 0; i < 256; i++) ramp[i] = i;
    // Placed up and to the left: mask pixel (3, 2) lies on image pixel (1, 3), and its left
    // neighbour (the bump) is higher than its right one.
    m.Emboss(img, {-2, 1}, ramp, 1, 0);
    // The left sample reads 255 on the ramp and the right one 0, which shades; the result is black
    // with the alpha kept.
    EXPECT_EQ(*img.Pixel(1, 3), 0xFF000000u);
    // Placed one row down, the mask leaves image row 0 untouched.
    EXPECT_EQ(*img.Pixel(1, 0), 0xFF804020u);
    SImage before;
    img.Copy(&before);
    // At (9, 9) the mask lies past the 5 by 5 image, so the copy taken just before must still
    // match.
    m.Emboss(img, {9, 9}, ramp, 1, 0);
    for (int i = 0; i < 25; i++) EXPECT_EQ(img.buf[i], before.buf[i]);
}
