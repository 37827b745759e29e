#pragma once

#include "platform/content/ContentFields.h"

namespace quillon {

// A loot box granted by an encounter (it has no settings yet).
struct LootBoxParams {};

// What clearing an encounter is worth: gold and orbs are shown, MMR is added.
struct RewardParams {
    int Gold = 0;
    int Orbs = 0;
    int MMR = 0;
    LootBoxParams LootBox;
};
QUILLON_FIELDS_OF(RewardParams, Gold, Orbs, MMR)

}  // namespace quillon
