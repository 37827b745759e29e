#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/buildings/SlotOccupier.h"
#include "base/slots/SlotStatus.h"
#include "platform/content/Asset.h"
#include "platform/content/ContentFields.h"

namespace quillon {

class DungeonBlockInstance;

// A base block definition: its scene and how many building places it has. The base module adds
// the scene loading and slot views.
class DungeonBlockModel : public platform::Asset {
    QUILLON_ASSET(DungeonBlockModel)

public:
    std::string ScenePath;
    std::uint32_t NumberOfSlots = 0;

    std::unique_ptr<DungeonBlockInstance> CreateInstance();

    QUILLON_FIELDS(DungeonBlockModel, ScenePath, NumberOfSlots)
};

// One building place. Identities come from a counter that runs for the whole run of the game.
class Slot {
public:
    static std::unique_ptr<Slot> Create(std::shared_ptr<SlotOccupierInstance> occupier, SlotStatus status);

    std::uint32_t Identifier() const { return identifier_; }
    SlotStatus Status() const { return status_; }
    void SetStatus(SlotStatus status) { status_ = status; }
    const std::shared_ptr<SlotOccupierInstance>& Occupier() const { return occupier_; }
    // A building makes the slot Occupied; none empties an unlocked slot.
    void SetOccupier(std::shared_ptr<SlotOccupierInstance> occupier);
    // Occupied by a building whose construction has finished.
    bool IsOccupiedByBuiltOccupier() const;
    void Open() { status_ = SlotStatus::AvailableEmpty; }

    static std::uint32_t Counter;

private:
    std::uint32_t identifier_ = 0;
    SlotStatus status_ = SlotStatus::Locked;
    std::shared_ptr<SlotOccupierInstance> occupier_;
};

class DungeonBlockInstance {
public:
    // A block with the model's number of slots, all Locked.
    static std::unique_ptr<DungeonBlockInstance> Create(DungeonBlockModel* model);

    DungeonBlockModel* Model() const { return model_; }
    const std::vector<std::unique_ptr<Slot>>& Slots() const { return slots_; }
    std::vector<Slot*> LockedSlots() const;

private:
    DungeonBlockModel* model_ = nullptr;
    std::vector<std::unique_ptr<Slot>> slots_;
};

// The player's base: one block.
class Dungeon {
public:
    static std::unique_ptr<Dungeon> Create(DungeonBlockModel* playerBlock);
    DungeonBlockInstance& Active() const { return *layout_.front(); }

private:
    std::vector<std::unique_ptr<DungeonBlockInstance>> layout_;
};

}  // namespace quillon
