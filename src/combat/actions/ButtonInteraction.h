#pragma once

#include <cstdint>

#include "platform/content/ContentFields.h"

namespace quillon {

// Which button event casts an action.
enum class ButtonInteraction : std::int32_t { None = 1, Up = 2, Down = 4, Hold = 8 };
QUILLON_ENUM_NAMES(ButtonInteraction, None, Up, Down, Hold)

}  // namespace quillon
