/*
 * Stores a time as the text of its tick count, leaving the number's format and parsing to the long
 * serializer.
 */
#include "core/persistence/DateTimeSerializer.h"

#include <cstdint>
#include <optional>

namespace quillon {

using platform::DateTime;

std::string DateTimeSerializer::Serialize(const DateTime& value) const {
    return _longSerializer.Serialize(value.Ticks());
}

bool DateTimeSerializer::TryDeserialize(std::string_view str, DateTime& value) const {
    value = DateTime();
    std::int64_t ticks = 0;
    if (!_longSerializer.TryDeserialize(str, ticks)) return false;
    const std::optional<DateTime> time = DateTime::FromTicks(ticks, platform::DateTimeKind::Unspecified);
    // The number parsed but lies outside the range of times, so value stays the zero time.
    if (!time) return false;
    value = *time;
    return true;
}

}  // namespace quillon
