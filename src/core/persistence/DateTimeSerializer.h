#pragma once

#include "core/persistence/ISerializer.h"
#include "core/persistence/LongSerializer.h"
#include "platform/time/DateTime.h"

namespace quillon {

// A time as its decimal tick count, without kind or zone: which clock a stored time belongs to is
// known only to its writer and reader. A time read back has unspecified kind. Text that does not
// parse, or a tick count outside the representable range, gives false and the zero time.
class DateTimeSerializer final : public ISerializer<platform::DateTime> {
public:
    DateTimeSerializer() = default;

    std::string Serialize(const platform::DateTime& value) const override;
    bool TryDeserialize(std::string_view str, platform::DateTime& value) const override;

private:
    LongSerializer _longSerializer;
};

}  // namespace quillon
