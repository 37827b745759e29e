#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/time/TimeSpan.h"

namespace quillon::platform {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A calendar instant as 100-nanosecond ticks since 0001-01-01 00:00:00 (proleptic Gregorian), with
// a kind that says whether the ticks count UTC, local or unspecified time. Comparison and
// subtraction look at the ticks only, whatever the kinds.
class DateTime {
public:
    static constexpr std::int64_t MIN_TICKS = 0;
    // The last tick of 9999-12-31.
    static constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999;
    // Ticks of 1970-01-01 00:00:00.
    static constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // Ticks outside [MIN_TICKS, MAX_TICKS] are a programming error (std::out_of_range).
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Components out of range are a programming error (std::out_of_range).
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr bool IsValidTicks(std::int64_t ticks) { return ticks >= MIN_TICKS && ticks <= MAX_TICKS; }
    static std::optional<DateTime> FromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MAX_TICKS); }
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind); }
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    // The game's wall clock (see Clock).
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime Today();

    constexpr std::int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TICKS_PER_HOUR % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TICKS_PER_MINUTE % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TICKS_PER_SECOND % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TICKS_PER_MILLISECOND % 1000); }
    ::quillon::platform::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;
    // Midnight of the same day, same kind.
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TICKS_PER_DAY, kind_); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TICKS_PER_DAY); }

    // Arithmetic keeps the kind; a result outside the range is a programming error (std::out_of_range).
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime AddMilliseconds(double value) const { return Add(TimeSpan::FromMilliseconds(value)); }
    DateTime AddSeconds(double value) const { return Add(TimeSpan::FromSeconds(value)); }
    DateTime AddMinutes(double value) const { return Add(TimeSpan::FromMinutes(value)); }
    DateTime AddHours(double value) const { return Add(TimeSpan::FromHours(value)); }
    DateTime AddDays(double value) const { return Add(TimeSpan::FromDays(value)); }
    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return AddTicks(-span.Ticks()); }
    TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
    DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
    constexpr bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    constexpr std::strong_ordering operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

    // Conversions through the clock's local offset. Unspecified times count as local for
    // ToUniversalTime and as UTC for ToLocalTime. Results are clamped to the valid range.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // ISO 8601: yyyy-MM-ddTHH:mm:ss, up to seven fraction digits without trailing zeros, then "Z"
    // for UTC, the local offset (+hh:mm) for local, nothing for unspecified.
    std::string ToIsoString() const;
    // Reads the ISO form (fraction of up to seven digits, a date alone is midnight). With "Z" or an
    // offset the instant is converted to local time (kind Local); without either it is unspecified.
    static std::optional<DateTime> ParseIso(std::string_view text);
    // Log text: MM/dd/yyyy HH:mm:ss.
    std::string ToString() const;

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

// Stored times are decimal tick counts.
std::string ToTickText(DateTime time);
// A 64-bit decimal integer with optional surrounding white space and one leading sign;
// nullopt for anything else or on overflow.
std::optional<std::int64_t> ParseInt64Text(std::string_view text);
// A tick count in decimal text; nullopt when it does not parse or lies outside the valid range.
std::optional<DateTime> ParseTickText(std::string_view text, DateTimeKind kind = DateTimeKind::Unspecified);

}  // namespace quillon::platform
