/*
 * Writes a tick count as time-span text. FormatTimeSpan splits the ticks once into a sign and
 * unsigned day, hour, minute, second and fraction parts, then hands them to a fixed layout or to
 * the custom pattern walker. The writers do no arithmetic on ticks themselves, so the range of
 * each part is settled in Split alone.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/TextFormat.h"

namespace quillon::platform {
namespace {

struct SpanParts {
    bool Negative = false;
    uint64_t Days = 0;
    uint64_t Hours = 0;
    uint64_t Minutes = 0;
    uint64_t Seconds = 0;
    uint64_t Fraction = 0;  // 0 .. 9 999 999 ticks
};

SpanParts Split(int64_t ticks) {
    SpanParts parts;
    parts.Negative = ticks < 0;
    // Unsigned negation gives the magnitude even of INT64_MIN, which int64_t cannot hold.
    const uint64_t t = parts.Negative ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
    const auto perSecond = static_cast<uint64_t>(TimeSpanTicks::TICKS_PER_SECOND);
    parts.Days = t / static_cast<uint64_t>(TimeSpanTicks::TICKS_PER_DAY);
    // The remainder drops whole days: 26 hours become 1 day and 2 hours.
    parts.Hours = t / static_cast<uint64_t>(TimeSpanTicks::TICKS_PER_HOUR) % 24;
    parts.Minutes = t / static_cast<uint64_t>(TimeSpanTicks::TICKS_PER_MINUTE) % 60;
    parts.Seconds = t / perSecond % 60;
    parts.Fraction = t % perSecond;
    return parts;
}

void AppendPadded(std::string& out, uint64_t value, int minDigits) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < minDigits) out.append(static_cast<size_t>(minDigits) - digits.size(), '0');
    out += digits;
}

// The first `count` of the seven fraction digits; `trim` drops trailing zeros.
void AppendFraction(std::string& out, uint64_t fraction, int count, bool trim) {
    std::string digits;
    // Padding to seven places first keeps the leading zeros: 500000 ticks are "0500000", so two
    // digits give "05". The cut does not round, and count must not exceed 7, or resize would add
    // null characters.
    AppendPadded(digits, fraction, 7);
    digits.resize(static_cast<size_t>(count));
    if (trim) {
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
    }
    out += digits;
}

// ":mm:ss" after the hours.
void AppendMinutesSeconds(std::string& out, const SpanParts& p) {
    out += ':';
    AppendPadded(out, p.Minutes, 2);
    out += ':';
    AppendPadded(out, p.Seconds, 2);
}

// Days and fraction appear only when not zero: 90 seconds give "00:01:30", half a second
// "00:00:00.5000000".
std::string FormatConstant(const SpanParts& p) {
    std::string out;
    if (p.Negative) out += '-';
    if (p.Days != 0) {
        out += std::to_string(p.Days);
        out += '.';
    }
    AppendPadded(out, p.Hours, 2);
    AppendMinutesSeconds(out, p);
    if (p.Fraction != 0) {
        out += '.';
        AppendPadded(out, p.Fraction, 7);
    }
    return out;
}

std::string FormatGeneralShort(const SpanParts& p) {
    std::string out;
    if (p.Negative) out += '-';
    if (p.Days != 0) {
        out += std::to_string(p.Days);
        out += ':';
    }
    out += std::to_string(p.Hours);
    AppendMinutesSeconds(out, p);
    // A fraction above zero keeps at least one digit after trimming, so the point never stands
    // alone.
    if (p.Fraction != 0) {
        out += '.';
        AppendFraction(out, p.Fraction, 7, true);
    }
    return out;
}

// Writes each part even when it is zero: 90 seconds give "0:00:01:30.0000000".
std::string FormatGeneralLong(const SpanParts& p) {
    std::string out;
    if (p.Negative) out += '-';
    out += std::to_string(p.Days);
    out += ':';
    AppendPadded(out, p.Hours, 2);
    AppendMinutesSeconds(out, p);
    out += '.';
    AppendPadded(out, p.Fraction, 7);
    return out;
}

// A run of one letter is a single field whose length sets the digits: 90 minutes with "h:mm" give
// "1:30".
std::string FormatCustom(const SpanParts& p, std::string_view format) {
    std::string out;
    size_t src = 0;
    while (src < format.size()) {
        const char ch = format[src];
        size_t run = 1;
        while (src + run < format.size() && format[src + run] == ch) ++run;
        const int count = static_cast<int>(run);
        switch (ch) {
            case 'd':
                // The limit applies to the padding; a longer day count is still written in full.
                AppendPadded(out, p.Days, count > 8 ? 8 : count);
                src += run;
                break;
            case 'h':
                AppendPadded(out, p.Hours, count >= 2 ? 2 : 1);
                src += run;
                break;
            case 'm':
                AppendPadded(out, p.Minutes, count >= 2 ? 2 : 1);
                src += run;
                break;
            case 's':
                AppendPadded(out, p.Seconds, count >= 2 ? 2 : 1);
                src += run;
                break;
            case 'f':
            case 'F':
                // Trimming affects the digits only, so a literal point written before "FFF" stays.
                AppendFraction(out, p.Fraction, count > 7 ? 7 : count, ch == 'F');
                src += run;
                break;
            case '\\':
                // A backslash at the very end prints nothing, and the step of two then ends the
                // loop.
                if (src + 1 < format.size()) out += format[src + 1];
                src += 2;
                break;
            case '\'':
            case '"': {
                ++src;
                while (src < format.size() && format[src] != ch) out += format[src++];
                // Steps over the closing quote; without one, the rest of the format has been
                // copied as text.
                ++src;
                break;
            }
            case '%':  // "%h": a one-letter custom format
                ++src;
                break;
            default:
                out += ch;
                ++src;
                break;
        }
    }
    return out;
}

}  // namespace

std::string FormatTimeSpan(int64_t ticks, std::string_view format) {
    const SpanParts parts = Split(ticks);
    // The names match only as the whole format, so "gg" is read as a custom pattern.
    if (format.empty() || format == "c" || format == "t" || format == "T") return FormatConstant(parts);
    if (format == "g") return FormatGeneralShort(parts);
    if (format == "G") return FormatGeneralLong(parts);
    return FormatCustom(parts, format);
}

std::string ToString(TimeSpanTicks value) { return FormatTimeSpan(value.Ticks, {}); }

}  // namespace quillon::platform
