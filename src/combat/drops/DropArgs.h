#pragma once

#include <string>

#include "platform/content/ContentFields.h"

namespace quillon {

// What a pickup hands to its receiver: which kind of drop ("hp", "mana", "gold", ...) and how much.
struct DropArgs {
    std::string Identifier;
    float Value = 0.0f;
};
QUILLON_FIELDS_OF(DropArgs, Identifier, Value)

}  // namespace quillon
