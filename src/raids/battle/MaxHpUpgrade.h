#pragma once

#include "platform/content/ContentFields.h"

namespace quillon {

// How raid enemies' hit points grow with the player's MMR: PercentagePerStep percent for every
// MmrStepSize MMR above MinimumMmrForUpgrade.
struct MaxHpUpgrade {
    float PercentagePerStep = 2;
    int MmrStepSize = 100;
    int MinimumMmrForUpgrade = 200;

    MaxHpUpgrade() = default;
    MaxHpUpgrade(float percentagePerStep, int mmrStepSize, int minimumMmrForUpgrade)
        : PercentagePerStep(percentagePerStep), MmrStepSize(mmrStepSize), MinimumMmrForUpgrade(minimumMmrForUpgrade) {}
};

QUILLON_FIELDS_OF(MaxHpUpgrade, PercentagePerStep, MmrStepSize, MinimumMmrForUpgrade)

}  // namespace quillon
