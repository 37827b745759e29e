#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillon::platform {

// A signed length of time in 100-nanosecond ticks.
class TimeSpan {
public:
    static constexpr std::int64_t TICKS_PER_MILLISECOND = 10'000;
    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr std::int64_t TICKS_PER_MINUTE = 60 * TICKS_PER_SECOND;
    static constexpr std::int64_t TICKS_PER_HOUR = 60 * TICKS_PER_MINUTE;
    static constexpr std::int64_t TICKS_PER_DAY = 24 * TICKS_PER_HOUR;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    // Hours, minutes and seconds (and optionally days and milliseconds); each part may be negative.
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : ticks_(hours * TICKS_PER_HOUR + minutes * TICKS_PER_MINUTE + seconds * TICKS_PER_SECOND) {}
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
        : ticks_(days * TICKS_PER_DAY + hours * TICKS_PER_HOUR + minutes * TICKS_PER_MINUTE +
                 seconds * TICKS_PER_SECOND + milliseconds * TICKS_PER_MILLISECOND) {}

    static constexpr TimeSpan Zero() { return TimeSpan(); }
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    // Fractional amounts round to the nearest tick. NaN or a value outside the range is a
    // programming error (std::out_of_range).
    static TimeSpan FromMilliseconds(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromDays(double value);

    constexpr std::int64_t Ticks() const { return ticks_; }
    // Components: whole days, then hours 0..23, minutes, seconds 0..59 and milliseconds 0..999,
    // all carrying the span's sign.
    constexpr int Days() const { return static_cast<int>(ticks_ / TICKS_PER_DAY); }
    constexpr int Hours() const { return static_cast<int>((ticks_ / TICKS_PER_HOUR) % 24); }
    constexpr int Minutes() const { return static_cast<int>((ticks_ / TICKS_PER_MINUTE) % 60); }
    constexpr int Seconds() const { return static_cast<int>((ticks_ / TICKS_PER_SECOND) % 60); }
    constexpr int Milliseconds() const { return static_cast<int>((ticks_ / TICKS_PER_MILLISECOND) % 1000); }

    constexpr double TotalDays() const { return static_cast<double>(ticks_) / TICKS_PER_DAY; }
    constexpr double TotalHours() const { return static_cast<double>(ticks_) / TICKS_PER_HOUR; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / TICKS_PER_MINUTE; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / TICKS_PER_SECOND; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(ticks_) / TICKS_PER_MILLISECOND; }

    constexpr TimeSpan Duration() const { return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_); }
    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(ticks_ + other.ticks_); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(ticks_ - other.ticks_); }
    constexpr TimeSpan& operator+=(TimeSpan other) { ticks_ += other.ticks_; return *this; }
    constexpr TimeSpan& operator-=(TimeSpan other) { ticks_ -= other.ticks_; return *this; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // The constant format: [-][d.]hh:mm:ss[.fffffff], seven fraction digits only when there is a fraction.
    std::string ToString() const;
    // Reads [-][d.]h:mm[:ss[.f]] (one to seven fraction digits) or a plain day count, with
    // surrounding white space; hours 0..23, minutes and seconds 0..59.
    static std::optional<TimeSpan> Parse(std::string_view text);

private:
    std::int64_t ticks_ = 0;
};

}  // namespace quillon::platform
