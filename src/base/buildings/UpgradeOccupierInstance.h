#pragma once

#include "base/buildings/SlotOccupierInstance.h"
#include "base/buildings/UpgradeOccupierModel.h"

namespace quillon {

// A building that only carries upgrades.
class UpgradeOccupierInstance : public SlotOccupierInstance {
public:
    // The model when it is an upgrade building's, else none.
    UpgradeOccupierModel* UpgradeModel() const { return dynamic_cast<UpgradeOccupierModel*>(Model); }

private:
    friend class SlotOccupierInstance;
    UpgradeOccupierInstance() = default;
};

}  // namespace quillon
