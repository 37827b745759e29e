#pragma once

#include <string>
#include <vector>

#include "platform/content/ContentFields.h"

namespace quillon {

// One keyed number of a level: the key is Identifiers[IdentifierIndex].
struct UpgradeInstance {
    int IdentifierIndex = 0;
    std::vector<std::string> Identifiers;
    float Value = 0.0f;

    // Empty when the index is outside Identifiers.
    const std::string& Identifier() const;
};
QUILLON_FIELDS_OF(UpgradeInstance, IdentifierIndex, Identifiers, Value)

}  // namespace quillon
