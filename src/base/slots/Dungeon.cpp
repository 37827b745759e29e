#include "base/slots/Dungeon.h"

#include "platform/log/Log.h"

namespace quillon {

std::uint32_t Slot::Counter = 0;

std::unique_ptr<DungeonBlockInstance> DungeonBlockModel::CreateInstance() { return DungeonBlockInstance::Create(this); }

std::unique_ptr<Slot> Slot::Create(std::shared_ptr<SlotOccupierInstance> occupier, SlotStatus status) {
    auto slot = std::make_unique<Slot>();
    slot->identifier_ = ++Counter;
    slot->status_ = status;
    slot->occupier_ = std::move(occupier);
    return slot;
}

void Slot::SetOccupier(std::shared_ptr<SlotOccupierInstance> occupier) {
    occupier_ = std::move(occupier);
    if (occupier_) {
        status_ = SlotStatus::Occupied;
    } else if (status_ != SlotStatus::Locked) {
        status_ = SlotStatus::AvailableEmpty;
    }
}

bool Slot::IsOccupiedByBuiltOccupier() const {
    return status_ == SlotStatus::Occupied && occupier_ && !occupier_->ConstructionPending;
}

std::unique_ptr<DungeonBlockInstance> DungeonBlockInstance::Create(DungeonBlockModel* model) {
    auto block = std::make_unique<DungeonBlockInstance>();
    block->model_ = model;
    if (!model) {
        platform::Log::Error("A base block was made without a block definition; it has no slots.");
        return block;
    }
    block->slots_.reserve(model->NumberOfSlots);
    for (std::uint32_t i = 0; i < model->NumberOfSlots; ++i) block->slots_.push_back(Slot::Create(nullptr, SlotStatus::Locked));
    return block;
}

std::vector<Slot*> DungeonBlockInstance::LockedSlots() const {
    std::vector<Slot*> out;
    for (const auto& slot : slots_) {
        if (slot->Status() == SlotStatus::Locked) out.push_back(slot.get());
    }
    return out;
}

std::unique_ptr<Dungeon> Dungeon::Create(DungeonBlockModel* playerBlock) {
    auto dungeon = std::make_unique<Dungeon>();
    dungeon->layout_.push_back(DungeonBlockInstance::Create(playerBlock));
    return dungeon;
}

}  // namespace quillon
