/*
 * Exercises the drawing context on pixel buffers with no window: clipping to bounds, clip
 * rectangle and origin, rows with a foreign stride, pens, hatching, focus rectangles, font lookup
 * and sizing, text alignment, opaque text background, and blitting. Each test fills its own buffer
 * with a known value, draws through a Dc bound to it, then counts or samples pixels to see where
 * drawing landed. Fonts come from UiFont::Get by spec.
 */
#include <gtest/gtest.h>

#include "platform/ui/Dc.h"
#include "platform/ui/UiFont.h"
#include "platform/window/PixelBuffer.h"
#include "UiShots.h"

namespace {

// Three distinct opaque pixel values that the tests paint with and compare against.
constexpr uint32_t W = 0xffffffff, K = 0xff000000, R = 0xffff0000;

// Ranges are half-open: columns left..right-1 and rows top..bottom-1. r must lie inside b.
int CountColor(const PixelBuffer& b, const Rect& r, uint32_t c)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += b.At(x, y) == c;
    return n;
}

// Pixels that are neither of the two colours: what text or lines left behind.
int CountInk(const PixelBuffer& b, const Rect& r, uint32_t bg)
{
    // Every pixel not equal to bg counts, anti-aliased edges included. For example, a 7x3
    // rectangle with 4 background pixels gives 21 - 4 = 17.
    return r.Width() * r.Height() - CountColor(b, r, bg);
}

// Defaults are 8 points at 96 dpi, regular weight.
std::shared_ptr<const UiFont> Font(int pt = 8, int dpi = 96, bool bold = false)
{
    FontSpec s;
    s.face = "MS Sans Serif";
    s.pointSize = pt;
    s.dpi = dpi;
    s.bold = bold;
    return UiFont::Get(s);
}

}  // namespace

TEST(DcTest, FillsClipToBoundsClipAndOrigin)
{
    PixelBuffer b(20, 10, W);
    Dc dc(b);
    // Only the part inside the 20x10 buffer is filled: columns and rows 0..2, 3x3 = 9 pixels.
    dc.FillRect({-5, -5, 3, 3}, R);
    EXPECT_EQ(CountColor(b, b.Bounds(), R), 9);
    dc.SetClip({10, 0, 20, 10});
    // The clip above is in buffer coordinates and is not moved by the origin.
    dc.SetOrigin({8, 0});
    dc.FillRect({0, 0, 4, 1}, K);  // lands on x 8..11, clipped to 10..11
    EXPECT_EQ(b.At(9, 0), W);
    EXPECT_EQ(b.At(10, 0), K);
    EXPECT_EQ(b.At(11, 0), K);
    EXPECT_EQ(b.At(12, 0), W);
}

TEST(DcTest, OverForeignRowsWithStride)
{
    // An image whose rows are 8 pixels apart but only 5 wide: nothing past column 5 changes.
    std::vector<uint32_t> px(8 * 4, 0x12345678);
    // The Dc is built over raw memory 5 wide and 4 high, with rows 8 pixels apart. The oversized
    // fill is clipped to 5x4.
    Dc dc(px.data(), 5, 4, 8);
    dc.FillRect({0, 0, 100, 100}, R);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(px[y * 8 + x], x < 5 ? R : 0x12345678u) << x << "," << y;
}

TEST(DcTest, PensDrawLinesWithoutTheirEndPoint)
{
    struct Case {
        PenStyle pen;
        int expected;  // pixels set on a 10-pixel horizontal line
    } cases[] = {{PEN_SOLID, 10}, {PEN_DOTTED, 5}, {PEN_NULL, 0}};
    for (const Case& c : cases) {
        PixelBuffer b(12, 3, W);
        Dc dc(b);
        dc.SetPen(c.pen, K);
        dc.MoveTo(0, 1);
        dc.LineTo(10, 1);
        EXPECT_EQ(CountColor(b, b.Bounds(), K), c.expected) << c.pen;
        EXPECT_EQ(b.At(10, 1), W);
    }
    PixelBuffer b(10, 10, W);
    Dc dc(b);
    dc.SetPen(PEN_SOLID, K);
    // Segments run from (1,1) down to (1,6), across to (6,6), and diagonally back to (1,1). (3,3)
    // lies on the diagonal; (4,2) lies on no segment.
    dc.Polyline({{1, 1}, {1, 6}, {6, 6}, {1, 1}});  // a triangle with a diagonal
    EXPECT_EQ(b.At(1, 3), K);
    EXPECT_EQ(b.At(3, 6), K);
    EXPECT_EQ(b.At(3, 3), K);
    EXPECT_EQ(b.At(4, 2), W);
}

TEST(DcTest, HatchAndFocusRectangle)
{
    PixelBuffer b(16, 16, W);
    Dc dc(b);
    const uint32_t fg = 0xffc8c8c8, bg = 0xffe6e6e6;
    // 32 pixels over 16 rows is two per row. (7,0) and (0,7) lie on the same line x + y = 7, and
    // (8,0), just past it, keeps the background.
    dc.HatchRect({0, 0, 16, 16}, fg, bg);
    EXPECT_EQ(CountColor(b, b.Bounds(), fg), 32);  // two diagonals of 16 pixels per 8 rows
    EXPECT_EQ(b.At(7, 0), fg);
    EXPECT_EQ(b.At(0, 7), fg);  // running from bottom-left to top-right
    EXPECT_EQ(b.At(8, 0), bg);

    PixelBuffer f(9, 5, W);
    Dc fd(f);
    // On a 9x5 outline, (0,0) and (8,4) are set but (1,0) is not: the outline is dotted, starting
    // on its corner.
    fd.DrawFocusRect(f.Bounds(), K);
    EXPECT_EQ(f.At(0, 0), K);
    EXPECT_EQ(f.At(1, 0), W);
    EXPECT_EQ(f.At(8, 4), K);
    EXPECT_EQ(CountInk(f, {1, 1, 8, 4}, W), 0);  // the inside is untouched
}

TEST(DcTest, OldFaceNamesMapToTheFreeMetricCompatibleFace)
{
    // Each listed face must resolve to one of the two accepted family names.
    for (const char* face : {"MS Sans Serif", "MS Shell Dlg", "Arial"}) {
        FontSpec s;
        s.face = face;
        s.dpi = 96;
        auto f = UiFont::Get(s);
        EXPECT_TRUE(f->Family() == "Liberation Sans" || f->Family() == "DejaVu Sans") << face << ": " << f->Family();
    }
    // Sizes follow the dpi: twice the dpi, about twice the height and width.
    auto small = Font(8, 96), large = Font(8, 192);
    // An 8-point font at 96 dpi must be 11 to 14 pixels high. At 192 dpi it must be twice as high
    // within 2 pixels, and twice as wide on average within 1.
    EXPECT_GE(small->Height(), 11);
    EXPECT_LE(small->Height(), 14);
    EXPECT_NEAR(large->Height(), 2 * small->Height(), 2);
    EXPECT_NEAR(large->AverageCharWidth(), 2 * small->AverageCharWidth(), 1);
    EXPECT_GT(Font(8, 96, true)->TextWidth("Bold text"), small->TextWidth("Bold text"));
}

TEST(DcTest, TextIsMeasuredAlignedAndCentred)
{
    auto f = Font();
    PixelBuffer b(120, 40, W);
    Dc dc(b);
    dc.SetFont(f);
    Rect calc{10, 10, 10, 10};
    // DT_CALCRECT sets the rectangle's width and height to the text's measured size and leaves the
    // buffer alone.
    dc.DrawText("Retry", calc, DT_CALCRECT);
    EXPECT_EQ(calc.Width(), f->TextWidth("Retry"));
    EXPECT_EQ(calc.Height(), f->Height());
    EXPECT_EQ(CountInk(b, b.Bounds(), W), 0);  // measuring draws nothing

    struct Case {
        unsigned flags;
        Rect inkInside;  // where all the ink must be
    } cases[] = {
        {DT_LEFT | DT_VCENTER, {0, 10, 40, 30}},
        {DT_CENTER | DT_VCENTER, {40, 10, 80, 30}},
        {DT_RIGHT | DT_VCENTER, {80, 10, 120, 30}},
    };
    for (const Case& c : cases) {
        b.Fill(b.Bounds(), W);
        dc.DrawText("Ok", Rect{0, 0, 120, 40}, c.flags);
        const int all = CountInk(b, b.Bounds(), W);
        EXPECT_GT(all, 10) << c.flags;
        EXPECT_EQ(CountInk(b, c.inkInside, W), all) << c.flags;
    }
    // Anti-aliased: grey edge pixels between black and white.
    bool grey = false;
    for (uint32_t p : b.pixels) grey |= p != W && p != K;
    EXPECT_TRUE(grey);
    SaveShot(b, "dc_text");
}

TEST(DcTest, OpaqueBackgroundAndBlit)
{
    auto f = Font();
    PixelBuffer b(60, 20, W);
    Dc dc(b);
    dc.SetFont(f);
    // With transparency off, the text cell is filled with the background value starting exactly at
    // (2,2); column 1 stays untouched.
    dc.SetBkTransparent(false);
    dc.SetBkColor(R);
    dc.TextOut(2, 2, "Ab");
    EXPECT_EQ(b.At(2, 2), R);
    EXPECT_EQ(b.At(1, 2), W);

    PixelBuffer to(10, 10, 0);
    Dc td(to);
    // Copies source pixels (0..7, 0..7) to (5,5), clipped by the 10x10 target to 5x5. Source (0,0)
    // is still the initial fill, so target (5,5) gets it. Source (2,2) is inside the opaque
    // background, so target (7,7) gets R. (4,4) lies outside and keeps 0.
    td.Blit(5, 5, dc, {0, 0, 8, 8});
    EXPECT_EQ(to.At(5, 5), W);
    EXPECT_EQ(to.At(7, 7), R);
    EXPECT_EQ(to.At(4, 4), 0u);
}
