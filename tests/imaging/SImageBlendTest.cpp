#include "imaging/SImage.h"

#include "VeriRecorder.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;       // S: opaque red
constexpr uint32_t kHalfGreen = 0x80008000u;  // D: half-transparent green

SImage Filled(int w, int h, uint32_t color)
{
    SImage si;
    si.Create(w, h, color);
    return si;
}

} // namespace

// Every composition code on an image placed outside, over a corner and wholly inside: pixels
// under img get the code's result, the rest stay, except that code 2 clears them.
TEST(SImageOverlay, EveryCodeOnEveryOverlap)
{
    const struct {
        int blend;
        uint32_t inside;
    } codes[] = {
        {0, 0xFFFF0000u},  // S over D
        {1, 0x00000000u},  // D out S: S is opaque
        {2, 0x80008000u},  // D in S
        {3, 0x80800000u},  // S atop D: S inside D's alpha, D's alpha kept
        {4, 0xFFFF8000u},  // D plus S, saturated
        {5, 0xFF7F8000u},  // D over S
        {-1, 0xFF7F8000u},
    };
    const struct {
        Point pos;
        Rect under;  // the pixels of D that img covers
    } places[] = {
        {{4, 1}, Rect()},            // right of D
        {{-2, -2}, Rect()},          // touches D's corner only
        {{3, 3}, Rect(3, 3, 4, 4)},  // over the bottom-right pixel
        {{-1, 2}, Rect(0, 2, 1, 4)},
        {{1, 1}, Rect(1, 1, 3, 3)},  // wholly inside
    };
    for (const auto& c : codes) {
        for (const auto& p : places) {
            SImage d = Filled(4, 4, kHalfGreen);
            EXPECT_EQ(d.Overlay(Filled(2, 2, kRed), p.pos, c.blend), 1);
            const bool any = !p.under.IsRectEmpty();
            for (int y = 0; y < 4; y++)
                for (int x = 0; x < 4; x++) {
                    const uint32_t want = p.under.PtInRect({x, y}) ? c.inside
                                          : (c.blend == 2 && any) ? 0u
                                                                  : kHalfGreen;
                    EXPECT_EQ(*d.Pixel(x, y), want)
                        << "code " << c.blend << " at " << p.pos.x << "," << p.pos.y << " pixel " << x << "," << y;
                }
        }
    }
}

TEST(SImageOverlay, PlacementPicksTheRightSourcePixels)
{
    SImage s = Filled(2, 2, 0);
    *s.Pixel(1, 1) = kRed;
    SImage d = Filled(3, 3, 0);
    d.Overlay(s, {-1, -1}, 0);
    EXPECT_EQ(*d.Pixel(0, 0), kRed);
    d.Overlay(s, {2, 2}, 0);  // s's (0, 0), transparent, lands on (2, 2)
    EXPECT_EQ(*d.Pixel(2, 2), 0u);
    d.Overlay(s, {1, 0}, 0);
    EXPECT_EQ(*d.Pixel(2, 1), kRed);
}

TEST(SImageOverlay, AdditionSaturates)
{
    SImage d = Filled(2, 2, 0xFFFFFFFFu);
    d.Overlay(Filled(2, 2, 0xFFFFFFFFu), {0, 0}, 4);
    EXPECT_EQ(*d.Pixel(1, 1), 0xFFFFFFFFu);
}

TEST(SImageTint, ModesTable)
{
    const struct {
        uint32_t pixel, argb;
        int mode;
        uint32_t expect;
    } cases[] = {
        {0xFFFFFFFFu, 0x80FF0000u, 1, 0xFFFF7F7Fu},
        {0x00000000u, 0x80FF0000u, 1, 0x80800000u},
        {0xFFFFFFFFu, 0xFF000000u, 1, 0xFF000000u},
        {0x80404040u, 0x80FF0000u, 3, 0x80602020u},
        {0x00123456u, 0x80FF0000u, 3, 0x00123456u},  // no alpha: untouched
        {0x80404040u, 0x80FF0000u, 2, 0x80404040u},  // other modes change nothing
    };
    for (const auto& c : cases) {
        SImage si = Filled(1, 1, c.pixel);
        si.TintRect(Rect(0, 0, 1, 1), c.argb, c.mode);
        EXPECT_EQ(*si.Pixel(0, 0), c.expect) << std::hex << c.pixel << " mode " << c.mode;
    }
}

TEST(SImageTint, OutsideTintsEveryOtherPixelOnce)
{
    const uint32_t once = 0x80602020u;  // 0x80404040 tinted once with 0x80FF0000
    const Rect inner[] = {Rect(1, 1, 3, 3), Rect(0, 0, 2, 4), Rect(-2, 2, 6, 9), Rect()};
    for (const Rect& r : inner) {
        SImage si = Filled(4, 4, 0x80404040u);
        si.TintOutside(r, 0x80FF0000u);
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 4; x++)
                EXPECT_EQ(*si.Pixel(x, y), r.PtInRect({x, y}) ? 0x80404040u : once)
                    << r.left << "," << r.top << " pixel " << x << "," << y;
    }
}

TEST(SImageFlatten, OverTheBackground)
{
    SImage si = Filled(3, 1, 0);
    si.buf[1] = 0x80400000u;
    si.buf[2] = 0xFF102030u;
    si.Flatten(0x00FFFFFFu);
    EXPECT_EQ(si.buf[0], 0xFFFFFFFFu);
    EXPECT_EQ(si.buf[1], 0xFFBF7F7Fu);
    EXPECT_EQ(si.buf[2], 0xFF102030u);
}

TEST(SImageBlend, BlendArgbIsStraightAlpha)
{
    const struct {
        uint32_t dst, argb, expect;
    } cases[] = {
        {0xFF000000u, 0x80FFFFFFu, 0xFF808080u},
        {0x20FFFFFFu, 0x40000000u, 0x60BFBFBFu},
        {0xFF123456u, 0x00FFFFFFu, 0xFF123456u},
        {0xFF123456u, 0xFF654321u, 0xFF654321u},
    };
    for (const auto& c : cases) EXPECT_EQ(BlendArgb(c.dst, c.argb), c.expect) << std::hex << c.argb;
}

TEST(SImageReflect, MirroredAndFaded)
{
    SImage src = Filled(2, 4, 0);
    for (int y = 0; y < 4; y++) *src.Pixel(0, y) = 0xFF404040u + uint32_t(y);  // column 1 stays 0
    SImage dst = Filled(2, 3, 0x11111111u);
    EXPECT_EQ(src.ReflectFade(dst, 3, 0, 2, 1.0f), 1);
    EXPECT_EQ(*dst.Pixel(0, 0), 0xFF404043u);  // source row 3 at full strength
    EXPECT_EQ(*dst.Pixel(0, 1), 0x7F202021u);  // row 2 at half
    EXPECT_EQ(*dst.Pixel(0, 2), 0x11111111u);  // factor 0: left as it was
    EXPECT_EQ(*dst.Pixel(1, 0), 0x11111111u);  // transparent source pixels leave dst
}

TEST(SImageReflect, FactorsAreClampedAndEmptyFadesEnd)
{
    SImage src = Filled(1, 4, 0xFF808080u);
    const struct {
        int a, b;
        float opacity;
        uint32_t row0, row2;
    } cases[] = {
        {2, 3, 1.0f, 0xFF808080u, 0xFF808080u},  // before a: held at full, not beyond
        {2, 2, 0.5f, 0x7F404040u, 0x00000000u},  // a == b: full before, nothing from there
        {0, 1, 4.0f, 0xFF808080u, 0x00000000u},  // factor never above 65536
        {0, 2, -1.0f, 0x00000000u, 0x00000000u},
    };
    for (const auto& c : cases) {
        SImage dst = Filled(1, 3, 0);
        EXPECT_EQ(src.ReflectFade(dst, 3, c.a, c.b, c.opacity), 1);
        EXPECT_EQ(*dst.Pixel(0, 0), c.row0) << c.a << "," << c.b << " " << c.opacity;
        EXPECT_EQ(*dst.Pixel(0, 2), c.row2) << c.a << "," << c.b << " " << c.opacity;
    }
}

TEST(SImageReflect, SourceRowOutsideIsATracedFailure)
{
    VeriRecorder rec;
    SImage src = Filled(2, 2, 0xFFFFFFFFu);
    SImage dst = Filled(2, 4, 0);
    EXPECT_EQ(src.ReflectFade(dst, 1, 0, 4, 1.0f), 0);  // the third row would be row -1
    EXPECT_TRUE(rec.Reported("(ys>=0)&&(ys<h)&&(dest.w==w)"));
    EXPECT_EQ(*dst.Pixel(0, 0), 0xFFFFFFFFu);  // rows before the failure were written
    EXPECT_EQ(*dst.Pixel(0, 1), 0xBFBFBFBFu);
    EXPECT_EQ(*dst.Pixel(0, 2), 0u);
    SImage narrow = Filled(1, 1, 0);
    EXPECT_EQ(src.ReflectFade(narrow, 1, 0, 1, 1.0f), 0);
    EXPECT_EQ(rec.reports.size(), 2u);
}

TEST(SImageDownsample, AreaAverage)
{
    SImage src = Filled(4, 2, 0xFF000000u);
    *src.Pixel(0, 0) = *src.Pixel(1, 1) = 0xFFFCFCFCu;
    *src.Pixel(2, 0) = *src.Pixel(3, 0) = *src.Pixel(2, 1) = *src.Pixel(3, 1) = 0x80808080u;
    SImage dst = Filled(2, 1, 0);
    EXPECT_EQ(src.Downsample(dst), 1);
    EXPECT_EQ(dst.buf[0], 0xFF7E7E7Eu);
    EXPECT_EQ(dst.buf[1], 0x80808080u);

    VeriRecorder rec;
    SImage big = Filled(8, 8, 0);
    EXPECT_EQ(src.Downsample(big), 0);  // enlarging is not shrinking
    ASSERT_EQ(rec.reports.size(), 1u);
    EXPECT_NE(rec.reports[0].find("Error code: -"), std::string::npos);  // the primitive's status
}
