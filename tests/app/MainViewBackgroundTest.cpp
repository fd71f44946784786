// The canvas background and scrolling: the page rectangle's rules, the grid, the checkerboard
// of a transparent background, a page at the image's edge, and the scroll ranges.
#include "MainViewFixture.h"

namespace {

class BackgroundTest : public ViewTest {};

TEST_F(BackgroundTest, PageRectangleRules)
{
    struct Case {
        const char* name;
        Rect content;  // canvas pixels at 100 %; empty for none
        int fixed;
        Rect page;
    };
    // The canvas is 600 by 460 with the origin at (300, 230): dx / 20 = 30, dy / 20 = 23.
    const Case cases[] = {
        {"an empty document gets the smallest page", Rect(), 0, Rect(100, 80, 500, 380)},
        // Content 402 by 102 (antialiasing adds a pixel round it): hw 201, hh 51 -> hh 150;
        // 30 + 402 by 23 + 300.
        {"a wide document grows to 4:3 by its height", Rect(100, 180, 500, 280), 0, Rect(84, 69, 516, 392)},
        // Content 102 by 402: hh 201 -> hw 268; 30 + 536 by 23 + 402.
        {"a tall document grows to 4:3 by its width", Rect(250, 30, 350, 430), 0, Rect(17, 18, 583, 443)},
        {"a fixed canvas is the page", Rect(250, 180, 350, 280), 1, Rect(-100, -70, 700, 530)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->DeleteAll();
        doc->fixed = c.fixed;
        if (!c.content.IsRectEmpty()) AddShape(c.content);
        Redraw();
        EXPECT_EQ(view->PageRect(), c.page);
    }
}

TEST_F(BackgroundTest, PageStaysPutDuringALiveTransformOnly)
{
    PqShape* s = AddShape(Rect(200, 180, 400, 280));
    const Rect page = view->PageRect();
    doc->SelectOnly(s);
    doc->MoveSel(Point(0, 200));
    Redraw();
    EXPECT_EQ(view->PageRect(), page);
    doc->CommitSel();
    Redraw();
    EXPECT_NE(view->PageRect(), page);
}

TEST_F(BackgroundTest, GridLinesEveryTenPixelsAtFullSize)
{
    // Lines run through the origin (300, 230) in (4 * 255 + 134) / 5 and so on: RGB(230, 240, 244).
    const uint32_t line = 0xE6F0F4u;
    EXPECT_EQ(Shown(Point(300, 235)), line);
    EXPECT_EQ(Shown(Point(310, 235)), line);
    EXPECT_EQ(Shown(Point(290, 235)), line);
    EXPECT_EQ(Shown(Point(305, 230)), line);
    EXPECT_EQ(Shown(Point(305, 220)), line);
    EXPECT_EQ(Shown(Point(305, 235)), 0xFFFFFFu);
    EXPECT_EQ(Shown(Point(309, 239)), 0xFFFFFFu);
    EXPECT_FLOAT_EQ(hrul->pixstep, 10.0f);
}

TEST_F(BackgroundTest, TransparentBackgroundShowsACheckerboardWithoutGrid)
{
    doc->transparent = 1;
    view->UpdateView(1);
    Pump();
    const Rect page = view->PageRect();
    const uint32_t white = 0xFFFFFFu, tint = 0xD7E6EDu;
    // The squares follow the grid through the origin; the square left of and above the
    // origin has the other colour than the one at the origin.
    const Point o = Origin();
    const uint32_t at = Shown(o + Point(5, 5));
    EXPECT_TRUE(at == white || at == tint);
    const uint32_t other = at == white ? tint : white;
    EXPECT_EQ(Shown(o + Point(15, 5)), other);
    EXPECT_EQ(Shown(o + Point(5, 15)), other);
    EXPECT_EQ(Shown(o + Point(15, 15)), at);
    EXPECT_EQ(Shown(o + Point(-5, -5)), at);
    // The first square of the first row is white.
    EXPECT_EQ(Shown(page.TopLeft() + Point(1, 1)), white);
    // The rows start with alternating colours: a square's colour flips every step down.
    EXPECT_NE(Shown(page.TopLeft() + Point(1, 1)), Shown(page.TopLeft() + Point(1, 11 + (o.y - page.top) % 10)));
}

TEST_F(BackgroundTest, ANewBackgroundColourShowsOnTheNextRedraw)
{
    const Point between(305, 235);
    EXPECT_EQ(Shown(between), 0xFFFFFFu);
    doc->bgcolor = Vec3(0, 240, 120);  // pure red
    Redraw();
    EXPECT_EQ(Shown(between), 0xFF0000u);
    doc->transparent = 1;
    Redraw();
    const uint32_t c = Shown(between);
    EXPECT_TRUE(c == 0xFFFFFFu || c == 0xD7E6EDu);
}

TEST_F(BackgroundTest, PageAtTheImageEdgeIsDrawnWithinTheImage)
{
    // A fixed canvas larger than the view: the page's rim and its corners lie outside.
    doc->fixed = 1;
    doc->SetCanvas(620, 470, doc->Dpi());
    Redraw();
    EXPECT_TRUE(view->PageRect().left < 0 && view->PageRect().right > kW);
    // Exactly at the edge and a rim's width beyond it.
    for (int w : {kW, kW + 10, kW + 40}) {
        doc->SetCanvas(w, kH + (w - kW), doc->Dpi());
        Redraw();
    }
    EXPECT_EQ(Shown(Point(kW / 2 + 5, 7)), 0xFFFFFFu);
    EXPECT_TRUE(reports.empty());
}

TEST_F(BackgroundTest, ScrollRanges)
{
    struct Case {
        const char* name;
        Rect content;
        int hmin, hmax, vmin, vmax;
    };
    const Case cases[] = {
        {"a document smaller than the view does not scroll", Rect(250, 180, 350, 280), 0, 0, 0, 0},
        // Right edge 700 + 1 of antialiasing: 300 - 701; bottom 531: 230 - 531.
        {"a document past the right and bottom edges", Rect(300, 230, 1000, 760), -401, 0, -301, 0},
        // Left edge -501: -(300 - 501).
        {"a document past the left edge only", Rect(-200, 200, 300, 260), 0, 201, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->DeleteAll();
        AddShape(c.content);
        EXPECT_EQ(hscr->min, c.hmin);
        EXPECT_EQ(hscr->max, c.hmax);
        EXPECT_EQ(vscr->min, c.vmin);
        EXPECT_EQ(vscr->max, c.vmax);
    }
}

}  // namespace
