#pragma once

// Number, time-span and composite text formats in the game's one fixed culture.
//
// The culture never follows the machine locale: "." is the decimal point, "," groups thousands,
// "-" is the negative sign, "%" the percent sign (written right after the number, "46%"),
// "NaN", "Infinity" and "-Infinity" stand for the special float values.
//
// Numeric format strings:
//  - standard: one letter and an optional precision: "G" (general), "F" (fixed), "N" (fixed with
//    grouping), "P" (percent), "E" (scientific), "D" (integers, minimum digits); "F1", "N0", "P0", ...
//    The precision may have leading zeros ("D005" is "D5") and goes up to 999999999. A lower-case
//    "e" or "g" writes a lower-case exponent.
//  - custom: "0" always prints a digit, "#" prints a digit only when significant, "." the decimal
//    point, "," between digit placeholders groups thousands ("#,0", "#,##0") and right before the
//    decimal point divides by 1000, "%" multiplies by 100, "\" makes the next character literal,
//    '...' and "..." are literal text, ";" separates positive;negative;zero sections; anything else
//    is copied. Rounding is half away from zero: "###" prints nothing below 0.5, "1" for 0.5.
//  - floats are taken with 7 significant digits and doubles with 15 before any rounding, so
//    0.45f formats "0.5" with "0.#" (as written, not as stored in binary); "G" and "E" asking for
//    more take that many (up to 9 for floats, 17 for doubles): 0.1 with "E16" is "1.0000000000000001E-001".
//  - a value that prints as zero never shows a minus sign ("-0.2" with "0" gives "0").
//
// Time-span format strings (the span is a count of 100 ns ticks, 10 000 000 per second):
//  - standard: "c" (or empty) gives [-][d.]hh:mm:ss[.fffffff], "g" [-][d:]h:mm:ss[.FFFFFFF],
//    "G" [-]d:hh:mm:ss.fffffff;
//  - custom: "d".."dddddddd" whole days (at least that many digits), "h"/"hh" hours of the day
//    (0..23: whole days are not shown), "m"/"mm" minutes, "s"/"ss" seconds, "f".."fffffff" fraction
//    digits, "F".."FFFFFFF" fraction digits without trailing zeros; "\" makes the next character
//    literal ("hh\:mm\:ss"); quotes are literal text. Custom formats show magnitudes, no sign.
//
// Composite formats: "{index[,alignment][:format]}" stands for an argument, "{{" and "}}" for
// literal braces: Format("{0:00}/{1}", 5, 12) gives "05/12". A malformed item or a missing argument
// is logged as an error and copied to the output as written.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace quillon::platform {

// A time span as a tick count (100 ns units), for formatting. A TimeSpan value type converts to it.
struct TimeSpanTicks {
    static constexpr int64_t TICKS_PER_MILLISECOND = 10'000;
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr int64_t TICKS_PER_MINUTE = 60 * TICKS_PER_SECOND;
    static constexpr int64_t TICKS_PER_HOUR = 60 * TICKS_PER_MINUTE;
    static constexpr int64_t TICKS_PER_DAY = 24 * TICKS_PER_HOUR;

    int64_t Ticks = 0;

    // Not a number reads as zero; beyond the tick range clamps to its ends.
    static constexpr TimeSpanTicks FromSeconds(double seconds) {
        const double ticks = seconds * static_cast<double>(TICKS_PER_SECOND);
        if (ticks != ticks) return TimeSpanTicks{0};
        // 2^63 is exactly representable; anything at or beyond it does not fit.
        if (ticks >= 9223372036854775808.0) return TimeSpanTicks{INT64_MAX};
        if (ticks <= -9223372036854775808.0) return TimeSpanTicks{INT64_MIN};
        return TimeSpanTicks{static_cast<int64_t>(ticks)};
    }
};

// One argument of a composite format: an integer, a real number, a text, a flag or a time span.
class FormatArg {
public:
    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    FormatArg(T value) {  // NOLINT(google-explicit-constructor)
        if constexpr (std::is_signed_v<T>) {
            value_ = static_cast<int64_t>(value);
        } else {
            value_ = static_cast<uint64_t>(value);
        }
    }
    FormatArg(float value) : value_(value) {}                       // NOLINT
    FormatArg(double value) : value_(value) {}                      // NOLINT
    FormatArg(bool value) : value_(value) {}                        // NOLINT
    FormatArg(char value) : value_(std::string(1, value)) {}        // NOLINT
    FormatArg(const char* value) : value_(std::string(value ? value : "")) {}  // NOLINT
    FormatArg(std::string_view value) : value_(std::string(value)) {}          // NOLINT
    FormatArg(const std::string& value) : value_(value) {}                     // NOLINT
    FormatArg(TimeSpanTicks value) : value_(value) {}                          // NOLINT

    // The argument's text for a format (empty: its default text). Texts and flags ignore the format.
    std::string ToString(std::string_view format = {}) const;

private:
    std::variant<int64_t, uint64_t, float, double, bool, std::string, TimeSpanTicks> value_;
};

// Composite format over a list of arguments.
std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};  // trailing entry keeps the array non-empty
    return FormatArgs(format, std::span<const FormatArg>(list, sizeof...(Args)));
}

// Default texts: integers as plain decimals, floats in the general format with up to 7 significant
// digits (0.1f -> "0.1", 1234567f -> "1234567", 12345678f -> "1.234568E+07", 1e-5f -> "1E-05"),
// doubles with up to 15, flags as "True"/"False", time spans in the constant format.
std::string ToString(int value);
std::string ToString(long value);
std::string ToString(long long value);
std::string ToString(unsigned value);
std::string ToString(unsigned long value);
std::string ToString(unsigned long long value);
std::string ToString(float value);
std::string ToString(double value);
std::string ToString(bool value);
std::string ToString(TimeSpanTicks value);

// Text of a value for a format string: numeric formats for numbers, time-span formats for spans.
std::string ToString(const FormatArg& value, std::string_view format);
std::string FormatTimeSpan(int64_t ticks, std::string_view format);

}  // namespace quillon::platform
