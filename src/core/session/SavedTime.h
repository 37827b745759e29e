#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/Json.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

namespace quillon {

// A moment as the save record keeps it: the UTC instant and the local offset that applied then.
// Written as the local wall time with that offset ("2026-03-05T18:04:09.1234567+01:00"), so a
// later reader gets back the exact instant whatever time zone or daylight-saving rule applies by
// then; time between two saved moments is measured between their UTC instants.
struct SavedTime {
    platform::DateTime Utc{0, platform::DateTimeKind::Utc};
    platform::TimeSpan Offset;

    // The game clock's current instant and offset.
    static SavedTime Now();
    static SavedTime FromUtc(platform::DateTime utc, platform::TimeSpan offset);

    // The wall time at the saved offset.
    platform::DateTime LocalAtSave() const;
    // The instant in the device's local time now (what the game's local-time users compare with).
    platform::DateTime Local() const { return Utc.ToLocalTime(); }

    std::string ToIsoString() const;
    // The ISO form with an offset, "Z" (offset 0) or neither (the device's local time then).
    static std::optional<SavedTime> Parse(std::string_view text);

    friend bool operator==(const SavedTime& a, const SavedTime& b) { return a.Utc == b.Utc && a.Offset == b.Offset; }
};

}  // namespace quillon

template <>
struct quillon::platform::JsonCodec<quillon::SavedTime> {
    static void Write(const quillon::SavedTime& value, JsonValue& out) { out = value.ToIsoString(); }
    static bool Read(const JsonValue& in, quillon::SavedTime& value, JsonReader& reader);
};
