/*
 * Builds the base with its single block, which lets Active() read the front unchecked.
 */
#include "base/slots/Dungeon.h"

namespace quillon {

std::unique_ptr<Dungeon> Dungeon::Create(DungeonBlockModel* playerBlock) {
    auto dungeon = std::make_unique<Dungeon>();
    dungeon->layout_.push_back(DungeonBlockInstance::Create(playerBlock));
    return dungeon;
}

}  // namespace quillon
