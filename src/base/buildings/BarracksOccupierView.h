#pragma once

#include "base/buildings/SlotOccupierView.h"

namespace quillon {

// The view of a barracks.
class BarracksOccupierView : public SlotOccupierView {
    QUILLON_COMPONENT(BarracksOccupierView)
};

}  // namespace quillon
