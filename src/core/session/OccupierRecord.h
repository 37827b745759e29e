#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/session/SavingItems.h"
#include "platform/time/TimeSpan.h"

namespace quillon {

class GameData;
class Player;
class SlotOccupierModel;
class Upgrade;

// Moves the live model into the save record and the record's buildings back into the model.
class OccupierRecord {
public:
    OccupierRecord() = delete;

    // The record of the model now. Throws std::runtime_error when it cannot be built (two
    // resources with the same Name).
    static SavingItems Capture(GameData& data, const std::string& version);

    // Puts one saved building back into its slot: upgrades, level, then construction and mining
    // carried across `offline`. A tuple whose slot or model is not found is skipped (logged).
    static void Restore(const SavingItems::OccupierStatus& tuple, Player& player,
                        std::span<SlotOccupierModel* const> models, platform::TimeSpan offline);

    // Picks the upgrade up to `count` times, stopping as soon as a pick no longer changes its
    // count (limit, availability or dependencies), so a huge stored count cannot hang start-up.
    static void PickTimes(Upgrade& upgrade, int count);
};

}  // namespace quillon
