// How a large export drawing is cut: whole rows while the effect margins are small beside
// them, tiles of several margins each way when a target is too wide for that, and strips
// tall enough for those tiles within the memory of a strip.
#include "scene/ExportSlices.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ExportSlices, PiecesGrowWithTheMarginsAndTileWideTargets)
{
    struct Case {
        int w, h, reach, rows, cols;
    } cases[] = {
        {4000, 3000, 0, 1500, 4000},     // whole rows of a few million pixels, as without margins
        {60000, 60000, 0, 100, 60000},   // no margins: thin slices cost nothing more
        {2000, 5000, 700, 3000, 2000},   // whole rows already several margins tall
        {2500, 10000, 700, 2400, 2500},  // too narrow to tile: whole rows
        {60000, 60000, 700, 2800, 2858}, // square tiles four margins across, of equal widths
        {60000, 400, 700, 400, 15000},   // a short strip gets tiles as wide as its rows allow
        {10000, 1200, 300, 1200, 5000},
        {60000, 116, 687, 116, 20000},   // margins many times a short strip: tiles sized for their masks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " reach " << c.reach);
        const ExportSlices pieces(c.w, c.h, c.reach);
        EXPECT_EQ(pieces.Rows(), c.rows);
        EXPECT_EQ(pieces.Cols(), c.cols);
    }
}

TEST(ExportSlices, StripsAreTallEnoughForTheirTilesWithinTheirMemory)
{
    struct Case {
        int w, reach, rows;
    } cases[] = {
        {9000, 0, 666},     // without margins a strip is one piece of whole rows
        {10000, 300, 1200}, // four margins tall
        {40000, 600, 800},  // the strip's memory stops it short of four margins
        {60000, 700, 533},
        {2000, 700, 3000},  // never shorter than one piece of whole rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " reach " << c.reach);
        EXPECT_EQ(ExportSlices::StripRows(c.w, c.reach), c.rows);
    }
}

TEST(ExportSlices, TilesCoverTheTargetOnceOverItsOwnPixels)
{
    // 5000 by 2500 with margins of 613 makes tiles of 2500 by 2452 and a last row of 48.
    SImage target;
    ASSERT_TRUE(target.Create(5000, 2500, 0, 0));
    for (size_t i = 0; i < size_t(target.w) * target.h; i++) target.buf[i] = uint32_t(i);
    ExportSlices pieces(target.w, target.h, 613);
    ASSERT_EQ(pieces.Rows(), 2452);
    ASSERT_EQ(pieces.Cols(), 2500);
    std::vector<Rect> seen;
    bool under = true;
    const int r = pieces.ForEach(target, [&](SImage& tile, Point at) {
        seen.push_back(Rect(at.x, at.y, at.x + tile.w, at.y + tile.h));
        for (int y = 0; y < tile.h; y++)
            for (int x = 0; x < tile.w; x++) {
                uint32_t& px = tile.buf[size_t(y) * tile.w + x];
                under = under && px == uint32_t(size_t(at.y + y) * target.w + at.x + x);
                px += 1;  // drawn over what was there
            }
        return 0;
    });
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(under) << "a tile holds the target's pixels under it while it is drawn";
    EXPECT_EQ(seen, (std::vector<Rect>{Rect(0, 0, 2500, 2452), Rect(2500, 0, 5000, 2452), Rect(0, 2452, 2500, 2500),
                                       Rect(2500, 2452, 5000, 2500)}));
    size_t wrong = 0;
    for (size_t i = 0; i < size_t(target.w) * target.h; i++) wrong += target.buf[i] != uint32_t(i) + 1;
    EXPECT_EQ(wrong, 0u) << "every pixel drawn exactly once and copied back";
}

TEST(ExportSlices, AFailedPieceStopsTheDrawing)
{
    for (int reach : {0, 613}) {
        SCOPED_TRACE(reach);
        SImage target;
        ASSERT_TRUE(target.Create(5000, 2500));
        ExportSlices pieces(target.w, target.h, reach);
        int calls = 0;
        EXPECT_EQ(pieces.ForEach(target, [&](SImage&, Point) { return ++calls == 2 ? 7 : 0; }), 7);
        EXPECT_EQ(calls, 2);
    }
}
