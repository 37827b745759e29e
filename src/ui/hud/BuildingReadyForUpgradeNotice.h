#pragma once

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"
#include "platform/reactive/Disposable.h"

namespace quillon {

class SlotOccupierView;

// The marker over a building that can go up a level now: shown on each change of the player's
// resources when the building's level list can pay for the next level and its progress towards
// it is complete. Nothing is decided before the first change.
class BuildingReadyForUpgradeNotice : public platform::Behaviour {
    QUILLON_COMPONENT(BuildingReadyForUpgradeNotice)

public:
    static void Reflect(platform::Reflection<BuildingReadyForUpgradeNotice>& r);

    platform::Ref<SlotOccupierView> View;
    platform::Ref<platform::GameObject> Go;

    // Shows or hides the marker for the building's state now.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

private:
    platform::DisposablePtr subscription_;
};

}  // namespace quillon
