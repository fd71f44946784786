#include "imaging/SImage.h"
#include "platform/window/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr uint32_t B = 0xFF000000u, W = 0xFFFFFFFFu, L = 0xFFE6E6E6u, D = 0xFF808080u;
constexpr uint32_t kGrey = 0xFF808080u;

std::vector<uint32_t> Pixels(const SImage& img) { return {img.buf, img.buf + size_t(img.w) * img.h}; }

SImage Filled(int w, int h, uint32_t color)
{
    SImage img;
    img.Create(w, h, color);
    return img;
}

int Red(uint32_t p) { return int((p >> 16) & 255); }

} // namespace

TEST(SImageDraw, DashRectWalksTheOutlineFromTheTopLeftCorner)
{
    SImage img = Filled(3, 3, 0x11223344u);
    // Top row phases 0-2, right column 3-5 (from the top-right corner again), bottom row 6-8,
    // left column 9, 0, 1: the top-left corner is written last, black at phase 1.
    EXPECT_EQ(img.DashRect(0, 0, 3, 3, 0), 2);
    const std::vector<uint32_t> expect = {B, B, B,  //
                                          B, 0x11223344u, W,  //
                                          W, W, W};
    EXPECT_EQ(Pixels(img), expect);
}

TEST(SImageDraw, DashRectClipsAndDrawsNothingForThinOrOutsideRectangles)
{
    const struct {
        int x, y, w, h;
    } nothing[] = {{0, 0, 1, 5}, {0, 0, 5, 1}, {5, 0, 3, 3}, {-3, 0, 3, 3}, {1, 1, 0, 0}};
    for (const auto& r : nothing) {
        SImage img = Filled(4, 4, 0);
        EXPECT_EQ(img.DashRect(r.x, r.y, r.w, r.h, 7), 7);
        EXPECT_EQ(Pixels(img), std::vector<uint32_t>(16, 0u));
    }
    // Clipped to the image: a rectangle larger than it outlines the image's edge.
    SImage img = Filled(4, 4, 0);
    EXPECT_EQ(img.DashRect(-2, -2, 100, 100, 4), (4 + 16) % 10);
    EXPECT_EQ(*img.Pixel(0, 0), W);   // written last, at phase 9
    EXPECT_EQ(*img.Pixel(3, 2), B);   // right column, phase 0
    EXPECT_EQ(*img.Pixel(1, 1), 0u);  // inside untouched
}

TEST(SImageDraw, CheckerboardLaysCutCellsLightInTheCorners)
{
    SImage img = Filled(12, 12, 0);
    img.Checkerboard(Rect(1, 1, 11, 11), 4);
    // Columns (and rows) of cells: 1-4, 5-8, 9-10; the last cells are 2 pixels wide.
    const uint32_t rows[3][3] = {{L, D, L}, {D, L, D}, {L, D, L}};
    const int starts[] = {1, 5, 9}, ends[] = {5, 9, 11};
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            uint32_t want = 0;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    if (y >= starts[i] && y < ends[i] && x >= starts[j] && x < ends[j]) want = rows[i][j];
            ASSERT_EQ(*img.Pixel(x, y), want) << x << "," << y;
        }
}

TEST(SImageDraw, CheckerboardKeepsTheColoursOfCellsCutByTheImage)
{
    // Cells that start left of and above the image keep the colour they have in the pattern.
    SImage img = Filled(4, 4, 0);
    img.Checkerboard(Rect(-6, -2, 4, 4), 3);
    // Cells start at columns -6, -3, 0, 3 and rows -2, 1: pixel (0, 0) lies in row 0, column 2.
    EXPECT_EQ(*img.Pixel(0, 0), L);
    EXPECT_EQ(*img.Pixel(3, 0), D);
    EXPECT_EQ(*img.Pixel(0, 1), D);
    EXPECT_EQ(*img.Pixel(3, 3), L);
    SImage none = Filled(4, 4, 7);
    none.Checkerboard(Rect(0, 0, 4, 4), 0);
    none.Checkerboard(Rect(0, 0, 4, 4), -3);
    EXPECT_EQ(Pixels(none), std::vector<uint32_t>(16, 7u));
}

TEST(SImageDraw, DimScalesEveryByte)
{
    SImage img = Filled(2, 1, 0xFFFE8001u);
    img.Dim();
    // 150/256 of each byte, truncated: 255 gives 149.4, 254 148.8, 128 75 and 1 0.59.
    EXPECT_EQ(*img.Pixel(0, 0), 0x95944B00u);
}

TEST(SImageDraw, LinesClipToTheImage)
{
    SImage img = Filled(4, 3, 0);
    img.HLine(1, -5, 2, 0xFF0000FFu);
    img.VLine(3, 1, 99, 0x00ABCDEFu);
    img.HLine(-1, 0, 4, W);
    img.VLine(4, 0, 3, W);
    const std::vector<uint32_t> expect = {0, 0, 0, 0,                          //
                                          0xFF0000FFu, 0xFF0000FFu, 0, 0x00ABCDEFu,  //
                                          0, 0, 0, 0x00ABCDEFu};
    EXPECT_EQ(Pixels(img), expect);
}

TEST(SImageDraw, BlendAndShadeLines)
{
    SImage img = Filled(3, 3, 0xFF646464u);
    img.BlendHLine(0, 0, 3, 0x80FF0000u);  // half red over grey
    EXPECT_EQ(*img.Pixel(2, 0), BlendArgb(0xFF646464u, 0x80FF0000u));
    img.ShadeVLine(0, 1, 3, 200);  // clamped at 255
    EXPECT_EQ(*img.Pixel(0, 2), 0xFFFFFFFFu);
    img.ShadeHLine(2, 1, 3, -150);  // clamped at 0, alpha made opaque
    EXPECT_EQ(*img.Pixel(1, 2), 0xFF000000u);
    SImage clear = Filled(1, 1, 0x00102030u);
    clear.ShadeHLine(0, 0, 1, 1);
    EXPECT_EQ(*clear.Pixel(0, 0), 0xFF112131u);
    img.BlendVLine(1, 0, 2, 0xFF00FF00u);
    EXPECT_EQ(*img.Pixel(1, 1), 0xFF00FF00u);
}

TEST(SImageDraw, ShadeFrameOnAllSidesShadesEachEdgePixelOnce)
{
    // Types: 0 raised (top/left +, bottom/right −), 1 sunken, 2 darker, 3 lighter.
    const int dl[] = {20, -20, -20, 20}, dr[] = {-20, 20, -20, 20};
    for (int type = 0; type < 4; ++type) {
        SCOPED_TRACE(type);
        SImage img = Filled(6, 5, kGrey);
        img.ShadeFrame(Rect(1, 1, 5, 4), 15, type, 20);
        const int mid = Red(kGrey);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                int want = mid;
                const bool edge = x >= 1 && x <= 4 && y >= 1 && y <= 3 && (x == 1 || x == 4 || y == 1 || y == 3);
                if (edge) {
                    // Top-left and bottom-left corners go with the light edges, top-right and
                    // bottom-right with the dark ones.
                    const bool leftTop = x == 1 || (y == 1 && x < 4);
                    want = mid + (leftTop ? dl[type] : dr[type]);
                }
                ASSERT_EQ(Red(*img.Pixel(x, y)), want) << x << "," << y;
            }
    }
}

TEST(SImageDraw, ShadeFrameOnSomeSidesShadesSharedCornersTwice)
{
    SImage img = Filled(4, 4, kGrey);
    img.ShadeFrame(Rect(0, 0, 4, 4), 1 | 4 | 8, 0, 10);  // top, left, right, raised
    EXPECT_EQ(Red(*img.Pixel(0, 0)), 128 + 20);       // left and top
    EXPECT_EQ(Red(*img.Pixel(3, 0)), 128 + 10 - 10);  // top then right
    EXPECT_EQ(Red(*img.Pixel(0, 3)), 128 + 10);       // left only: no bottom
    EXPECT_EQ(Red(*img.Pixel(3, 3)), 128 - 10);
    EXPECT_EQ(Red(*img.Pixel(1, 3)), 128);
    SImage same = Filled(2, 2, kGrey);
    same.ShadeFrame(Rect(1, 1, 1, 3), 15, 0, 50);  // empty rectangle
    EXPECT_EQ(Pixels(same), std::vector<uint32_t>(4, kGrey));
}

TEST(SImageDraw, ShadeFrame2InsetsTheInnerBevel)
{
    SImage img = Filled(5, 5, kGrey);
    img.ShadeFrame2(Rect(0, 0, 5, 5), 15, 1, 0, 10);  // sunken outside, raised inside
    EXPECT_EQ(Red(*img.Pixel(0, 2)), 118);
    EXPECT_EQ(Red(*img.Pixel(1, 2)), 138);
    EXPECT_EQ(Red(*img.Pixel(3, 2)), 118);
    EXPECT_EQ(Red(*img.Pixel(4, 2)), 138);
    EXPECT_EQ(Red(*img.Pixel(2, 2)), 128);
}

TEST(SImageDraw, MakeRampProfiles)
{
    const uint32_t c1 = 0xFF000000u, c2 = 0x01FFC864u;  // per channel: 255→1, 0→255, 0→200, 0→100
    const struct {
        int n;
        float curve;
        std::vector<uint32_t> expect;
    } cases[] = {
        {1, 1.0f, {c1}},
        {1, 0.5f, {c1}},  // one entry holds the first colour whatever the curve
        {1, 0.25f, {c1}},
        {1, -1.0f, {c1}},
        {2, 1.0f, {c1, c2}},
        {2, -0.5f, {c1, c2}},
        {3, 1.0f, {0x80806432u}},   // the middle: rounded means
        {5, 2.0f, {c1, c1, 0x80806432u, c2, c2}},  // steeper: ends held
        {3, -0.5f, {0x807F6432u}},  // straight but truncated: 127.5 → 127, 128 → 128
        {3, 0.0f, {0x17E8B65Bu}},   // weight about 0.913 at the middle: a fast rise
        {3, -1.0f, {0xE8161108u}},  // weight about 0.087: a slow start
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " curve " << c.curve);
        std::vector<uint32_t> out(c.n, 0xDEADBEEFu);
        MakeRamp(out.data(), c.n, c1, c2, c.curve);
        if (c.expect.size() == size_t(c.n)) EXPECT_EQ(out, c.expect);
        else EXPECT_EQ(out[c.n / 2], c.expect[0]);
    }
    uint32_t untouched = 5;
    MakeRamp(&untouched, 0, c1, c2, 1);
    MakeRamp(&untouched, -4, c1, c2, 1);
    EXPECT_EQ(untouched, 5u);
}

TEST(SImageDraw, RampLinesFadeInAndOutSymmetrically)
{
    SImage img = Filled(7, 7, 0xFF000000u);
    img.RampHLine(1, 7, 0x00FFFFFFu, 0xFFFFFFFFu, 1);  // n = 3: transparent to opaque white
    const uint32_t mid = BlendArgb(0xFF000000u, 0x80FFFFFFu);
    const std::vector<uint32_t> row = {B, mid, W, W, mid, B, B};
    EXPECT_EQ(std::vector<uint32_t>(img.buf + 7, img.buf + 14), row);
    img.RampVLine(6, 4, 0xFFFFFFFFu, 0xFFFFFFFFu, 1);
    for (int y = 0; y < 7; ++y) EXPECT_EQ(*img.Pixel(6, y), y < 4 ? W : B) << y;
    SImage same = Filled(4, 1, B);
    same.RampHLine(0, 1, W, W, 1);    // n = 0
    same.RampHLine(0, 100, W, W, 1);  // longer than the row: clipped
    same.RampHLine(5, 4, W, W, 1);    // outside
    EXPECT_EQ(Pixels(same), std::vector<uint32_t>(4, W));
}

TEST(SImageDraw, GradientRectRunsAlongItsAngle)
{
    const uint32_t c1 = 0xFF000000u, c2 = 0xFFFFFFFFu;
    SImage across = Filled(5, 3, 0);
    across.GradientRect(0, 0, 5, 3, c1, c2, 0.0f, 1.0f);
    SImage down = Filled(3, 5, 0);
    down.GradientRect(0, 0, 3, 5, c1, c2, float(M_PI / 2), 1.0f);
    std::vector<uint32_t> ramp(5);
    MakeRamp(ramp.data(), 5, c1, c2, 1.0f);
    PremulArgb(ramp.data(), 5);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(*across.Pixel(i, j), ramp[i]) << i << "," << j;
            EXPECT_EQ(*down.Pixel(j, i), ramp[i]) << j << "," << i;
        }
    SImage up = Filled(1, 4, 0);
    up.GradientRect(0, 0, 1, 4, c1, c2, float(-M_PI / 2), 1.0f);
    EXPECT_EQ(*up.Pixel(0, 0), c2);
    EXPECT_EQ(*up.Pixel(0, 3), c1);
}

TEST(SImageDraw, GradientRectBlendsClipsAndSkipsEmptyRectangles)
{
    SImage img = Filled(4, 4, 0xFF0000FFu);
    // Half-transparent red, premultiplied to 0x80800000, over opaque blue.
    img.GradientRect(2, -1, 10, 2, 0x80FF0000u, 0x80FF0000u, 0.0f, 1.0f);
    EXPECT_EQ(*img.Pixel(3, 0), 0xFF80007Fu);
    EXPECT_EQ(*img.Pixel(1, 0), 0xFF0000FFu);
    EXPECT_EQ(*img.Pixel(2, 1), 0xFF0000FFu);
    img.GradientRect(0, 0, 4, 4, 0x00FF0000u, 0x00FF0000u, 0.0f, 1.0f);  // transparent: left
    EXPECT_EQ(*img.Pixel(0, 3), 0xFF0000FFu);

    // Straight down, where each row is one colour: clipped at every side, blended when
    // translucent, written when opaque.
    const float down = float(M_PI / 2);
    SImage rows = Filled(4, 4, 0xFF0000FFu);
    rows.GradientRect(-1, 2, 3, 5, 0x80FF0000u, 0x80FF0000u, down, 1.0f);
    rows.GradientRect(3, -2, 10, 3, 0xFF00FF00u, 0xFF00FF00u, down, 1.0f);
    for (int yy = 0; yy < 4; ++yy)
        for (int xx = 0; xx < 4; ++xx) {
            uint32_t want = 0xFF0000FFu;
            if (xx < 2 && yy >= 2) want = 0xFF80007Fu;
            if (xx == 3 && yy == 0) want = 0xFF00FF00u;
            EXPECT_EQ(*rows.Pixel(xx, yy), want) << xx << "," << yy;
        }

    SImage same = Filled(3, 3, 9);
    same.GradientRect(0, 0, 0, 3, W, W, 0, 1);
    same.GradientRect(0, 0, 3, -1, W, W, 0, 1);
    same.GradientRect(5, 5, 3, 3, W, W, 0, 1);
    EXPECT_EQ(Pixels(same), std::vector<uint32_t>(9, 9u));
}

class SImageToDevice : public WindowTest {};

TEST_F(SImageToDevice, BlitsTheWholeImageAtItsOffsetAsOpaqueColour)
{
    auto top = Top("top", {0, 0, 8, 6});
    SImage img = Filled(3, 2, 0x00123456u);  // interface images may leave alpha at 0
    *img.Pixel(2, 1) = 0x80402010u;
    top->on = [&](unsigned m, WParam, LParam, LResult&) {
        if (m != MSG_PAINT) return false;
        PaintDc dc(top.get());
        dc.FillRect(dc.Client(), 0xFFFFFFFFu);
        EXPECT_EQ(img.ToDevice(dc, 2, 1), 1);
        EXPECT_EQ(img.ToDevice(dc, 6, 5), 1);  // clipped at the right and bottom
        return true;
    };
    top->Redraw();
    Pump();
    const WndHandle h = top->Handle();
    EXPECT_EQ(hb->PixelAt(h, {2, 1}), 0xFF123456u);
    EXPECT_EQ(hb->PixelAt(h, {4, 2}), 0xFF402010u);
    EXPECT_EQ(hb->PixelAt(h, {1, 1}), 0xFFFFFFFFu);
    EXPECT_EQ(hb->PixelAt(h, {5, 3}), 0xFFFFFFFFu);
    EXPECT_EQ(hb->PixelAt(h, {6, 5}), 0xFF123456u);
    EXPECT_EQ(hb->PixelAt(h, {7, 5}), 0xFF123456u);
}
