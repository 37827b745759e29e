/*
 * Keeps one ability slot of the raid HUD in step with its ability and action. Populate stores both
 * and passes the ability to the card; Update then polls the action every frame for the cooldown
 * fill.
 */
#include "ui/raid/AbilityIndicator.h"

#include "combat/actions/PlayerActionMB.h"
#include "ui/abilities/AbilityInfoView.h"

namespace quillon {

void AbilityIndicator::Reflect(platform::Reflection<AbilityIndicator>& r) {
    r.Field("_abilityInfoView", &AbilityIndicator::_abilityInfoView)
        .Field("_cdImageFill", &AbilityIndicator::_cdImageFill)
        .Field("_invertFill", &AbilityIndicator::_invertFill);
}

// Both pointers may be null, and they are kept without ownership. Update reads the action each
// frame, so it must stay valid until the next Populate replaces it.
void AbilityIndicator::Populate(AbilityModel* ability, PlayerActionMB* playerAction) {
    ability_ = ability;
    action_ = playerAction;
    if (AbilityInfoView* card = _abilityInfoView.Get()) {
        // A locked slot shows its empty frame; the ability's card shows once the slot holds one.
        if (card->GetGameObject() != GetGameObject()) card->GetGameObject()->SetActive(ability != nullptr);
        card->PopulateModel(ability);
    }
}

void AbilityIndicator::Update() {
    platform::Image* fill = _cdImageFill.Get();
    if (!fill) return;
    // With no action the progress counts as complete: the fill is 1, or 0 when inverted. A
    // progress of 0.25 gives 0.25, or 0.75 inverted.
    const float p = action_ ? action_->CdProgress() : 1.0f;
    fill->SetFillAmount(_invertFill ? 1.0f - p : p);
}

}  // namespace quillon
