#pragma once

#include "platform/content/ContentFields.h"

namespace quillon {

// Where a building is in its life: placed, being moved, under construction, or just made and
// not yet approved. The game never sets Moving.
enum class SlotOccupierStatus : int { Placed = 0, Moving = 1, UnderConstrcution = 2, FirstCreated = 3 };
QUILLON_ENUM_NAMES(SlotOccupierStatus, Placed, Moving, UnderConstrcution, FirstCreated)

}  // namespace quillon
