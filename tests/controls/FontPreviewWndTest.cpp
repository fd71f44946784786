/*
 * Renders a font preview and a curve graph into images and checks where dark pixels fall. Without
 * the preview font the preview is an empty white box with a shaded frame; with it, the name and
 * two samples each fill and centre in one of three bands split by faded lines, and the window
 * shows the same picture. Heights too small for the bands' margins draw no text. Ink and Rgb read
 * the pixel buffer row by row, and TearDown frees the font table after the base fixture.
 */
#include "CtrlFixture.h"

#include "controls/FontPreviewWnd.h"
#include "controls/Graph.h"
#include "imaging/Spline.h"

namespace {

// The box of pixels darker than light grey inside rows y0..y1 − 1, the frame left out.
Rect Ink(const SImage& si, int y0, int y1)
{
    // The box starts inverted, so right stays -1 when no pixel is dark; rows and columns skip the
    // outermost pixel, the frame, and only the low byte is compared with 0xC0; a lone dark pixel
    // at (5, 7) gives {5, 7, 6, 8}.
    Rect r(si.w, si.h, -1, -1);
    for (int y = std::max(y0, 1); y < std::min(y1, si.h - 1); ++y)
        for (int x = 1; x < si.w - 1; ++x)
            if ((si.buf[size_t(y) * si.w + x] & 0xFF) < 0xC0) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r;
}

// Masks off the top byte, leaving the 24 colour bits.
uint32_t Rgb(const SImage& si, int x, int y) { return si.buf[size_t(y) * si.w + x] & 0xFFFFFF; }

class FontPreviewWndTest : public CtrlTest {
protected:
    void TearDown() override
    {
        CtrlTest::TearDown();
        // FtLib::FreeFt runs after the base TearDown.
        FtLib::FreeFt();  // the preview font goes with the table
    }
    void LoadPreviewFont() { ASSERT_TRUE(FtLib::LoadFont(1, -1, nullptr, SourceFont("Comfortaa-Bold.ttf").c_str())); }
};

TEST_F(FontPreviewWndTest, WithoutTheTemporaryFontItIsAWhiteFramedBox)
{
    FontPreviewWnd p;
    p.SetText("Comfortaa Bold");
    SImage si;
    p.Render(si, 200, 100);
    ASSERT_TRUE(si.IsValid());
    // A right edge of -1 means no pixel inside the frame was dark.
    EXPECT_EQ(Ink(si, 0, 100).right, -1) << "nothing inside the frame";
    EXPECT_EQ(Rgb(si, 100, 50), 0xFFFFFFu);
    EXPECT_LT(Rgb(si, 0, 50) & 0xFF, 0xFFu) << "the frame is shaded";
}

TEST_F(FontPreviewWndTest, FitsTheNameAndTheSamplesIntoTheirBands)
{
    LoadPreviewFont();
    ASSERT_TRUE(owner->IsWindow());
    FontPreviewWnd p;
    ASSERT_TRUE(p.Create(owner.get(), Rect(10, 10, 210, 110), 1353));
    p.SetText("Comfortaa Bold");
    Pump();
    SImage si;
    p.Render(si, 200, 100);
    Keep(si, "font-preview");
    struct Band {
        int y0, y1, boxW, boxH;
    } bands[] = {{0, 50, 180, 40}, {51, 75, 180, 15}, {76, 100, 180, 15}};
    for (const Band& b : bands) {
        const Rect ink = Ink(si, b.y0, b.y1);
        ASSERT_GE(ink.right, 0) << b.y0;
        // The ink may exceed its box by 2 pixels, and must come within 12 pixels of the width or 4
        // of the height, so text merely drawn small fails.
        EXPECT_LE(ink.Width(), b.boxW + 2) << b.y0;
        EXPECT_LE(ink.Height(), b.boxH + 2) << b.y0;
        EXPECT_TRUE(ink.Width() >= b.boxW - 12 || ink.Height() >= b.boxH - 4) << "fitted, not just small: " << b.y0;
        EXPECT_LE(std::abs(ink.CenterPoint().x - 100), 3) << "centred: " << b.y0;
    }
    // The separators fade in from the ends to the middle.
    for (int y : {50, 75}) {
        EXPECT_LT(Rgb(si, 100, y) & 0xFF, 0xF0u) << y;
        EXPECT_GT(Rgb(si, 2, y) & 0xFF, Rgb(si, 100, y) & 0xFF) << y;
    }
    // The window shows the same picture.
    const SImage frame = Frame();
    // The window sits at (10, 10) in the owner, so its pixel (100, 25) is the owner's (110, 35).
    EXPECT_EQ(frame.buf[size_t(10 + 25) * frame.w + 10 + 100] & 0xFFFFFF, Rgb(si, 100, 25));
    EXPECT_TRUE(reports.empty());
}

TEST_F(FontPreviewWndTest, ALowBoxDrawsNoOverflowingText)
{
    LoadPreviewFont();
    FontPreviewWnd p;
    p.SetText("Comfortaa Bold");
    // Heights 1, 12 and 24 each leave every band too low to draw in.
    for (int h : {1, 12, 24}) {
        SImage si;
        p.Render(si, 200, h);
        ASSERT_TRUE(si.IsValid()) << h;
        EXPECT_EQ(Ink(si, 0, h).right, -1) << h;  // every band is too low for its margin
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(FontPreviewWndTest, GraphFillsUnderTheCurve)
{
    Spline identity;
    const double x[] = {0, 1}, y[] = {0, 1};
    identity.Init(x, y, 2);
    Graph g;
    SImage si;
    g.Render(si, 200, 100);
    // Without a spline, the graph is a plain 0x646464 box; with the identity curve, points below
    // the diagonal are filled white and points above it stay grey.
    EXPECT_EQ(Rgb(si, 150, 90), 0x646464u) << "no spline: only the grey box";
    g.SetSpline(&identity);
    g.Render(si, 200, 100);
    Keep(si, "graph");
    EXPECT_EQ(Rgb(si, 150, 90), 0xFFFFFFu);  // below the diagonal
    EXPECT_EQ(Rgb(si, 190, 20), 0xFFFFFFu);
    EXPECT_EQ(Rgb(si, 50, 10), 0x646464u);   // above it
    EXPECT_EQ(Rgb(si, 20, 60), 0x646464u);
    SImage thin;
    // A width of one pixel must still give a valid image.
    g.Render(thin, 1, 50);  // one column: the curve's start, no division by zero
    EXPECT_TRUE(thin.IsValid());
    EXPECT_TRUE(reports.empty());
}

}  // namespace
