#pragma once

#include "platform/content/ContentFields.h"

namespace quillon {

// Where an item is held, as a flag set; TwoHanded is both hands.
enum class ItemType : int { None = 1, MeleeWeapon = 2, RangedWeapon = 4, MainHand = 8, OffHand = 16, TwoHanded = 24 };
QUILLON_ENUM_NAMES(ItemType, None, MeleeWeapon, RangedWeapon, MainHand, OffHand, TwoHanded)

}  // namespace quillon
