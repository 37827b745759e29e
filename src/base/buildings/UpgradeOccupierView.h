#pragma once

#include "base/buildings/SlotOccupierView.h"

namespace quillon {

// The view of an upgrade building.
class UpgradeOccupierView : public SlotOccupierView {
    QUILLON_COMPONENT(UpgradeOccupierView)
};

}  // namespace quillon
