/*
 * Checks TimeSpan as a signed count of 100-nanosecond ticks: its constant text form, the parser
 * that reads it back, its components and its factories. Writing and reading use the same row type,
 * and both include the extreme tick counts, where negating the value would overflow.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/time/TimeSpan.h"

using namespace quillon::platform;

namespace {

struct FormatCase {
    TimeSpan span;
    const char* text;
};

TEST(TimeSpanTest, WritesTheConstantFormat) {
    // Days appear only when they are not zero, and a fraction is either left out or written with
    // seven digits. The two extremes differ in the last digit, because the negative range reaches
    // one tick further.
    const FormatCase cases[] = {
        {TimeSpan::FromSeconds(90.5), "00:01:30.5000000"},
        {TimeSpan(2, 3, 0, 0), "2.03:00:00"},
        {TimeSpan(), "00:00:00"},
        {TimeSpan(1), "00:00:00.0000001"},
        {-TimeSpan::FromSeconds(90.5), "-00:01:30.5000000"},
        {-TimeSpan(2, 3, 0, 0), "-2.03:00:00"},
        {TimeSpan(23, 59, 59), "23:59:59"},
        {TimeSpan(10'000, 0, 0, 0), "10000.00:00:00"},
        {TimeSpan(INT64_MIN), "-10675199.02:48:05.4775808"},
        {TimeSpan(INT64_MAX), "10675199.02:48:05.4775807"},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(c.span.ToString(), c.text) << c.text;
}

TEST(TimeSpanTest, ReadsWhatItWritesAndTheShortForms) {
    // Shorter texts are read as well: two parts are hours and minutes, and a lone number is days,
    // so "3" is three days and not three seconds.
    const FormatCase cases[] = {
        {TimeSpan::FromSeconds(90.5), "00:01:30.5000000"},
        {TimeSpan(2, 3, 0, 0), "2.03:00:00"},
        {-TimeSpan(2, 3, 0, 0), "-2.03:00:00"},
        {TimeSpan(1), "00:00:00.0000001"},
        {TimeSpan::FromMilliseconds(500), "0:00:00.5"},
        {TimeSpan(1, 2, 0), "01:02"},
        {TimeSpan(3, 0, 0, 0), "3"},
        {TimeSpan(5, 6, 7), "  05:06:07 "},
        {TimeSpan(INT64_MIN), "-10675199.02:48:05.4775808"},
        {TimeSpan(INT64_MAX), "10675199.02:48:05.4775807"},
    };
    for (const FormatCase& c : cases) {
        const std::optional<TimeSpan> parsed = TimeSpan::Parse(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(parsed->Ticks(), c.span.Ticks()) << c.text;
    }
    // Hours stop at 23, minutes and seconds at 59. 10675200 days is well formed but exceeds 64
    // bits of ticks.
    const char* bad[] = {"", " ", "-", "abc", "24:00:00", "00:60:00", "00:00:60", "1:2:3", "00:00:00.12345678",
                         "00:00:00.", "1.", "1.24:00:00", "00:00:00x", "+1:00:00", "10675200.00:00:00", "1:00:00:00"};
    for (const char* text : bad) EXPECT_FALSE(TimeSpan::Parse(text).has_value()) << text;
}

TEST(TimeSpanTest, ComponentsAndTotalsCarryTheSign) {
    const TimeSpan span(1, 2, 3, 4, 5);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 5);
    // 86,400 + 7,200 + 180 + 4 seconds, plus 5 milliseconds.
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), 93'784.005);
    const TimeSpan negative = -span;
    EXPECT_EQ(negative.Days(), -1);
    EXPECT_EQ(negative.Hours(), -2);
    EXPECT_EQ(negative.Seconds(), -4);
    EXPECT_EQ(negative.Duration(), span);
    // Whole days are not part of the hours component.
    EXPECT_EQ(TimeSpan(26, 0, 0).Hours(), 2);
    EXPECT_DOUBLE_EQ(TimeSpan(36, 0, 0).TotalDays(), 1.5);
}

TEST(TimeSpanTest, FractionalAmountsRoundToTheNearestTick) {
    EXPECT_EQ(TimeSpan::FromSeconds(0.3).Ticks(), 3'000'000);
    EXPECT_EQ(TimeSpan::FromSeconds(-0.3).Ticks(), -3'000'000);
    EXPECT_EQ(TimeSpan::FromMinutes(1.5), TimeSpan::FromSeconds(90));
    EXPECT_EQ(TimeSpan::FromHours(24), TimeSpan::FromDays(1));
    // This is 0.4 of a tick, which rounds to none.
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.00004).Ticks(), 0);
    // Amounts out of range and NaN throw here, unlike TimeSpanTicks::FromSeconds, which clamps.
    EXPECT_THROW(TimeSpan::FromDays(1e12), std::out_of_range);
    EXPECT_THROW(TimeSpan::FromSeconds(std::numeric_limits<double>::quiet_NaN()), std::out_of_range);
}

}  // namespace
