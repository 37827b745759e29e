#pragma once

#include <cstdint>

#include "platform/content/ContentFields.h"

namespace quillon {

// How an action's input is read. Only Button casts.
enum class InputType : std::int32_t { None = 1, Button = 2, Axis = 4 };
QUILLON_ENUM_NAMES(InputType, None, Button, Axis)

}  // namespace quillon
