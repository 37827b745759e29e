/*
 * Tests the guard that runs a callable, stops whatever it throws and reports whether it completed.
 * RunGuarded logs the failure behind a context text, RunGuardedWith passes the text to a handler
 * instead, and DescribeException turns an exception pointer into text.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/log/Log.h"
#include "platform/log/RunGuarded.h"

using namespace quillon::platform;

namespace {

TEST(RunGuardedTest, WhatIsThrownIsLoggedWithItsContextAndGoesNoFurther) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*fn)();
        bool completes;
        const char* line;  // the exception line, empty for none
    };
    const Case cases[] = {
        {"no throw", [] {}, true, ""},
        {"a std::exception", [] { throw std::runtime_error("boom"); }, false, "Hook failed: boom"},
        {"anything else", [] { throw 42; }, false, "Hook failed: unknown exception"},
    };
    for (const Case& c : cases) {
        LogCapture logs;
        EXPECT_EQ(RunGuarded("Hook failed", c.fn), c.completes) << c.name;
        // An empty expected line means that nothing at all may be logged, at any level.
        if (*c.line) {
            ASSERT_EQ(logs.Count(LogLevel::Exception), 1u) << c.name;
            // The logged line is the context, a colon and a space, then the exception's text; a
            // thrown int has no text and becomes "unknown exception".
            EXPECT_EQ(logs.Entries()[0].message, c.line) << c.name;
        } else {
            EXPECT_TRUE(logs.Entries().empty()) << c.name;
        }
    }
}

TEST(RunGuardedTest, AContextMadeByACallableIsMadeOnlyOnFailure) {
    LogCapture logs;
    int made = 0;
    // Counts its own calls, which shows that a successful run never pays for building the string.
    auto context = [&made] {
        ++made;
        return std::string("Listener of 'Door' failed");
    };
    EXPECT_TRUE(RunGuarded(context, [] {}));
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(RunGuarded(context, [] { throw std::logic_error("stuck"); }));
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(logs.Contains(LogLevel::Exception, "Listener of 'Door' failed: stuck"));
}

TEST(RunGuardedTest, RunGuardedWithHandsTheTextToTheCaller) {
    LogCapture logs;
    std::string seen;
    EXPECT_FALSE(RunGuardedWith([] { throw std::runtime_error("bad"); }, [&](const std::string& what) { seen = what; }));
    // The handler receives the bare text with no context in front.
    EXPECT_EQ(seen, "bad");
    EXPECT_TRUE(logs.Entries().empty()) << "the caller reports it";
}

TEST(RunGuardedTest, DescribeException) {
    // A null exception pointer gets its own text, since rethrowing one is not allowed.
    EXPECT_EQ(DescribeException(nullptr), "no error");
    EXPECT_EQ(DescribeException(std::make_exception_ptr(std::runtime_error("x"))), "x");
    EXPECT_EQ(DescribeException(std::make_exception_ptr(7)), "unknown exception");
}

}  // namespace
