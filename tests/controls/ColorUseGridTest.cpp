// The grid of the document's colours: which colours it keeps, how it lays them out and how it
// looks, and the nearness test behind the thinning.
#include "CtrlFixture.h"

#include "controls/ColorUseGrid.h"
#include "scene/StBase.h"

#include <cmath>
#include <limits>

namespace {

constexpr Vec3 kWhite(0, 0, 240), kBlack(0, 0, 0);

class ColorUseGridTest : public CtrlTest {
protected:
    void TearDown() override
    {
        grid.Destroy();
        CtrlTest::TearDown();
    }
    // n colours far apart in hue, lightness and saturation alike.
    static std::vector<Vec3> Distinct(int n)
    {
        std::vector<Vec3> out;
        for (int i = 0; i < n; ++i) out.push_back(Vec3(float(i * 19 % 240), 240, float(40 + i * 13 % 160)));
        return out;
    }
    ColorUseGrid grid;
};

TEST_F(ColorUseGridTest, IsNearHslIsOneSidedAndDoesNotWrapHue)
{
    const struct {
        Vec3 a, b;
        float tol;
        int near;
    } cases[] = {
        {{0, 240, 120}, {238, 240, 120}, 3, 0},   // neighbours on the circle, 238 apart
        {{0, 240, 120}, {2, 240, 120}, 3, 1},
        {{100, 100, 100}, {101, 100, 101}, 3, 1},
        {{100, 100, 100}, {102, 100, 101}, 3, 0},  // exactly the tolerance is not near
        {{0, 240, 1}, {100, 240, 3}, 3, 1},        // near black: only lightness counts
        {{100, 240, 3}, {0, 240, 1}, 3, 0},        // ... when this colour is the dark one
        {{0, 0, 239}, {100, 200, 238}, 3, 1},      // near white
        {{50, 1, 100}, {200, 3, 100}, 3, 1},       // nearly grey: hue does not count
        {{200, 3, 100}, {50, 1, 100}, 3, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.a.IsNearHsl(c.b, c.tol), c.near) << c.a.x << "," << c.a.y << "," << c.a.z << " vs " << c.b.x;
}

TEST_F(ColorUseGridTest, RemoveNearColorsKeepsTheEarlierColour)
{
    std::vector<Vec3> list = {{10, 240, 120}, {11, 240, 120}, {100, 240, 120}, {12, 240, 120}, {101, 240, 120}};
    RemoveNearColors(list, 3);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], Vec3(10, 240, 120));
    EXPECT_EQ(list[1], Vec3(100, 240, 120));
}

TEST_F(ColorUseGridTest, NoColoursGiveWhiteAboveBlackHalfEach)
{
    const std::vector<Vec3> colors = ColorUseGrid::Collect({});
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_EQ(colors[0], kWhite);
    EXPECT_EQ(colors[1], kBlack);
    // Through Create, with no document at all.
    ASSERT_EQ(StBase::gscene, nullptr);
    ASSERT_TRUE(grid.Create(owner.get(), Rect(10, 10, 50, 113), 1411));  // H = 101
    EXPECT_EQ(grid.ncells, 2);
    EXPECT_EQ(grid.cells[0].rc, Rect(1, 1, 39, 52));  // the first takes the remainder
    EXPECT_EQ(grid.cells[1].rc, Rect(1, 52, 39, 102));
    Pump();
    Keep(Frame(), "colorusegrid_empty");
    EXPECT_EQ(PixelAt(30, 30), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(30, 90), 0x000000u);
    EXPECT_EQ(PixelAt(30, 10 + 51), 0xFFFFFFu - 0x00C8C8C8u);  // white's bottom row 200 darker
}

TEST_F(ColorUseGridTest, ThirteenColoursMakeSevenRowsUnderOneWideWhite)
{
    const std::vector<Vec3> colors = ColorUseGrid::Collect(Distinct(11));
    ASSERT_EQ(colors.size(), 14u);
    EXPECT_EQ(colors[0], kWhite);
    EXPECT_EQ(colors[1], kWhite);
    EXPECT_EQ(colors[2], kBlack);
    grid.Layout(colors, Rect(0, 0, 62, 72));  // W 60, H 70: rows 10 high
    EXPECT_EQ(grid.ncells, 14);
    EXPECT_EQ(grid.cells[0].rc, Rect(1, 1, 31, 11));
    EXPECT_EQ(grid.cells[1].rc, Rect(31, 1, 61, 11));
    EXPECT_EQ(grid.cells[13].rc, Rect(31, 61, 61, 71));

    ASSERT_TRUE(grid.Create(owner.get(), Rect(10, 10, 72, 82), 1411));
    grid.Layout(colors, Rect(0, 0, 62, 72));
    grid.RedrawNow();
    Pump();
    Keep(Frame(), "colorusegrid_13");
    // No line between the two whites; one between the cells of the next row.
    EXPECT_EQ(PixelAt(10 + 30, 10 + 5), 0xFFFFFFu);
    EXPECT_NE(PixelAt(10 + 30, 10 + 25), RgbFromHsl(colors[4]));
    EXPECT_EQ(PixelAt(10 + 29, 10 + 25), RgbFromHsl(colors[4]));
}

TEST_F(ColorUseGridTest, ManyColoursEscalateTheToleranceToTwentySix)
{
    std::vector<Vec3> used;
    for (int i = 0; i < 60; ++i) used.push_back(Vec3(float(i * 4), 240, 120));  // 4 apart in hue
    const std::vector<Vec3> colors = ColorUseGrid::Collect(used);
    EXPECT_LE(colors.size(), 26u);
    EXPECT_GT(colors.size(), 12u);
    EXPECT_EQ(colors.size() % 2, 0u);
    EXPECT_EQ(colors[colors[0] == colors[1] ? 2 : 1], kBlack);
    EXPECT_EQ(colors[colors[0] == colors[1] ? 3 : 2], used[0]);  // the first colour wins
}

TEST_F(ColorUseGridTest, DamagedColoursStillEndInAFiniteGrid)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    std::vector<Vec3> used;
    for (int i = 0; i < 200; ++i) used.push_back(Vec3(i % 3 ? nan : float(i), i % 2 ? inf : 240, -inf));
    for (int i = 0; i < 100; ++i) used.push_back(Vec3(float(i) * 1e30f, 240, float(i * 7 % 240)));
    const std::vector<Vec3> colors = ColorUseGrid::Collect(used);
    EXPECT_LE(colors.size(), 26u);
    for (const Vec3& c : colors) {
        EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z));
        EXPECT_TRUE(c.x >= 0 && c.x <= 240 && c.y >= 0 && c.y <= 240 && c.z >= 0 && c.z <= 240);
    }
}

} // namespace
