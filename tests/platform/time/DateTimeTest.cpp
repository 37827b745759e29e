/*
 * Checks DateTime as a count of 100-nanosecond ticks with a kind attached: calendar parts,
 * arithmetic, local conversion, and the ISO and tick texts. Equality looks at ticks only, so tests
 * that care about the kind compare it separately. Conversions and ISO texts take the local offset
 * from Clock, so those tests first pin it with a ScopedManualClock; otherwise the results would
 * depend on the machine's time zone.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "platform/time/Clock.h"
#include "platform/time/DateTime.h"

using namespace quillon::platform;

namespace {

TEST(DateTimeTest, TicksCountFromTheFirstDayOfYearOne) {
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UNIX_EPOCH_TICKS);
    // 739,679 whole days after the first, times 864,000,000,000 ticks a day.
    EXPECT_EQ(DateTime(2026, 3, 5).Ticks(), 639'082'656'000'000'000);
    EXPECT_EQ(DateTime(2026, 3, 5, 18, 4, 9).AddTicks(1'234'567).Ticks(), 639'083'306'491'234'567);
    // The last tick before year 10000, which is the upper end of the range.
    EXPECT_EQ(DateTime(9999, 12, 31).AddTicks(TimeSpan::TICKS_PER_DAY - 1).Ticks(), DateTime::MAX_TICKS);
}

TEST(DateTimeTest, ComponentsRoundTripThroughTicks) {
    // The dates include the leap days of 1600 and 2000, which are leap years because 400 divides
    // them, the end of February 1900, which is not one, and both ends of the range.
    const int dates[][3] = {{1, 1, 1}, {1600, 2, 29}, {1900, 2, 28}, {1970, 1, 1}, {2000, 2, 29}, {2024, 12, 31},
                            {2026, 3, 5}, {9999, 12, 31}};
    for (const auto& d : dates) {
        const DateTime time(d[0], d[1], d[2], 13, 14, 15, 16);
        EXPECT_EQ(time.Year(), d[0]);
        EXPECT_EQ(time.Month(), d[1]);
        EXPECT_EQ(time.Day(), d[2]);
        EXPECT_EQ(time.Hour(), 13);
        EXPECT_EQ(time.Minute(), 14);
        EXPECT_EQ(time.Second(), 15);
        EXPECT_EQ(time.Millisecond(), 16);
        EXPECT_EQ(time.Date(), DateTime(d[0], d[1], d[2]));
    }
    EXPECT_EQ(DateTime(2026, 3, 5).DayOfWeek(), DayOfWeek::Thursday);
    EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
    // A day that does not exist throws instead of rolling over into March.
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(10000, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(-1), std::out_of_range);
}

TEST(DateTimeTest, ArithmeticKeepsTheKindAndComparesTicksOnly) {
    const DateTime utc(2026, 3, 5, 23, 0, 0, DateTimeKind::Utc);
    const DateTime later = utc.AddHours(2);
    EXPECT_EQ(later.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(later.Day(), 6);
    EXPECT_EQ(later - utc, TimeSpan(2, 0, 0));
    // One and a half days are 36 hours, so 23:00 on the 5th goes back to 11:00 on the 4th.
    EXPECT_EQ(utc.AddDays(-1.5), DateTime(2026, 3, 4, 11, 0, 0));
    EXPECT_EQ(utc, DateTime::SpecifyKind(utc, DateTimeKind::Local));
    EXPECT_LT(utc, later);
    // Leaving the range by a single tick throws at both ends and does not wrap.
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue() - TimeSpan(1), std::out_of_range);
}

TEST(DateTimeTest, ConvertsThroughTheClocksLocalOffset) {
    ScopedManualClock clock(DateTime(2026, 3, 5, 12, 0, 0, DateTimeKind::Utc), TimeSpan(1, 0, 0));
    const DateTime utc(2026, 3, 5, 23, 30, 0, DateTimeKind::Utc);
    const DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local, DateTime(2026, 3, 6, 0, 30, 0));
    EXPECT_EQ(local.ToUniversalTime(), utc);
    EXPECT_EQ(local.ToUniversalTime().Kind(), DateTimeKind::Utc);
    // Unspecified counts as local going to UTC and as UTC going to local.
    EXPECT_EQ(DateTime(2026, 3, 5, 1, 0, 0).ToUniversalTime(), DateTime(2026, 3, 5, 0, 0, 0));
    EXPECT_EQ(DateTime(2026, 3, 5, 1, 0, 0).ToLocalTime(), DateTime(2026, 3, 5, 2, 0, 0));
}

// Rows that leave out readBack expect both ticks and kind to survive the round trip, as the local
// and unspecified ones do.
struct IsoCase {
    DateTime time;
    const char* text;
    // What the text reads back as (the written time when unset).
    std::optional<DateTime> readBack = std::nullopt;
};

TEST(DateTimeTest, IsoTextHasTrimmedFractionsAndTheKindsOffset) {
    ScopedManualClock clock(DateTime(2026, 3, 5, 12, 0, 0, DateTimeKind::Utc), TimeSpan(1, 0, 0));
    const DateTime base(2026, 3, 5, 18, 4, 9);
    // Trailing zeros of the seven-digit fraction are cut, so 1,200,000 ticks become .12, and a
    // zero fraction is left out. The kind picks the ending: an offset for local, Z for UTC,
    // nothing for unspecified. The year 9999 row passes the end of the range when the hour of
    // offset is added, and is clamped to the largest time.
    const IsoCase cases[] = {
        {DateTime::SpecifyKind(base.AddTicks(1'234'567), DateTimeKind::Local), "2026-03-05T18:04:09.1234567+01:00"},
        {DateTime::SpecifyKind(base.AddTicks(1'200'000), DateTimeKind::Local), "2026-03-05T18:04:09.12+01:00"},
        {DateTime::SpecifyKind(base, DateTimeKind::Local), "2026-03-05T18:04:09+01:00"},
        // A UTC text reads back as the same instant in local time, like a text with an offset.
        {DateTime::SpecifyKind(base.AddTicks(1), DateTimeKind::Utc), "2026-03-05T18:04:09.0000001Z",
         DateTime(2026, 3, 5, 19, 4, 9, DateTimeKind::Local).AddTicks(1)},
        {DateTime::SpecifyKind(base, DateTimeKind::Utc), "2026-03-05T18:04:09Z",
         DateTime(2026, 3, 5, 19, 4, 9, DateTimeKind::Local)},
        {DateTime(9999, 12, 31, 23, 30, 0, DateTimeKind::Utc), "9999-12-31T23:30:00Z",
         DateTime::SpecifyKind(DateTime::MaxValue(), DateTimeKind::Local)},
        {base.AddTicks(5'000'000), "2026-03-05T18:04:09.5"},
        {DateTime(1, 1, 1), "0001-01-01T00:00:00"},
    };
    for (const IsoCase& c : cases) {
        EXPECT_EQ(c.time.ToIsoString(), c.text);
        const std::optional<DateTime> parsed = DateTime::ParseIso(c.text);
        // Stops the test here, since the lines below read the optional's value.
        ASSERT_TRUE(parsed.has_value()) << c.text;
        const DateTime expected = c.readBack.value_or(c.time);
        EXPECT_EQ(parsed->Ticks(), expected.Ticks()) << c.text;
        EXPECT_EQ(parsed->Kind(), expected.Kind()) << c.text;
    }
    // An offset with half an hour and a minus sign checks that the sign stands once, before both
    // parts.
    clock->SetLocalOffset(-TimeSpan(5, 30, 0));
    EXPECT_EQ(DateTime::SpecifyKind(base, DateTimeKind::Local).ToIsoString(), "2026-03-05T18:04:09-05:30");
}

TEST(DateTimeTest, IsoTextWithAnotherOffsetReadsBackAsLocalTime) {
    ScopedManualClock clock(DateTime(2026, 3, 5, 12, 0, 0, DateTimeKind::Utc), TimeSpan(1, 0, 0));
    const std::optional<DateTime> parsed = DateTime::ParseIso("2026-03-05T18:04:09.5-02:00");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->Kind(), DateTimeKind::Local);
    // 18:04:09.5 at -02:00 is 20:04:09.5 UTC, which is 21:04:09.5 at the clock's +01:00.
    EXPECT_EQ(*parsed, DateTime(2026, 3, 5, 21, 4, 9, 500));
    EXPECT_EQ(DateTime::ParseIso("2026-03-05")->Ticks(), DateTime(2026, 3, 5).Ticks());
    // Most of these break the form or name a date or hour that does not exist. The last is well
    // formed, but its UTC time would be an hour before the first tick, and that is refused rather
    // than clamped.
    const char* bad[] = {"", "2026-3-5", "2026-02-30T00:00:00", "2026-03-05T24:00:00", "2026-03-05T18:04:09.12345678",
                         "2026-03-05T18:04:09+1", "2026-03-05T18:04:09 junk", "0000-01-01T00:00:00",
                         "2026-03-05T18:04:09.", "0001-01-01T00:00:00+01:00"};
    for (const char* text : bad) EXPECT_FALSE(DateTime::ParseIso(text).has_value()) << text;
}

TEST(DateTimeTest, TickTextRoundTripsAndRejectsWhatIsNotATime) {
    const DateTime time(2026, 3, 5, 18, 4, 9, DateTimeKind::Utc);
    EXPECT_EQ(ToTickText(time), "639083306490000000");
    const std::optional<DateTime> back = ParseTickText(ToTickText(time));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, time);
    // The text holds only the tick number, so the kind is lost and a reader has to set it again.
    EXPECT_EQ(back->Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(ParseTickText(" +42 ")->Ticks(), 42);
    EXPECT_EQ(ParseTickText("0")->Ticks(), 0);
    EXPECT_EQ(ParseTickText("3155378975999999999")->Ticks(), DateTime::MAX_TICKS);
    // The two neighbouring literals join into one number, ten times the largest tick count. A
    // number that fits in 64 bits is still refused when it is negative, since ticks start at zero.
    const char* bad[] = {"", " ", "-1", "3155378975999999999 0", "3155378975999999999" "0", "12a", "1.5", "+", "--1",
                         "9223372036854775808", "0x10"};
    for (const char* text : bad) EXPECT_FALSE(ParseTickText(text).has_value()) << text;

    // The plain integer parser takes the whole signed range. The negative end is the delicate one,
    // because its magnitude is one more than the largest positive value.
    EXPECT_EQ(ParseInt64Text("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(ParseInt64Text("9223372036854775807"), INT64_MAX);
    EXPECT_FALSE(ParseInt64Text("-9223372036854775809").has_value());
    EXPECT_FALSE(ParseInt64Text("9223372036854775808").has_value());
}

}  // namespace
