#pragma once

#include <memory>
#include <span>
#include <vector>

#include "base/buildings/MinerOccupierInstance.h"
#include "base/buildings/SlotOccupierInstance.h"
#include "base/characters/CharacterInstance.h"
#include "base/characters/CharacterModel.h"
#include "base/slots/Dungeon.h"
#include "core/model/PlayerEconomy.h"

namespace quillon {

class User;

// What the player owns: avatars (index 0 raids and is saved), the economy and the base.
class Player {
public:
    static std::unique_ptr<Player> Create(User* user, std::span<const ResourceAmountTuple> resources,
                                          DungeonBlockModel* playerBlock);

    const std::vector<std::shared_ptr<CharacterInstance>>& Avatars() const { return _avatars; }
    // Only player-type characters are taken; anything else is logged and left out.
    void AddAvatar(std::shared_ptr<CharacterInstance> avatar);
    // Drops every avatar (the restore replaces the new user's starting one).
    void ClearAvatars() { _avatars.clear(); }

    PlayerEconomy& Economy() const { return *economy_; }
    Dungeon& GetDungeon() const { return *dungeon_; }
    User* GetUser() const { return user_; }

    // The active block's slots, in block order.
    const std::vector<std::unique_ptr<Slot>>& Slots() const;
    std::vector<Slot*> OccupiedSlots() const;
    // Slots whose status has AvailableEmpty or Emphasized.
    std::vector<Slot*> AvailableSlots() const;
    std::vector<SlotOccupierInstance*> BarrackInstances() const;
    int BarrackInstanceCount() const;
    // One entry per occupied slot holding a miner model; null when the building is not a miner.
    std::vector<MinerOccupierInstance*> MinerInstances() const;

private:
    std::vector<std::shared_ptr<CharacterInstance>> _avatars;
    std::unique_ptr<PlayerEconomy> economy_;
    std::unique_ptr<Dungeon> dungeon_;
    User* user_ = nullptr;
};

}  // namespace quillon
