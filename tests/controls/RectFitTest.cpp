#include "controls/RectFit.h"
#include "imaging/Veri.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

struct BlockCase {
    int cols, compact;
    float aspect;
    int w, h;
};

std::string Name(const BlockCase& c)
{
    return std::to_string(c.cols) + "/" + std::to_string(c.compact) + " a=" + std::to_string(c.aspect);
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

TEST(RectFitTest, BlockSizesByAspectForEveryMode)
{
    const BlockCase cases[] = {
        // nine columns, not compact
        {9, 0, 0.5f, 2, 3}, {9, 0, 0.79f, 2, 3}, {9, 0, 0.8f, 3, 3}, {9, 0, 1.0f, 3, 3}, {9, 0, 1.249f, 3, 3},
        {9, 0, 1.25f, 3, 2}, {9, 0, 1.99f, 3, 2}, {9, 0, 2.0f, 4, 2}, {9, 0, 6.0f, 4, 2},
        // nine columns, compact
        {9, 1, 0.5f, 2, 3}, {9, 1, 0.8f, 2, 2}, {9, 1, 1.249f, 2, 2}, {9, 1, 1.25f, 3, 2}, {9, 1, 2.0f, 4, 1},
        // ten columns
        {10, 0, 0.3f, 2, 4}, {10, 0, 0.6f, 2, 3}, {10, 0, 0.79f, 2, 3}, {10, 0, 0.8f, 2, 2}, {10, 0, 1.29f, 2, 2},
        {10, 0, 1.3f, 3, 2}, {10, 0, 3.49f, 3, 2}, {10, 0, 3.5f, 4, 1}, {10, 0, 5.0f, 4, 1},
        // numbers that are not finite take the square's block
        {9, 0, kInf, 3, 3}, {9, 0, kNaN, 3, 3}, {9, 1, -kInf, 2, 2}, {10, 0, kNaN, 2, 2}, {10, 0, kInf, 2, 2},
    };
    for (const BlockCase& c : cases) {
        RectFit f;
        f.Init(c.cols, 1, c.compact);
        f.AddByAspect(c.aspect);
        ASSERT_EQ(f.pitm.size(), 1u) << Name(c);
        EXPECT_EQ(f.pitm[0].width, c.w) << Name(c);
        EXPECT_EQ(f.pitm[0].height, c.h) << Name(c);
        f.Free();
    }
}

TEST(RectFitTest, NineSquaresInNineColumnsMakeThreeBandsOfThree)
{
    RectFit f;
    f.Init(9, 9, 0);
    for (int i = 0; i < 9; ++i) f.AddByAspect(1.0f);
    EXPECT_EQ(f.Place(), 1);
    f.Widen();
    for (int i = 0; i < 9; ++i) {
        const RectFit::Item& it = f.pitm[size_t(i)];
        EXPECT_EQ(it.placed, 1);
        EXPECT_EQ(it.x, (i % 3) * 3) << i;
        EXPECT_EQ(it.y, (i / 3) * 3) << i;
        EXPECT_EQ(it.width, 3) << i;
        EXPECT_EQ(it.height, 3) << i;
    }
    EXPECT_EQ(f.lastrow, 9);
}

TEST(RectFitTest, CompactSquaresLeaveTheNinthColumnToTheFourthWhichWidens)
{
    RectFit f;
    f.Init(9, 9, 1);
    for (int i = 0; i < 9; ++i) f.AddByAspect(1.0f);
    f.Place();
    // Before growing: four 2 x 2 blocks side by side per band of two rows.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(f.pitm[size_t(i)].x, (i % 4) * 2) << i;
        EXPECT_EQ(f.pitm[size_t(i)].y, (i / 4) * 2) << i;
    }
    f.Widen();
    // {width, height} after growing: the fourth of each band takes the ninth column; the
    // lone ninth square of the last band grows one column, and the second band's blocks
    // above the cells it leaves free grow one row into them.
    const int sizes[9][2] = {{2, 2}, {2, 2}, {2, 2}, {3, 2}, {2, 2}, {2, 2}, {2, 3}, {3, 3}, {3, 2}};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(f.pitm[size_t(i)].width, sizes[i][0]) << i;
        EXPECT_EQ(f.pitm[size_t(i)].height, sizes[i][1]) << i;
    }
    EXPECT_EQ(f.lastrow, 6);
}

TEST(RectFitTest, AnItemThatWouldLeaveAOneCellHoleGivesWayToOneThatFits)
{
    // Ten columns: after a 4-wide and a 3-wide item, a 2-wide item at column 7 would strand
    // column 9; the 3-wide item behind it closes the row instead.
    RectFit f;
    f.Init(10, 4, 0);
    f.AddItem(4, 1);
    f.AddItem(3, 1);
    f.AddItem(2, 1);
    f.AddItem(3, 1);
    f.Place();
    EXPECT_EQ(f.pitm[3].x, 7);
    EXPECT_EQ(f.pitm[3].y, 0);
    EXPECT_EQ(f.pitm[2].x, 0);
    EXPECT_EQ(f.pitm[2].y, 1);
}

TEST(RectFitTest, GrowingDownStopsAtTheLastRowAndAtTakenCells)
{
    RectFit f;
    f.Init(10, 3, 0);
    f.AddItem(4, 2);  // (0,0)
    f.AddItem(4, 1);  // (4,0)
    f.AddItem(2, 2);  // (8,0)
    f.Place();
    f.Widen();
    // The short middle item grows into the free row beneath it; the others touch the last row.
    EXPECT_EQ(f.pitm[1].height, 2);
    EXPECT_EQ(f.pitm[0].height, 2);
    EXPECT_EQ(f.pitm[2].height, 2);
    EXPECT_EQ(f.lastrow, 2);
}

TEST(RectFitTest, ABadColumnCountAddsNothingAndAFullMapPlacesNothingOutsideIt)
{
    std::vector<std::string> reports;
    SetVeriPresenter([&](const std::string& r) {
        reports.push_back(r);
        return 1;
    });
    RectFit f;
    f.Init(8, 2, 0);
    f.AddByAspect(1.0f);
    SetVeriPresenter(nullptr);
    EXPECT_TRUE(f.pitm.empty());
    EXPECT_EQ(reports.size(), 1u);
    f.Free();
    // One item whose height exceeds the 20 cells of the map: it can never fit and stays
    // unplaced instead of marking cells past the end.
    f.Init(10, 1, 0);
    f.AddItem(2, 3);
    f.Place();
    EXPECT_EQ(f.pitm[0].placed, 0);
    f.Widen();
    EXPECT_EQ(f.lastrow, 0);
}
