#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

namespace quillon::platform {

// A source of wall-clock time.
class IClock {
public:
    virtual ~IClock() = default;
    // The current instant, UTC kind.
    virtual DateTime UtcNow() = 0;
    // The local offset from UTC that applies at a UTC instant.
    virtual TimeSpan LocalOffsetAt(DateTime utc) = 0;
};

// The machine's clock and its time zone.
class SystemClock final : public IClock {
public:
    DateTime UtcNow() override;
    TimeSpan LocalOffsetAt(DateTime utc) override;
};

// A clock that stands still until told otherwise; tests and tools set it.
class ManualClock final : public IClock {
public:
    explicit ManualClock(DateTime utcNow = DateTime(2026, 1, 1, DateTimeKind::Utc), TimeSpan localOffset = {});

    DateTime UtcNow() override;
    TimeSpan LocalOffsetAt(DateTime utc) override;

    void SetUtcNow(DateTime utcNow);
    // Sets the time from a local wall-clock reading at the current offset.
    void SetLocalNow(DateTime localNow);
    void Advance(TimeSpan span);
    void SetLocalOffset(TimeSpan offset);

private:
    std::mutex mutex_;
    DateTime utcNow_;
    TimeSpan localOffset_;
};

// The game's one wall clock. Reads go to the current source (the system clock unless a test or
// tool set another), moved by the shift that --clock-offset sets.
class Clock {
public:
    static DateTime UtcNow();
    static DateTime Now();
    // The local offset now, and at a given instant.
    static TimeSpan LocalOffset();
    static TimeSpan LocalOffsetAt(DateTime utc);
    // Midnight starting the current local day, and the next one, as UTC instants.
    static DateTime TodayLocalMidnightUtc();
    static DateTime TomorrowLocalMidnightUtc();

    static void SetSource(std::shared_ptr<IClock> source);
    static std::shared_ptr<IClock> Source();
    static void SetShift(TimeSpan shift);
    static TimeSpan Shift();
    // A fixed local offset instead of the source's time zone; nullopt goes back to the source's.
    static void SetLocalOffsetOverride(std::optional<TimeSpan> offset);
    static std::optional<TimeSpan> LocalOffsetOverride();
    // Back to the system clock, no shift, no offset override.
    static void Reset();
};

// Makes a manual clock the game's clock while alive, then puts back what was there.
class ScopedManualClock final {
public:
    explicit ScopedManualClock(DateTime utcNow = DateTime(2026, 1, 1, DateTimeKind::Utc), TimeSpan localOffset = {});
    ~ScopedManualClock();
    ScopedManualClock(const ScopedManualClock&) = delete;
    ScopedManualClock& operator=(const ScopedManualClock&) = delete;

    ManualClock& operator*() const { return *clock_; }
    ManualClock* operator->() const { return clock_.get(); }
    const std::shared_ptr<ManualClock>& Get() const { return clock_; }

private:
    std::shared_ptr<ManualClock> clock_;
    std::shared_ptr<IClock> previousSource_;
    TimeSpan previousShift_;
    std::optional<TimeSpan> previousOverride_;
};

// The longest shift a clock offset may ask for (either way).
inline constexpr TimeSpan MAX_CLOCK_OFFSET = TimeSpan(36'500LL * TimeSpan::TICKS_PER_DAY);

// Reads a clock offset such as "2h", "-90m", "3d4h" or "30s": an optional sign, then whole
// numbers each followed by a unit d, h, m or s, units in that order and each at most once.
// nullopt for anything else or beyond MAX_CLOCK_OFFSET.
std::optional<TimeSpan> ParseClockOffset(std::string_view text);

}  // namespace quillon::platform
