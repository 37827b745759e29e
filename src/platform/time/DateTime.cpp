/*
 * Stores a date and time as one tick count and derives calendar fields from it on each call,
 * through a pair of day-number conversions that are inverses of each other. Constructors and
 * arithmetic throw when a value leaves the valid range, whereas the text parsers check first and
 * return nullopt. Conversions between UTC and local time, and the current time itself, come from
 * Clock, so a replaced source, shift or offset override affects them too. That includes ISO output
 * for local values and ISO input with a zone.
 */
#include "platform/time/DateTime.h"

#include <cstdio>
#include <limits>
#include <stdexcept>

#include "platform/time/Clock.h"
#include "platform/text/TextScan.h"

namespace quillon::platform {

namespace {

// Joins the two day counts: ticks start at 0001-01-01, the calendar conversions at 1970-01-01.
// Times TICKS_PER_DAY it equals UNIX_EPOCH_TICKS.
constexpr std::int64_t DAYS_FROM_0001_TO_1970 = 719'162;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March so that a leap day comes last. January and February therefore
    // belong to the year before.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Months run from March = 0 to February = 11, and (153 * month + 2) / 5 is the number of days
    // before that month: 0 for March, 31 for April, 61 for May.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years or 146097 days, and 719468 is the day count from 0000-03-01 to
    // 1970-01-01. For 1970-01-01 the era is 4 and doe is 135080, so 584388 + 135080 - 719468 gives
    // 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    unsigned month;
    unsigned day;
};

// The inverse of DaysFromCivil, using the same March-based years and 400-year eras.
Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out of the day count before dividing by 365; without these corrections
    // the last days of leap years would spill into the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February go back to the calendar year that follows their March-based one.
    return {static_cast<int>(y + (m <= 2)), m, d};
}

// Valid ticks are not negative, so the division rounds down to the start of the day.
Civil CivilOfTicks(std::int64_t ticks) {
    return CivilFromDays(ticks / TimeSpan::TICKS_PER_DAY - DAYS_FROM_0001_TO_1970);
}

std::int64_t DateToTicks(int year, int month, int day) {
    // The month is checked before DaysInMonth is called, because that method throws by itself for
    // a bad month.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DateTime::DaysInMonth(year, month)) {
        throw std::out_of_range("DateTime: date out of range");
    }
    const std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + DAYS_FROM_0001_TO_1970;
    return days * TimeSpan::TICKS_PER_DAY;
}

// A second of 60 is refused, so leap seconds cannot be represented.
std::int64_t TimeToTicks(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999) {
        throw std::out_of_range("DateTime: time of day out of range");
    }
    return hour * TimeSpan::TICKS_PER_HOUR + minute * TimeSpan::TICKS_PER_MINUTE +
           second * TimeSpan::TICKS_PER_SECOND + millisecond * TimeSpan::TICKS_PER_MILLISECOND;
}

std::int64_t Clamp(std::int64_t ticks) {
    return ticks < DateTime::MIN_TICKS ? DateTime::MIN_TICKS : ticks > DateTime::MAX_TICKS ? DateTime::MAX_TICKS : ticks;
}

// Reads exactly count digits at pos.
bool ReadDigits(std::string_view text, std::size_t& pos, int count, int& out) {
    // On failure pos stays at the offending character and out holds a partial value, so callers
    // must give up rather than go on.
    out = 0;
    for (int i = 0; i < count; ++i, ++pos) {
        if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') return false;
        out = out * 10 + (text[pos] - '0');
    }
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (!IsValidTicks(ticks)) throw std::out_of_range("DateTime: ticks out of range");
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, millisecond)), kind_(kind) {}

// Tests the range first, so the throwing constructor is never reached with bad ticks.
std::optional<DateTime> DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind) {
    if (!IsValidTicks(ticks)) return std::nullopt;
    return DateTime(ticks, kind);
}

// 2000 is a leap year, 1900 is not.
bool DateTime::IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) throw std::out_of_range("DateTime: month out of range");
    return month == 2 && IsLeapYear(year) ? 29 : DAYS[month - 1];
}

// Going through Clock makes these follow a manual clock or a shift. Today has kind Local, as Now
// does.
DateTime DateTime::UtcNow() { return Clock::UtcNow(); }
DateTime DateTime::Now() { return Clock::Now(); }
DateTime DateTime::Today() { return Clock::Now().Date(); }

int DateTime::Year() const { return CivilOfTicks(ticks_).year; }
int DateTime::Month() const { return static_cast<int>(CivilOfTicks(ticks_).month); }
int DateTime::Day() const { return static_cast<int>(CivilOfTicks(ticks_).day); }

// Day 719162, which is 1970-01-01, gives 719163 % 7 = 4, a Thursday.
DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<::quillon::platform::DayOfWeek>((ticks_ / TimeSpan::TICKS_PER_DAY + 1) % 7);
}

int DateTime::DayOfYear() const {
    const int year = Year();
    return static_cast<int>((ticks_ - DateToTicks(year, 1, 1)) / TimeSpan::TICKS_PER_DAY) + 1;
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // Compares with the room left on each side instead of testing the sum, which could overflow
    // for large tick counts.
    if ((ticks > 0 && ticks > MAX_TICKS - ticks_) || (ticks < 0 && ticks < MIN_TICKS - ticks_)) {
        throw std::out_of_range("DateTime: result out of range");
    }
    return DateTime(ticks_ + ticks, kind_);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // The offset that applies at this local time: take the offset now as a first guess of the
    // instant, then the offset at that instant.
    const std::int64_t guess = Clamp(ticks_ - Clock::LocalOffset().Ticks());
    // If it is now +2h and this value is a winter noon at +1h, the guess is 10:00 UTC. The offset
    // there is +1h, so the result is 11:00 UTC.
    const std::int64_t offset = Clock::LocalOffsetAt(DateTime(guess, DateTimeKind::Utc)).Ticks();
    return DateTime(Clamp(ticks_ - offset), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    // No guess is needed in this direction, since the ticks are already taken as a UTC instant.
    const std::int64_t offset = Clock::LocalOffsetAt(DateTime(ticks_, DateTimeKind::Utc)).Ticks();
    return DateTime(Clamp(ticks_ + offset), DateTimeKind::Local);
}

std::string DateTime::ToIsoString() const {
    const Civil civil = CivilOfTicks(ticks_);
    char buffer[64];
    int length = std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d", civil.year, civil.month,
                               civil.day, Hour(), Minute(), Second());
    unsigned fraction = static_cast<unsigned>(ticks_ % TimeSpan::TICKS_PER_SECOND);
    if (fraction != 0) {
        int digits = 7;
        // Each zero dropped also narrows the field, and the zero padding keeps the leading ones.
        // Half a second, 5000000 ticks, becomes ".5"; 500 ticks become ".00005".
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        length += std::snprintf(buffer + length, sizeof buffer - length, ".%0*u", digits, fraction);
    }
    if (kind_ == DateTimeKind::Utc) {
        // Overwrites the terminating null, which is harmless because the result is built from
        // length.
        buffer[length++] = 'Z';
    } else if (kind_ == DateTimeKind::Local) {
        // Uses the offset at this value's own instant, not today's, so a winter time keeps its
        // winter offset.
        const std::int64_t offset = Clock::LocalOffsetAt(ToUniversalTime()).Ticks();
        // The sign is written separately from the magnitude, so an offset of -30 minutes comes out
        // as "-00:30". Seconds of the offset are dropped.
        const std::int64_t minutes = (offset < 0 ? -offset : offset) / TimeSpan::TICKS_PER_MINUTE;
        length += std::snprintf(buffer + length, sizeof buffer - length, "%c%02d:%02d", offset < 0 ? '-' : '+',
                                static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
    }
    return std::string(buffer, static_cast<std::size_t>(length));
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
    text = TrimAsciiSpace(text);

    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, day)) {
        return std::nullopt;
    }
    // Refused here because DaysInMonth and DateToTicks would throw on bad fields, while this
    // parser reports failure with nullopt.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    std::int64_t fraction = 0;
    // Anything after the date must start with 'T', so a zone directly after a date is refused.
    if (pos < text.size()) {
        if (!Expect(text, pos, 'T') || !ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') ||
            !ReadDigits(text, pos, 2, minute)) {
            return std::nullopt;
        }
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!ReadDigits(text, pos, 2, second)) return std::nullopt;
            if (pos < text.size() && text[pos] == '.') {
                ++pos;
                int digits = 0;
                while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                    if (++digits > 7) return std::nullopt;
                    fraction = fraction * 10 + (text[pos++] - '0');
                }
                if (digits == 0) return std::nullopt;
                // Scales the digits to ticks: ".25" reads as 25 and becomes 2500000.
                for (; digits < 7; ++digits) fraction *= 10;
            }
        }
        // Keeps TimeToTicks from throwing; 24:00 and a second of 60 are refused.
        if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    }
    const std::int64_t local = DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, 0) + fraction;

    if (pos == text.size()) return DateTime(local, DateTimeKind::Unspecified);
    if (text[pos] == 'Z' && pos + 1 == text.size()) return DateTime(local, DateTimeKind::Utc).ToLocalTime();
    if (text[pos] != '+' && text[pos] != '-') return std::nullopt;
    const bool negative = text[pos++] == '-';
    int offsetHours = 0, offsetMinutes = 0;
    if (!ReadDigits(text, pos, 2, offsetHours)) return std::nullopt;
    // The colon is optional, so "+05:30" and "+0530" are the same.
    if (pos < text.size() && text[pos] == ':') ++pos;
    if (!ReadDigits(text, pos, 2, offsetMinutes) || pos != text.size() || offsetHours > 14 || offsetMinutes > 59) {
        return std::nullopt;
    }
    const std::int64_t offset =
        (offsetHours * TimeSpan::TICKS_PER_HOUR + offsetMinutes * TimeSpan::TICKS_PER_MINUTE) * (negative ? -1 : 1);
    // An offset says how far local time is ahead, so it is subtracted: 12:00+02:00 is 10:00 UTC.
    const std::int64_t utc = local - offset;
    // Near either end of the range the offset can push a valid date outside it, for example
    // midnight of 0001-01-01 with a positive offset.
    if (!IsValidTicks(utc)) return std::nullopt;
    return DateTime(utc, DateTimeKind::Utc).ToLocalTime();
}

std::string DateTime::ToString() const {
    const Civil civil = CivilOfTicks(ticks_);
    char buffer[32];
    const int length = std::snprintf(buffer, sizeof buffer, "%02u/%02u/%04d %02d:%02d:%02d", civil.month, civil.day,
                                     civil.year, Hour(), Minute(), Second());
    return std::string(buffer, static_cast<std::size_t>(length));
}

// The kind is not written, so whoever reads the text back has to supply it to ParseTickText.
std::string ToTickText(DateTime time) { return std::to_string(time.Ticks()); }

std::optional<std::int64_t> ParseInt64Text(std::string_view text) {
    text = TrimAsciiSpace(text);
    std::size_t begin = 0;
    const std::size_t end = text.size();
    if (begin == end) return std::nullopt;
    bool negative = false;
    if (text[begin] == '+' || text[begin] == '-') {
        negative = text[begin] == '-';
        ++begin;
    }
    if (begin == end) return std::nullopt;
    // Accumulate as a negative number so that the smallest value fits.
    constexpr std::int64_t MIN = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        // Tests the next step before taking it. The division truncates toward zero, so
        // -922337203685477580 may still take an 8, which gives the minimum, but not a 9.
        if (value < (MIN + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The minimum has no positive counterpart, so 9223372036854775808 without a minus sign is
        // an overflow.
        if (value == MIN) return std::nullopt;
        value = -value;
    }
    return value;
}

std::optional<DateTime> ParseTickText(std::string_view text, DateTimeKind kind) {
    const std::optional<std::int64_t> ticks = ParseInt64Text(text);
    if (!ticks) return std::nullopt;
    return DateTime::FromTicks(*ticks, kind);
}

}  // namespace quillon::platform
