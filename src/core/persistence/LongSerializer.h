#pragma once

#include <cstdint>

#include "core/persistence/ISerializer.h"

namespace quillon {

// Signed 64-bit decimal text; reading as IntSerializer, over the 64-bit range.
class LongSerializer final : public ISerializer<std::int64_t> {
public:
    std::string Serialize(const std::int64_t& value) const override;
    bool TryDeserialize(std::string_view str, std::int64_t& value) const override;
};

}  // namespace quillon
