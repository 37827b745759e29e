/*
 * Builds time spans from fractional unit counts and from text, and hands text output to the shared
 * formatter. The unit factories share one conversion that throws for values a 64-bit tick count
 * cannot hold. Parsing reports bad or oversized text with nullopt instead, and covers the whole
 * tick range, including the negative minimum.
 */
#include "platform/time/TimeSpan.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/text/TextFormat.h"
#include "platform/text/TextScan.h"

namespace quillon::platform {

namespace {

TimeSpan Interval(double value, double ticksPerUnit) {
    if (std::isnan(value)) {
        throw std::out_of_range("TimeSpan: value is NaN");
    }
    // Rounds to the nearest tick, halves away from zero. Infinities pass through here and are
    // caught by the range test below.
    const double ticks = std::round(value * ticksPerUnit);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!(ticks < 9223372036854775808.0) || ticks < -9223372036854775808.0) {
        throw std::out_of_range("TimeSpan: value is too large");
    }
    return TimeSpan(static_cast<std::int64_t>(ticks));
}

// Reads digits at pos; false when there are none or the value exceeds limit.
bool ReadNumber(std::string_view text, std::size_t& pos, std::int64_t limit, std::int64_t& out, int& digits) {
    out = 0;
    digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        out = out * 10 + (text[pos] - '0');
        // With limits as small as the callers pass, testing after each digit keeps the
        // multiplication by ten from overflowing.
        if (out > limit) return false;
        ++pos;
        ++digits;
    }
    return digits > 0;
}

}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double value) { return Interval(value, TICKS_PER_MILLISECOND); }
TimeSpan TimeSpan::FromSeconds(double value) { return Interval(value, TICKS_PER_SECOND); }
TimeSpan TimeSpan::FromMinutes(double value) { return Interval(value, TICKS_PER_MINUTE); }
TimeSpan TimeSpan::FromHours(double value) { return Interval(value, TICKS_PER_HOUR); }
TimeSpan TimeSpan::FromDays(double value) { return Interval(value, TICKS_PER_DAY); }

std::string TimeSpan::ToString() const { return FormatTimeSpan(ticks_, "c"); }

// Accepts a plain day count such as "3", or [days.]hours:minutes[:seconds[.fraction]]. A leading
// minus applies to the whole span, and a plus sign is refused.
std::optional<TimeSpan> TimeSpan::Parse(std::string_view text) {
    text = TrimAsciiSpace(text);

    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && text[pos] == '-') {
        negative = true;
        ++pos;
    }
    constexpr std::int64_t MAX_DAYS = std::numeric_limits<std::int64_t>::max() / TICKS_PER_DAY;
    std::int64_t first = 0;
    int digits = 0;
    // The first number may be days or hours; the character after it decides, so it is read with
    // the wider limit.
    if (!ReadNumber(text, pos, MAX_DAYS, first, digits)) return std::nullopt;

    std::int64_t days = 0;
    std::int64_t hours = 0;
    if (pos == text.size()) {
        days = first;  // a plain day count
        const std::int64_t ticks = days * TICKS_PER_DAY;
        return TimeSpan(negative ? -ticks : ticks);
    }
    if (text[pos] == '.') {
        days = first;
        ++pos;
        if (!ReadNumber(text, pos, 23, hours, digits) || digits > 2) return std::nullopt;
    } else {
        // Without a day part, hours must be 0 to 23 in at most two digits, so "24:00" fails.
        if (first > 23 || digits > 2) return std::nullopt;
        hours = first;
    }
    // Minutes are required once hours are given, so "1.12" is not a span.
    if (pos >= text.size() || text[pos] != ':') return std::nullopt;
    ++pos;
    std::int64_t minutes = 0;
    if (!ReadNumber(text, pos, 59, minutes, digits) || digits != 2) return std::nullopt;
    std::int64_t seconds = 0;
    std::int64_t fraction = 0;
    if (pos < text.size() && text[pos] == ':') {
        ++pos;
        if (!ReadNumber(text, pos, 59, seconds, digits) || digits != 2) return std::nullopt;
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            if (!ReadNumber(text, pos, 9'999'999, fraction, digits) || digits > 7) return std::nullopt;
            // Pads the fraction to seven digits: ".5" becomes 5000000 ticks.
            for (int i = digits; i < 7; ++i) fraction *= 10;
        }
    }
    if (pos != text.size()) return std::nullopt;

    // The magnitude may reach 2^63 for a negative span, so add up unsigned.
    const std::uint64_t timeOfDay = static_cast<std::uint64_t>(hours * TICKS_PER_HOUR + minutes * TICKS_PER_MINUTE +
                                                               seconds * TICKS_PER_SECOND + fraction);
    const std::uint64_t limit = negative ? 9'223'372'036'854'775'808ULL : 9'223'372'036'854'775'807ULL;
    const std::uint64_t dayTicks = static_cast<std::uint64_t>(days) * TICKS_PER_DAY;
    // timeOfDay is below one day, so the subtraction cannot wrap, and comparing this way avoids an
    // overflowing sum.
    if (dayTicks > limit - timeOfDay) return std::nullopt;
    const std::uint64_t magnitude = dayTicks + timeOfDay;
    if (!negative) return TimeSpan(static_cast<std::int64_t>(magnitude));
    // The magnitude 2^63 cannot be held as a positive value and then negated, so it maps straight
    // to the minimum. "-10675199.02:48:05.4775808" takes this path.
    return TimeSpan(magnitude == limit ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude));
}

}  // namespace quillon::platform
