/*
 * Writes and reads 32-bit integers as decimal text by way of the 64-bit parser.
 */
#include "core/persistence/IntSerializer.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "platform/time/DateTime.h"

namespace quillon {

std::string IntSerializer::Serialize(const int& value) const { return std::to_string(value); }

bool IntSerializer::TryDeserialize(std::string_view str, int& value) const {
    value = 0;
    const std::optional<std::int64_t> parsed = platform::ParseInt64Text(str);
    // Checked before the cast, which would change the number: 2147483648 parses as 64 bits but is
    // refused here.
    if (!parsed || *parsed < std::numeric_limits<int>::min() || *parsed > std::numeric_limits<int>::max()) {
        return false;
    }
    value = static_cast<int>(*parsed);
    return true;
}

}  // namespace quillon
