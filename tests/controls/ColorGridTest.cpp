// The palette: its layout, its colours, what a press picks and how it looks.
#include "CtrlFixture.h"

#include "controls/ColorGrid.h"

namespace {

class ColorGridTest : public CtrlTest {
protected:
    void TearDown() override
    {
        grid.Destroy();
        CtrlTest::TearDown();
    }
    ColorGrid grid;
};

// 177 by 109: cells 10 by 8, the first column 5 and the first row 3 pixels bigger.
constexpr int kDx = 177, kDy = 109;

TEST_F(ColorGridTest, FirstColumnAndRowTakeTheRemainders)
{
    grid.Layout(kDx, kDy);
    const auto cell = [this](int r, int j) { return grid.cells[size_t(r * 17 + j)].rc; };
    EXPECT_EQ(cell(0, 0), Rect(1, 1, 16, 12));
    EXPECT_EQ(cell(0, 1), Rect(16, 1, 26, 12));
    EXPECT_EQ(cell(1, 0), Rect(1, 12, 16, 20));
    EXPECT_EQ(cell(12, 16), Rect(166, 100, kDx - 1, kDy - 1));
    // The cells tile the inside of the edge without gaps.
    for (int r = 0; r < 13; ++r)
        for (int j = 1; j < 17; ++j) EXPECT_EQ(cell(r, j).left, cell(r, j - 1).right);
}

TEST_F(ColorGridTest, PressPicksTheCellOnePixelRightAndBelow)
{
    grid.Layout(kDx, kDy);
    const struct {
        int x, y, cell;
    } cases[] = {
        {0, 0, 0},                 // the control's first pixel column: the first column
        {14, 5, 0},                //
        {15, 5, 1},                // the last pixel column of a cell picks the one to its right
        {5, 11, 17},               // likewise the last pixel row
        {kDx - 3, kDy - 3, 220},   //
        {kDx - 2, 50, -1},         // the second-to-last and last columns and rows pick nothing
        {kDx - 1, 50, -1},         //
        {50, kDy - 2, -1},         //
        {50, kDy - 1, -1},         //
        {-5, 50, -1},              //
    };
    for (const auto& c : cases) EXPECT_EQ(PickCell(grid.cells, grid.ncells, c.x, c.y), c.cell) << c.x << "," << c.y;
}

TEST_F(ColorGridTest, GreysAboveTwelveHuesFromDarkToLight)
{
    const auto clr = [this](int r, int j) { return grid.cells[size_t(r * 17 + j)].clr; };
    EXPECT_FLOAT_EQ(clr(0, 0).z, 0);
    EXPECT_FLOAT_EQ(clr(0, 16).z, 240);  // 255 is white
    EXPECT_FLOAT_EQ(clr(0, 16).y, 0);
    EXPECT_FLOAT_EQ(clr(0, 8).y, 0);     // greys carry no saturation
    const float hues[12] = {160, 180, 200, 220, 0, 20, 40, 60, 80, 100, 120, 140};
    for (int r = 1; r < 13; ++r) {
        EXPECT_FLOAT_EQ(clr(r, 0).x, hues[r - 1]) << "row " << r;
        EXPECT_FLOAT_EQ(clr(r, 0).y, 240);
        EXPECT_NEAR(clr(r, 0).z, 13.33f, 0.01f);
        EXPECT_NEAR(clr(r, 16).z, 226.67f, 0.01f);
    }
}

TEST_F(ColorGridTest, PressPostsTheCellsColourAndDrawsTheGrid)
{
    ASSERT_TRUE(grid.Create(owner.get(), Rect(10, 10, 10 + kDx, 10 + kDy), 1410));
    Pump();
    Keep(Frame(), "colorgrid");
    EXPECT_FALSE(grid.GetClass().cursor.IsStandard());
    EXPECT_EQ(ws->CursorBits(grid.GetClass().cursor.Id())->hotSpot, Point(11, 20));

    Press(10 + 30, 10 + 30);  // (31, 31): column 2, row 3
    Release(10 + 30, 10 + 30);
    ASSERT_EQ(owner->Count(WMU_CLICK), 1u);
    const Heard h = owner->Of(WMU_CLICK)[0];
    EXPECT_EQ(h.w, WParam(1410));
    EXPECT_EQ(reinterpret_cast<const Vec3*>(h.l), &grid.cells[3 * 17 + 2].clr);
    EXPECT_EQ(owner->Count(WMU_DRAG), 0u);  // the base's press handling does not run
    Press(10 + kDx - 1, 10 + 40);
    EXPECT_EQ(owner->Count(WMU_CLICK), 1u);

    // Inside a cell its colour; its last row and column 100 darker; the edge black.
    const Rect rc = grid.cells[5 * 17 + 8].rc;
    const uint32_t c = RgbFromHsl(grid.cells[5 * 17 + 8].clr);
    EXPECT_EQ(PixelAt(10 + rc.left + 2, 10 + rc.top + 2), c);
    const uint32_t below = PixelAt(10 + rc.left + 2, 10 + rc.bottom - 1);
    EXPECT_EQ(below >> 16 & 0xFF, uint32_t(std::max(int(c >> 16 & 0xFF) - 100, 0)));
    EXPECT_EQ(c >> 16 & 0xFF, 255u);  // row 5 is red
    EXPECT_EQ(PixelAt(10, 10 + 50), 0u);
    EXPECT_EQ(PixelAt(10 + 60, 10 + kDy - 1), 0u);
}

} // namespace
