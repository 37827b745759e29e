/*
 * Checks that callbacks posted to a MainThreadDispatcher run on the thread that calls Drain, in
 * posting order, and that Drain returns how many it ran. Worker threads only post, while the test
 * thread plays the main thread and does the draining. The cases cover posts from several threads,
 * posts made during a drain, a callback that throws, and Marshal, which wraps a function so that
 * calling it queues the call.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/log/Log.h"
#include "platform/sdk/MainThreadDispatcher.h"

using namespace quillon::platform;

namespace {

TEST(MainThreadDispatcherTest, DrainsInPostingOrderIncludingOtherThreadsOnTheDrainingThread) {
    MainThreadDispatcher dispatcher;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    auto record = [&](int n) {
        // n is copied because the parameter is gone once record returns, long before the drain
        // runs the callback.
        return [&, n] {
            order.push_back(n);
            threads.push_back(std::this_thread::get_id());
        };
    };
    dispatcher.Post(record(1));
    std::thread worker([&] {
        dispatcher.Post(record(2));
        dispatcher.Post(record(3));
    });
    // Joining before the last post fixes the order: 1 was queued before the worker started, and 2
    // and 3 are in the queue before 4.
    worker.join();
    dispatcher.Post(record(4));
    EXPECT_TRUE(order.empty());  // nothing runs before the drain
    EXPECT_EQ(dispatcher.Pending(), 4u);
    EXPECT_EQ(dispatcher.Drain(), 4u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(dispatcher.Drain(), 0u);
}

TEST(MainThreadDispatcherTest, ManyPostingThreadsKeepEachThreadsOrderAndLoseNothing) {
    MainThreadDispatcher dispatcher;
    constexpr int THREADS = 8;
    constexpr int PER_THREAD = 2000;
    std::vector<std::vector<int>> seen(THREADS);
    std::vector<std::thread> workers;
    for (int t = 0; t < THREADS; ++t) {
        workers.emplace_back([&, t] {
            // The vectors need no lock, since a callback touches seen[t] only on the draining
            // thread.
            for (int i = 0; i < PER_THREAD; ++i) dispatcher.Post([&, t, i] { seen[t].push_back(i); });
        });
    }
    std::size_t ran = 0;
    // Drain while the workers post, as the frame loop would.
    while (ran < static_cast<std::size_t>(THREADS * PER_THREAD)) {
        ran += dispatcher.Drain();
        std::this_thread::yield();
    }
    for (auto& w : workers) w.join();
    // With all posters joined, this picks up anything still queued, so a callback that ran twice
    // would push ran above 8 * 2000 = 16000.
    ran += dispatcher.Drain();
    EXPECT_EQ(ran, static_cast<std::size_t>(THREADS * PER_THREAD));
    for (int t = 0; t < THREADS; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(PER_THREAD));
        for (int i = 0; i < PER_THREAD; ++i) ASSERT_EQ(seen[t][i], i);
    }
}

TEST(MainThreadDispatcherTest, PostedWhileDrainingWaitsAndThrowingCallbackDoesNotStopTheRest) {
    LogCapture log;
    MainThreadDispatcher dispatcher;
    std::vector<int> order;
    dispatcher.Post([&] {
        order.push_back(1);
        dispatcher.Post([&] { order.push_back(3); });
        EXPECT_EQ(dispatcher.Drain(), 0u);  // no nested drain
    });
    dispatcher.Post([] { throw std::runtime_error("bad callback"); });
    dispatcher.Post([&] { order.push_back(2); });
    // The count of 3 includes the callback that threw; the one posted during the drain is left for
    // the next Drain.
    EXPECT_EQ(dispatcher.Drain(), 3u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "bad callback"));
    EXPECT_EQ(dispatcher.Drain(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(MainThreadDispatcherTest, MarshalTurnsAWorkerCallIntoAMainThreadCall) {
    MainThreadDispatcher dispatcher;
    std::string got;
    std::thread::id ranOn;
    auto callback = dispatcher.Marshal(std::function<void(const std::string&, int)>(
        [&](const std::string& text, int n) {
            got = text + std::to_string(n);
            ranOn = std::this_thread::get_id();
        }));
    std::thread worker([&] {
        std::string temporary = "value";
        callback(temporary, 7);  // the argument dies with the worker; the post holds a copy
    });
    worker.join();
    EXPECT_TRUE(got.empty());
    dispatcher.Drain();
    EXPECT_EQ(got, "value7");
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
