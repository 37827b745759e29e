#pragma once

#include "platform/content/ContentFields.h"

namespace quillon {

// A building place's state as a flag set: one of Locked, AvailableEmpty or Occupied, and
// Emphasized on an available slot while a new building is being placed.
enum class SlotStatus : int { Locked = 1, AvailableEmpty = 2, Occupied = 4, Emphasized = 8 };
QUILLON_ENUM_NAMES(SlotStatus, Locked, AvailableEmpty, Occupied, Emphasized)

constexpr SlotStatus operator|(SlotStatus a, SlotStatus b) {
    return static_cast<SlotStatus>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr SlotStatus operator&(SlotStatus a, SlotStatus b) {
    return static_cast<SlotStatus>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(SlotStatus value, SlotStatus flag) { return (value & flag) == flag; }

}  // namespace quillon
