/*
 * Tests how log lines reach their sinks and how a composite disposable treats repeated and late
 * use. The log tests write through the static Log functions and read the lines back from a
 * LogCapture that lives for the length of the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/reactive/Disposable.h"
#include "platform/log/Log.h"

using namespace quillon::platform;

TEST(LogTest, CaptureRecordsLevelsAndText) {
    LogCapture capture;
    Log::Info("hello");
    Log::Error("bad thing");
    // The match is on part of the text, so "bad" finds "bad thing".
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
    composite.Add(MakeDisposable([&] { ++calls; }));
    // The composite is already disposed, so the late addition runs inside Add and takes the count
    // from 1 to 2.
    EXPECT_EQ(calls, 2);
}

namespace {
class ThrowingSink final : public ILogSink {
public:
    void Write(const LogEntry&) override {
        // Counted before the throw, so a failed write still shows up.
        ++calls;
        throw std::runtime_error("sink broke");
    }
    int calls = 0;
};
}  // namespace

TEST(LogTest, ThrowingSinkNeverEscapesAndOtherSinksStillGetTheLine) {
    auto broken = std::make_shared<ThrowingSink>();
    Log::AddSink(broken);
    LogCapture capture;  // added after the broken sink, so it runs after it
    EXPECT_NO_THROW(Log::Info("one"));
    EXPECT_NO_THROW(Log::Warning("two"));
    EXPECT_NO_THROW(Log::Error("three"));
    EXPECT_NO_THROW(Log::Exception("four"));
    Log::RemoveSink(broken);
    // One call per line written shows that a sink stays registered after it throws.
    EXPECT_EQ(broken->calls, 4);
    EXPECT_EQ(capture.Entries().size(), 4u);
    EXPECT_TRUE(capture.Contains(LogLevel::Exception, "four"));
}

TEST(LogTest, ANulByteDoesNotCutTheLine) {
    LogCapture capture;
    using namespace std::string_literals;
    // The s suffix keeps the full length; a plain C string would end at the NUL. The expected text
    // holds a visible backslash and zero in its place.
    Log::Warning("key 'a\0b' and the rest"s);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "key 'a\\0b' and the rest"));
}
