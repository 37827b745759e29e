/*
 * Drives Clock from a manual source to check the current time, local midnights, the shift and the
 * offset override, then checks the parser for offset texts. Clock is shared by the whole process,
 * so the tests that change it do so within the life of a ScopedManualClock, which puts the former
 * source and shift back when it ends.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/time/Clock.h"

using namespace quillon::platform;

namespace {

TEST(ClockTest, ManualClockDrivesNowAndMidnights) {
    // At +01:00 this is already 00:30 on the 6th, so the UTC and local dates differ and a mix-up
    // would show.
    ScopedManualClock clock(DateTime(2026, 3, 5, 23, 30, 0, DateTimeKind::Utc), TimeSpan(1, 0, 0));
    EXPECT_EQ(Clock::UtcNow(), DateTime(2026, 3, 5, 23, 30, 0));
    EXPECT_EQ(Clock::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(Clock::Now(), DateTime(2026, 3, 6, 0, 30, 0));
    EXPECT_EQ(Clock::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Today(), DateTime(2026, 3, 6));
    // Local midnight of the 6th at +01:00 is 23:00 UTC on the 5th.
    EXPECT_EQ(Clock::TodayLocalMidnightUtc(), DateTime(2026, 3, 5, 23, 0, 0));
    EXPECT_EQ(Clock::TodayLocalMidnightUtc().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(Clock::TomorrowLocalMidnightUtc(), DateTime(2026, 3, 6, 23, 0, 0));

    clock->Advance(TimeSpan(1, 0, 0, 0));
    EXPECT_EQ(Clock::UtcNow(), DateTime(2026, 3, 6, 23, 30, 0));
    // 23:30 UTC is now 15:30 local time on the 6th, and that day began at 08:00 UTC.
    clock->SetLocalOffset(-TimeSpan(8, 0, 0));
    EXPECT_EQ(Clock::LocalOffset(), -TimeSpan(8, 0, 0));
    EXPECT_EQ(Clock::TodayLocalMidnightUtc(), DateTime(2026, 3, 6, 8, 0, 0));
    // Works backwards through the offset: 12:00 local plus eight hours is 20:00 UTC.
    clock->SetLocalNow(DateTime(2026, 3, 6, 12, 0, 0));
    EXPECT_EQ(Clock::UtcNow(), DateTime(2026, 3, 6, 20, 0, 0));
}

TEST(ClockTest, ShiftAndOffsetOverrideApplyOverTheSource) {
    ScopedManualClock clock(DateTime(2026, 3, 5, 12, 0, 0, DateTimeKind::Utc));
    Clock::SetShift(TimeSpan(2, 0, 0));
    Clock::SetLocalOffsetOverride(TimeSpan(3, 0, 0));
    EXPECT_EQ(Clock::UtcNow(), DateTime(2026, 3, 5, 14, 0, 0));
    EXPECT_EQ(Clock::Now(), DateTime(2026, 3, 5, 17, 0, 0));
    // Converting a given time uses the offset but not the shift: 12:00 becomes 15:00, while Now
    // moves by both, to 17:00.
    EXPECT_EQ(DateTime(2026, 3, 5, 12, 0, 0, DateTimeKind::Utc).ToLocalTime(), DateTime(2026, 3, 5, 15, 0, 0));
    // Without the override the source's own offset counts again, which is zero here.
    Clock::SetLocalOffsetOverride(std::nullopt);
    EXPECT_EQ(Clock::LocalOffset(), TimeSpan());
}

TEST(ClockTest, ScopedClockPutsBackTheSystemClock) {
    const auto before = Clock::Source();
    {
        ScopedManualClock clock(DateTime(2000, 1, 1, DateTimeKind::Utc));
        // Left set on purpose, so that leaving the scope has to clear it.
        Clock::SetShift(TimeSpan(5, 0, 0));
        EXPECT_EQ(Clock::UtcNow().Year(), 2000);
    }
    EXPECT_EQ(Clock::Source(), before);
    EXPECT_EQ(Clock::Shift(), TimeSpan());
    EXPECT_GE(Clock::UtcNow().Year(), 2024);
    // The system offset is whole minutes and within a day.
    const TimeSpan offset = Clock::LocalOffset();
    EXPECT_EQ(offset.Ticks() % TimeSpan::TICKS_PER_MINUTE, 0);
    EXPECT_LT(offset.Duration(), TimeSpan(1, 0, 0, 0));
}

struct OffsetCase {
    const char* text;
    std::optional<TimeSpan> expected;
};

// Units must come in the order d, h, m, s, each at most once, in lower case and with whole numbers
// after one optional sign. The limit is on the total, so "36500d1s" fails although its parts look
// valid.
TEST(ClockTest, ParsesClockOffsets) {
    const OffsetCase cases[] = {
        {"2h", TimeSpan(2, 0, 0)},
        {"-90m", -TimeSpan(0, 90, 0)},
        {"3d4h", TimeSpan(3, 4, 0, 0)},
        {"30s", TimeSpan(0, 0, 30)},
        {"+1d", TimeSpan(1, 0, 0, 0)},
        {"1d2h3m4s", TimeSpan(1, 2, 3, 4)},
        {"0s", TimeSpan()},
        {"36500d", TimeSpan(36'500, 0, 0, 0)},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"2", std::nullopt},
        {"h", std::nullopt},
        {"2x", std::nullopt},
        {"2h2h", std::nullopt},
        {"4h3d", std::nullopt},
        {"2 h", std::nullopt},
        {"1.5h", std::nullopt},
        {"2H", std::nullopt},
        {"--2h", std::nullopt},
        {"2h-", std::nullopt},
        {"36501d", std::nullopt},
        {"36500d1s", std::nullopt},
        {"99999999999999999999s", std::nullopt},
    };
    for (const OffsetCase& c : cases) EXPECT_EQ(ParseClockOffset(c.text), c.expected) << '"' << c.text << '"';
}

}  // namespace
