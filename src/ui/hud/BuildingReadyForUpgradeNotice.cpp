/*
 * Shows or hides an upgrade marker each time the player's resources change. The subscription lasts
 * while the component is enabled, and its handler ignores which resource changed, since Refresh
 * checks the full holdings.
 */
#include "ui/hud/BuildingReadyForUpgradeNotice.h"

#include "base/buildings/SlotOccupierInstance.h"
#include "base/buildings/SlotOccupierView.h"
#include "core/model/GameState.h"
#include "core/model/Player.h"

namespace quillon {

void BuildingReadyForUpgradeNotice::Reflect(platform::Reflection<BuildingReadyForUpgradeNotice>& r) {
    r.Field("View", &BuildingReadyForUpgradeNotice::View).Field("Go", &BuildingReadyForUpgradeNotice::Go);
}

void BuildingReadyForUpgradeNotice::OnEnable() {
    Player* player = GameState::CurrentPlayer();
    if (!player) return;
    subscription_ = player->Economy().ResourcesChanged.Subscribe([this](ResourceModel*, float) { Refresh(); });
}

void BuildingReadyForUpgradeNotice::OnDisable() {
    if (subscription_) subscription_->Dispose();
    subscription_ = nullptr;
}

void BuildingReadyForUpgradeNotice::Refresh() {
    platform::GameObject* marker = Go.Get();
    if (!marker) return;
    SlotOccupierView* view = View.Get();
    // The shared pointer keeps the building alive for the length of this check.
    const std::shared_ptr<SlotOccupierInstance> building = view ? view->Data() : nullptr;
    Player* player = GameState::CurrentPlayer();
    bool ready = false;
    if (building && building->ProgressionInstance && player) {
        const std::vector<ResourceAmountTuple> holdings = player->Economy().ResourcesTuple();
        // Both conditions must hold. Progress is compared exactly, so 0.99 keeps the marker hidden
        // even when the cost is covered.
        ready = building->ProgressionInstance->CanAdvanceToNextLevel(holdings) &&
                building->CurrentProgressionToNextLevel() == 1.0f;
    }
    // A missing view, building, level list or player ends here with the marker hidden.
    marker->SetActive(ready);
}

}  // namespace quillon
