#pragma once

#include "platform/content/ContentFields.h"

namespace quillon {

// What an enemy's loot drop is worth: coins or experience.
enum class DropType { GoldCoin = 0, XpOrb = 1 };
QUILLON_ENUM_NAMES(DropType, GoldCoin, XpOrb)

}  // namespace quillon
