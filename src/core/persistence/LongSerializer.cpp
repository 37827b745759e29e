/*
 * Writes and reads 64-bit integers as decimal text.
 */
#include "core/persistence/LongSerializer.h"

#include <optional>

#include "platform/time/DateTime.h"

namespace quillon {

std::string LongSerializer::Serialize(const std::int64_t& value) const { return std::to_string(value); }

bool LongSerializer::TryDeserialize(std::string_view str, std::int64_t& value) const {
    const std::optional<std::int64_t> parsed = platform::ParseInt64Text(str);
    // A failed parse and a stored 0 both leave 0 here; the result tells them apart.
    value = parsed.value_or(0);
    return parsed.has_value();
}

}  // namespace quillon
