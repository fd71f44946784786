#include "platform/BlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Block {
    uint8_t* p;
    size_t n;
    uint8_t mark;
};

void Fill(const Block& b) { std::memset(b.p, b.mark, b.n); }

bool Intact(const Block& b)
{
    for (size_t i = 0; i < b.n; i++)
        if (b.p[i] != b.mark) return false;
    return true;
}

// Blocks of every size class, the edges of the classes and sizes beyond the pool, many of
// each (more than one slab holds), each filled whole: a block that overlaps another, or that
// the pool hands out again while it is in use, breaks a neighbour's fill.
TEST(BlockPool, BlocksNeverOverlapAndAreReusedAfterFree)
{
    const size_t sizes[] = {1, 63, 64, 65, 856, 1472, 1592, 4095, blockpool::kMaxBlock, blockpool::kMaxBlock + 1, 10000};
    std::vector<Block> live;
    uint8_t mark = 1;
    for (int round = 0; round < 2; round++) {
        for (size_t n : sizes)
            for (int i = 0; i < 200; i++) {
                Block b{static_cast<uint8_t*>(blockpool::Allocate(n)), n, mark++};
                ASSERT_EQ(reinterpret_cast<uintptr_t>(b.p) % alignof(std::max_align_t), 0u) << n;
                Fill(b);
                live.push_back(b);
            }
        for (const Block& b : live) ASSERT_TRUE(Intact(b)) << "block of " << b.n << " bytes";
        // Every other block goes back; the next round takes blocks from the lists again.
        std::vector<Block> kept;
        for (size_t i = 0; i < live.size(); i++) {
            if (i % 2)
                blockpool::Free(live[i].p, live[i].n);
            else
                kept.push_back(live[i]);
        }
        live = kept;
    }
    for (const Block& b : live) {
        EXPECT_TRUE(Intact(b)) << "block of " << b.n << " bytes";
        blockpool::Free(b.p, b.n);
    }
}

} // namespace
