/*
 * Puts together a player's economy and base and answers questions about the base's slots. The
 * lists are rebuilt on each call: Slots reads the dungeon's active block, OccupiedSlots filters
 * it, and the barracks and miner queries narrow that by building model. They hold raw pointers to
 * objects owned elsewhere, so they must not outlive the slots and occupiers.
 */
#include "core/model/Player.h"

#include "base/buildings/BarracksOccupierModel.h"
#include "base/buildings/MinerOccupierModel.h"
#include "platform/log/Log.h"

namespace quillon {

std::unique_ptr<Player> Player::Create(User* user, std::span<const ResourceAmountTuple> resources,
                                       DungeonBlockModel* playerBlock) {
    auto player = std::make_unique<Player>();
    // The user owns this player, so the back pointer does not own. During User::CreateNewUser the
    // user has no player yet, so nothing called from here may use its GetPlayer.
    player->user_ = user;
    player->economy_ = PlayerEconomy::Create(resources);
    player->dungeon_ = Dungeon::Create(playerBlock);
    return player;
}

void Player::AddAvatar(std::shared_ptr<CharacterInstance> avatar) {
    if (!avatar || avatar->Type != CharacterType::Player) {
        platform::Log::Error("Cannot add non player type characters to the avatar list of the player.");
        return;
    }
    _avatars.push_back(std::move(avatar));
}

const std::vector<std::unique_ptr<Slot>>& Player::Slots() const { return dungeon_->Active().Slots(); }

std::vector<Slot*> Player::OccupiedSlots() const {
    std::vector<Slot*> out;
    for (const auto& slot : Slots()) {
        if (slot->IsOccupiedByBuiltOccupier()) out.push_back(slot.get());
    }
    return out;
}

std::vector<Slot*> Player::AvailableSlots() const {
    std::vector<Slot*> out;
    for (const auto& slot : Slots()) {
        if (HasFlag(slot->Status(), SlotStatus::AvailableEmpty) || HasFlag(slot->Status(), SlotStatus::Emphasized)) {
            out.push_back(slot.get());
        }
    }
    return out;
}

std::vector<SlotOccupierInstance*> Player::BarrackInstances() const {
    std::vector<SlotOccupierInstance*> out;
    for (Slot* slot : OccupiedSlots()) {
        // Occupier() is used without a null check, relying on OccupiedSlots to pass only slots
        // with a built occupier.
        if (dynamic_cast<BarracksOccupierModel*>(slot->Occupier()->Model)) out.push_back(slot->Occupier().get());
    }
    return out;
}

int Player::BarrackInstanceCount() const { return static_cast<int>(BarrackInstances().size()); }

std::vector<MinerOccupierInstance*> Player::MinerInstances() const {
    std::vector<MinerOccupierInstance*> out;
    for (Slot* slot : OccupiedSlots()) {
        if (dynamic_cast<MinerOccupierModel*>(slot->Occupier()->Model)) {
            // The model decides whether a slot gets an entry, while this cast tests the instance,
            // so callers must check each entry before use.
            out.push_back(dynamic_cast<MinerOccupierInstance*>(slot->Occupier().get()));
        }
    }
    return out;
}

}  // namespace quillon
