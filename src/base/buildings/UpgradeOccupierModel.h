#pragma once

#include "base/buildings/SlotOccupierModel.h"

namespace quillon {

// The building kind that only carries upgrades.
class UpgradeOccupierModel : public SlotOccupierModel {
    QUILLON_ASSET(UpgradeOccupierModel)

public:
    UpgradeOccupierModel() { UpgradeIntervals = 3; }
};

}  // namespace quillon
