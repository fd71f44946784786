#include "platform/ThreadPool.h"

#include "support/PoolSize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The pieces of one call, in the order they finished.
std::vector<std::pair<int64_t, int64_t>> Pieces(int64_t n, int64_t grain)
{
    std::mutex mu;
    std::vector<std::pair<int64_t, int64_t>> out;
    ThreadPool::Get().For(n, grain, [&](int64_t b, int64_t e) {
        std::lock_guard lk(mu);
        out.emplace_back(b, e);
    });
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ThreadPool, PiecesCoverTheRangeOnceInGrainSizedRuns)
{
    PoolSize size(6);
    struct Case {
        int64_t n, grain;
        size_t pieces;
    } cases[] = {{1000, 10, 6}, {1000, 400, 2}, {1000, 1000, 1}, {1000, 5000, 1}, {7, 1, 6}, {5, 1, 5}, {1, 1, 1}};
    for (const Case& c : cases) {
        const auto p = Pieces(c.n, c.grain);
        ASSERT_EQ(p.size(), c.pieces) << c.n << " by " << c.grain;
        int64_t at = 0;
        for (auto [b, e] : p) {
            EXPECT_EQ(b, at);
            EXPECT_LT(b, e);
            at = e;
        }
        EXPECT_EQ(at, c.n);
    }
    EXPECT_TRUE(Pieces(0, 1).empty());
}

// A call that would need sleeping workers woken runs on fewer threads when its items do not
// fill pieces of the wake grain; however it is split, its pieces cover the range once, on no
// more threads than the pool has, and a call large enough for every thread gets a piece for
// each at least.
TEST(ThreadPool, AWakeGrainLeavesTheRangeCoveredOnce)
{
    PoolSize size(6);
    for (int round = 0; round < 6; round++) {
        // Longer than the workers watch, so that some calls find them asleep.
        if (round % 2) std::this_thread::sleep_for(ThreadPool::kSpin * 3);
        for (auto [n, wake] : {std::pair<int64_t, int64_t>{12, 1000}, {1000, 10}, {600, 100}}) {
            std::mutex mu;
            std::vector<std::pair<int64_t, int64_t>> pieces;
            std::set<std::thread::id> threads;
            ThreadPool::Get().For(n, 1, wake, [&](int64_t b, int64_t e) {
                std::lock_guard lk(mu);
                pieces.emplace_back(b, e);
                threads.insert(std::this_thread::get_id());
            });
            std::sort(pieces.begin(), pieces.end());
            ASSERT_FALSE(pieces.empty());
            EXPECT_LE(threads.size(), 6u);
            if (n / wake >= 6) {
                EXPECT_GE(pieces.size(), 6u) << n << " by " << wake;
            }
            int64_t at = 0;
            for (auto [b, e] : pieces) {
                EXPECT_EQ(b, at);
                EXPECT_LT(b, e);
                at = e;
            }
            EXPECT_EQ(at, n);
        }
    }
}

// A pool set smaller than the workers it started earlier lets no more of them share a call
// than it now has threads.
TEST(ThreadPool, ACallUsesNoMoreThreadsThanThePoolHas)
{
    {
        PoolSize all(8);
        ThreadPool::Get().For(8, 1, [](int64_t, int64_t) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    }
    PoolSize two(2);
    for (int round = 0; round < 20; round++) {
        std::mutex mu;
        std::set<std::thread::id> threads;
        ThreadPool::Get().For(400, 1, 2, [&](int64_t, int64_t) {
            {
                std::lock_guard lk(mu);
                threads.insert(std::this_thread::get_id());
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        });
        EXPECT_LE(threads.size(), 2u);
    }
}

TEST(ThreadPool, OneThreadRunsEverythingOnTheCaller)
{
    PoolSize size(1);
    std::atomic<int> calls{0};
    const auto self = std::this_thread::get_id();
    ThreadPool::Get().For(1 << 20, 1, [&](int64_t b, int64_t e) {
        EXPECT_EQ(std::this_thread::get_id(), self);
        EXPECT_EQ(b, 0);
        EXPECT_EQ(e, 1 << 20);
        calls++;
    });
    EXPECT_EQ(calls, 1);
}

TEST(ThreadPool, CallsFromInsideAPieceRunInline)
{
    PoolSize size(4);
    std::atomic<int64_t> sum{0};
    std::atomic<int> inner{0};
    ThreadPool::Get().For(4, 1, [&](int64_t b, int64_t e) {
        for (int64_t i = b; i < e; i++)
            ThreadPool::Get().For(100, 1, [&](int64_t ib, int64_t ie) {
                inner++;
                for (int64_t j = ib; j < ie; j++) sum += j;
            });
    });
    EXPECT_EQ(inner, 4);  // one whole piece per inner call
    EXPECT_EQ(sum, 4 * 4950);
}

TEST(ThreadPool, RepeatedCallsSeeEveryWrite)
{
    PoolSize size(8);
    std::vector<int> v(10000, 0);
    for (int round = 1; round <= 200; round++) {
        ThreadPool::Get().For(int64_t(v.size()), 64, [&](int64_t b, int64_t e) {
            for (int64_t i = b; i < e; i++) v[size_t(i)] += 1;
        });
        ASSERT_EQ(v.front(), round);
        ASSERT_EQ(v.back(), round);
    }
    for (int x : v) ASSERT_EQ(x, 200);
}

// Calls that find the workers watching, calls that find them asleep, and calls from a second
// thread while the first one holds the pool: every item is done exactly once each time.
TEST(ThreadPool, CallsAfterPausesAndFromTwoThreadsDoEveryItemOnce)
{
    PoolSize size(4);
    const auto sum = [](int64_t n) {
        std::atomic<int64_t> total{0};
        ThreadPool::Get().For(n, 1, [&](int64_t b, int64_t e) {
            int64_t s = 0;
            for (int64_t i = b; i < e; i++) s += i + 1;
            total += s;
        });
        return total.load();
    };
    for (int round = 0; round < 20; round++) {
        ASSERT_EQ(sum(1000), 500500);
        // Longer than the workers watch for the next call, so that some calls wake them.
        if (round % 4 == 3) std::this_thread::sleep_for(ThreadPool::kSpin * 3);
    }
    std::atomic<bool> wrong{false};
    std::thread other([&] {
        for (int i = 0; i < 200; i++)
            if (sum(777) != 777 * 778 / 2) wrong = true;
    });
    for (int i = 0; i < 200; i++)
        if (sum(999) != 999 * 1000 / 2) wrong = true;
    other.join();
    EXPECT_FALSE(wrong);
}

// Polls until done holds, for at most a few seconds: whether it then holds is the answer.
template <class Done>
bool Eventually(Done done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::yield();
    }
    return true;
}

// A banded export encodes on a thread of its own while the program's thread draws: a call
// made while another thread's call is still running is split across the idle workers too,
// instead of running whole on its caller.
TEST(ThreadPool, ACallBesideAnotherThreadsCallSharesTheWorkers)
{
    PoolSize size(4);
    std::atomic<bool> secondDone{false};
    std::atomic<int> firstEntered{0};
    std::atomic<bool> firstSawSecond{true};
    std::thread first([&] {
        ThreadPool::Get().For(2, 1, [&](int64_t, int64_t) {
            firstEntered++;
            if (!Eventually([&] { return secondDone.load(); })) firstSawSecond = false;
        });
    });
    // Fresh workers take pieces of the call that started them, however late they first run.
    EXPECT_TRUE(Eventually([&] { return firstEntered.load() == 2; })) << "the first call runs in two pieces";

    std::mutex mu;
    std::set<std::thread::id> threads;
    std::atomic<int64_t> sum{0};
    ThreadPool::Get().For(4, 1, [&](int64_t b, int64_t e) {
        {
            std::lock_guard lk(mu);
            threads.insert(std::this_thread::get_id());
        }
        for (int64_t i = b; i < e; i++) sum += i + 1;
        // Each piece holds its thread until another thread has a piece too.
        Eventually([&] {
            std::lock_guard lk(mu);
            return threads.size() >= 2;
        });
    });
    secondDone = true;
    first.join();
    EXPECT_GE(threads.size(), 2u);
    EXPECT_EQ(sum, 10);
    EXPECT_TRUE(firstSawSecond);
}

} // namespace
