/*
 * Checks that a log capture keeps level and text of messages logged while it exists, and that a
 * composite disposable runs its action once however often it is disposed.
 */
#include <gtest/gtest.h>

#include "platform/Disposable.h"
#include "platform/Log.h"

using namespace quillon::platform;

TEST(LogTest, CaptureRecordsLevelsAndText) {
    LogCapture capture;
    Log::Info("hello");
    Log::Error("bad thing");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "bad"));
    EXPECT_FALSE(capture.Contains(LogLevel::Information, "bad"));
    EXPECT_EQ(capture.Count(LogLevel::Information), 1u);
}

TEST(DisposableTest, CompositeDisposesOnceAndLateAdditionsAtOnce) {
    int calls = 0;
    CompositeDisposable composite;
    composite.Add(MakeDisposable([&] { ++calls; }));
    composite.Dispose();
    composite.Dispose();
    EXPECT_EQ(calls, 1);
    // Already disposed, the composite runs this one inside Add.
    composite.Add(MakeDisposable([&] { ++calls; }));
    EXPECT_EQ(calls, 2);
}
