// The print dialog's page preview: where the page and the image land, and how it looks.
#include "CtrlFixture.h"

#include "controls/PagePrevCtrl.h"

#include <limits>

namespace {

class PagePrevCtrlTest : public CtrlTest {
protected:
    void TearDown() override
    {
        prev.Destroy();
        CtrlTest::TearDown();
    }
    PagePrevCtrl prev;
};

TEST_F(PagePrevCtrlTest, FullPageImageIsHatchedInsetByTwo)
{
    // A4-like page in printer pixels on a 140 by 160 preview: k = max(2100/120, 2970/140), so
    // the page's height fills the 140 rows and its width is 2100/k = 98.99, truncated to 98;
    // centred on (70, 80).
    prev.pagew = 2100;
    prev.pageh = 2970;
    prev.imagew = 2100;
    prev.imageh = 2970;
    const PagePrevCtrl::Layout lay = prev.LayOut(140, 160);
    EXPECT_EQ(lay.page, Rect(21, 10, 119, 150));
    Rect inset = lay.page;
    inset.DeflateRect(2, 2);
    EXPECT_EQ(lay.image, inset);

    ASSERT_TRUE(prev.Create(owner.get(), Rect(20, 20, 160, 180), 1364));
    prev.Redraw(2100, 2970, 2100, 2970, 0, 0);
    Pump();
    Keep(Frame(), "pageprev_full");
    const Point o(20 + lay.page.left, 20 + lay.page.top);
    // The page's own two-pixel white rim, then the hatch's light ground or its lines.
    EXPECT_EQ(PixelAt(o.x + 1, o.y + 40), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(o.x + 40, o.y + 1), 0xFFFFFFu);
    const uint32_t in = PixelAt(o.x + 2, o.y + 40);
    EXPECT_TRUE(in == 0xE6E6E6u || in == 0xC8C8C8u) << std::hex << in;
    // The shadow shows below the page's bottom edge.
    EXPECT_EQ(PixelAt(o.x + 30, 20 + lay.page.bottom), 0x323232u);
}

TEST_F(PagePrevCtrlTest, SmallImageKeepsAtLeastTwoPixels)
{
    prev.pagew = prev.pageh = 1000;
    prev.imagew = prev.imageh = 1;
    prev.imagex = 500;
    prev.imagey = 250;
    const PagePrevCtrl::Layout lay = prev.LayOut(120, 120);  // k = 10
    EXPECT_EQ(lay.image.Width(), 2);
    EXPECT_EQ(lay.image.Height(), 2);
    EXPECT_EQ(lay.image.left, lay.page.left + 52);
    EXPECT_EQ(lay.image.top, lay.page.top + 27);
}

TEST_F(PagePrevCtrlTest, NoPageWithoutAScale)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float w, h;
        int cw, ch;
    } cases[] = {{0, 0, 100, 100}, {-5, -5, 100, 100}, {nan, 100, 100, 100}, {100, 100, 20, 100}, {100, 100, 15, 15}};
    for (const auto& c : cases) {
        prev.pagew = c.w;
        prev.pageh = c.h;
        EXPECT_TRUE(prev.LayOut(c.cw, c.ch).page.IsRectEmpty()) << c.w << " " << c.cw;
    }
    // A fresh preview paints only its face.
    PagePrevCtrl fresh;
    ASSERT_TRUE(fresh.Create(owner.get(), Rect(20, 20, 120, 120), 1364));
    Pump();
    EXPECT_EQ(PixelAt(70, 70), GetSysColor(COLOR_BTNFACE) & 0xFFFFFFu);
}

} // namespace
