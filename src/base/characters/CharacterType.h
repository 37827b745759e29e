#pragma once

#include "platform/content/ContentFields.h"

namespace quillon {

// What a character is in the game: an authored model, a non-player, an enemy or the player's own.
enum class CharacterType : int { Model = 0, NPC = 1, Enemy = 2, Player = 3 };
QUILLON_ENUM_NAMES(CharacterType, Model, NPC, Enemy, Player)

}  // namespace quillon
