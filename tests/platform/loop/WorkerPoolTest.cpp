/*
 * Tests the pool that splits an index range into pieces and runs them on several lanes. The body
 * passed to For only adds to atomic counters and sets flags, and the test thread checks them once
 * For has returned, so a loop that returned early would show up as a missing index.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/loop/WorkerPool.h"

using quillon::platform::WorkerPool;

namespace {

// Every index is run exactly once, on a lane of the pool, with no lane running two pieces at once;
// the loop is over when For returns, also for loops given out back to back many times.
TEST(WorkerPoolTest, EveryIndexRunsOnceOnOneLaneBeforeForReturns) {
    struct Case {
        int Threads, Count, Grain;
    };
    // Covers a pool with no threads, an empty loop, a single item, and a piece size of 100 that is
    // larger than the 64 items.
    const Case cases[] = {{0, 100, 7}, {3, 0, 4}, {3, 1, 4}, {3, 5, 1}, {3, 1000, 16}, {2, 333, 1}, {5, 64, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Threads << " threads, " << c.Count << " items in pieces of " << c.Grain);
        WorkerPool pool(c.Threads);
        // The calling thread has a lane too, so a pool without threads still has one.
        ASSERT_EQ(pool.Lanes(), c.Threads + 1);
        for (int round = 0; round < 200; ++round) {
            std::vector<std::atomic<int>> runs(static_cast<std::size_t>(c.Count));
            std::vector<std::atomic<int>> busy(static_cast<std::size_t>(pool.Lanes()));
            std::atomic<bool> overlapped{false}, badLane{false}, badPiece{false};
            pool.For(c.Count, c.Grain, [&](int begin, int end, int lane) {
                // Returns before the lane is used as an index, which would otherwise reach outside
                // the busy vector.
                if (lane < 0 || lane >= pool.Lanes()) {
                    badLane = true;
                    return;
                }
                // The old value is returned, so anything but zero means that another piece is
                // still running on this lane.
                if (busy[static_cast<std::size_t>(lane)].fetch_add(1) != 0) overlapped = true;
                if (end - begin > c.Grain || begin >= end) badPiece = true;
                for (int i = begin; i < end; ++i) runs[static_cast<std::size_t>(i)].fetch_add(1);
                busy[static_cast<std::size_t>(lane)].fetch_sub(1);
            });
            ASSERT_FALSE(badLane);
            ASSERT_FALSE(overlapped);
            ASSERT_FALSE(badPiece);
            for (int i = 0; i < c.Count; ++i) ASSERT_EQ(runs[static_cast<std::size_t>(i)].load(), 1) << "index " << i;
            // Wakes the pool between loops in rounds 0, 50, 100 and 150; the loops that follow
            // must still run each index once.
            if (round % 50 == 0) pool.Wake();
        }
    }
}

TEST(WorkerPoolTest, DefaultThreadsLeaveTheCallerACore) {
    const int threads = WorkerPool::DefaultThreads();
    // Zero is a valid answer and leaves all the work to the caller.
    EXPECT_GE(threads, 0);
    EXPECT_LE(threads, 3);
}

}  // namespace
