/*
 * Converts a moment between the pair held in memory, a UTC instant and an offset, and the text
 * kept in a save. Writing adds the offset to get the wall time and puts the offset behind it;
 * Parse subtracts it again to recover the instant. Now and Parse both end in FromUtc, which marks
 * the instant as UTC. The JSON codec uses the same text form and turns a failed parse into a
 * reader error.
 */
#include "core/session/SavedTime.h"

#include <cstdio>

#include "platform/time/Clock.h"

namespace quillon {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

SavedTime SavedTime::Now() {
    // One clock reading serves both values, so the offset is the one in force at that very
    // instant.
    const DateTime utc = platform::Clock::UtcNow();
    return FromUtc(utc, platform::Clock::LocalOffsetAt(utc));
}

SavedTime SavedTime::FromUtc(DateTime utc, TimeSpan offset) {
    SavedTime time;
    time.Utc = DateTime::SpecifyKind(utc, DateTimeKind::Utc);
    time.Offset = offset;
    return time;
}

DateTime SavedTime::LocalAtSave() const {
    const std::int64_t ticks = Utc.Ticks() + Offset.Ticks();
    return DateTime(DateTime::IsValidTicks(ticks) ? ticks : Utc.Ticks(), DateTimeKind::Local);
}

std::string SavedTime::ToIsoString() const {
    // The wall time without a kind (so no suffix of its own), then the saved offset.
    std::string text = DateTime::SpecifyKind(LocalAtSave(), DateTimeKind::Unspecified).ToIsoString();
    // The sign is written apart, so the division works on the magnitude: -90 minutes gives 90,
    // then 1 and 30, and so "-01:30".
    const std::int64_t minutes = (Offset.Ticks() < 0 ? -Offset.Ticks() : Offset.Ticks()) / TimeSpan::TICKS_PER_MINUTE;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%c%02d:%02d", Offset.Ticks() < 0 ? '-' : '+', static_cast<int>(minutes / 60),
                  static_cast<int>(minutes % 60));
    return text + suffix;
}

std::optional<SavedTime> SavedTime::Parse(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.back() == 'Z') {
        const std::optional<DateTime> wall = DateTime::ParseIso(text.substr(0, text.size() - 1));
        // A wall part that brought a kind of its own would name a second zone beside the Z, so it
        // is refused.
        if (!wall || wall->Kind() != DateTimeKind::Unspecified) return std::nullopt;
        return FromUtc(*wall, TimeSpan());
    }
    // The date itself holds '-' at positions 4 and 7; an offset sign comes after the time.
    const std::size_t sign = text.find_last_of("+-");
    // In "2026-03-05T18:04:09+01:00" the sign is at 19; the last '-' of a bare date is at 7 and
    // counts as no offset.
    if (sign == std::string_view::npos || sign <= 10) {
        const std::optional<DateTime> wall = DateTime::ParseIso(text);
        if (!wall) return std::nullopt;
        // No offset written: the device's local time.
        const DateTime utc = wall->ToUniversalTime();
        return FromUtc(utc, platform::Clock::LocalOffsetAt(utc));
    }
    const std::optional<DateTime> wall = DateTime::ParseIso(text.substr(0, sign));
    if (!wall || wall->Kind() != DateTimeKind::Unspecified) return std::nullopt;
    std::string_view offsetText = text.substr(sign + 1);
    auto twoDigits = [](std::string_view digits, int& value) {
        if (digits.size() < 2 || digits[0] < '0' || digits[0] > '9' || digits[1] < '0' || digits[1] > '9') return false;
        value = (digits[0] - '0') * 10 + (digits[1] - '0');
        return true;
    };
    int hours = 0, minutes = 0;
    if (!twoDigits(offsetText, hours)) return std::nullopt;
    offsetText.remove_prefix(2);
    if (!offsetText.empty() && offsetText.front() == ':') offsetText.remove_prefix(1);
    // twoDigits looks only at the first two characters, so the size test is what refuses trailing
    // text. The colon is optional: "+0100" reads like "+01:00".
    if (!twoDigits(offsetText, minutes) || offsetText.size() != 2 || hours > 14 || minutes > 59) return std::nullopt;
    TimeSpan offset(hours, minutes, 0);
    if (text[sign] == '-') offset = -offset;
    // Wall time 18:04:09 at +01:00 is 17:04:09 UTC; a negative offset moves the instant later
    // instead.
    const std::int64_t utc = wall->Ticks() - offset.Ticks();
    if (!DateTime::IsValidTicks(utc)) return std::nullopt;
    return FromUtc(DateTime(utc, DateTimeKind::Utc), offset);
}

}  // namespace quillon

bool quillon::platform::JsonCodec<quillon::SavedTime>::Read(const JsonValue& in, quillon::SavedTime& value,
                                                             JsonReader& reader) {
    if (!in.is_string()) return reader.Fail("Expected a date-time text but found " + json_detail::TypeName(in) + ".");
    const std::optional<quillon::SavedTime> parsed = quillon::SavedTime::Parse(in.get<std::string>());
    if (!parsed) return reader.Fail("'" + in.get<std::string>() + "' is not a date-time.");
    // Assigned only after a successful parse, so a failure leaves the caller's value untouched.
    value = *parsed;
    return true;
}
