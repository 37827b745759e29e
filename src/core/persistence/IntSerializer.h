#pragma once

#include "core/persistence/ISerializer.h"

namespace quillon {

// Signed 32-bit decimal text. Reading accepts surrounding white space and one leading sign; any
// other text, or a value out of range, gives false and 0.
class IntSerializer final : public ISerializer<int> {
public:
    std::string Serialize(const int& value) const override;
    bool TryDeserialize(std::string_view str, int& value) const override;
};

}  // namespace quillon
