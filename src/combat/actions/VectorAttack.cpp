/*
 * Runs a skill whose whole effect is one activation of an ability object, and lowers its cooldown
 * and mana cost through upgrades. The reductions are kept apart from the base values, so Reset
 * only has to clear them.
 */
#include "combat/actions/VectorAttack.h"

#include <algorithm>

#include "core/upgrades/UpgradeExt.h"
#include "platform/content/Reflection.h"

namespace quillon {

float VectorAttack::ManaCost() const { return std::max(0.0f, _manaCost - _manacostUpgrade); }

float VectorAttack::Cooldown() const { return std::max(0.0f, _cooldown - _cooldownUpgrade); }

bool VectorAttack::Start() {
    if (!PlayerAction::Start()) return false;
    if (IActivatable* ability = Activatable.Get()) ability->Activate();
    // Finishes even when there is no ability object, so a started action completes within this
    // call.
    Finish();
    return true;
}

void VectorAttack::Upgrade(const std::string& upgrade, float value) {
    std::string rest;
    if (!UpgradeExt::TryMatchUpgrade(upgrade, Name(), rest)) return;
    if (rest == "speed") {
        // Recorded before the total grows, since Cooldown() already subtracts it. With a cooldown
        // of 5 and two upgrades of 1, the entry stays 5 while Cooldown() gives 3.
        _originalValues.try_emplace("speed", Cooldown());
        _cooldownUpgrade += value;
    } else if (rest == "manacost") {
        _originalValues.try_emplace("manacost", ManaCost());
        _manacostUpgrade += value;
    }
}

const std::map<std::string, float>& VectorAttack::OriginalValues() const {
    _originalValues.try_emplace("speed", Cooldown());
    _originalValues.try_emplace("manacost", ManaCost());
    return _originalValues;
}

void VectorAttack::Reset() {
    _cooldownUpgrade = 0.0f;
    _manacostUpgrade = 0.0f;
}

void VectorAttack::OnDisable() {
    PlayerAction::OnDisable();
    Reset();
}

void VectorAttack::Reflect(platform::Reflection<VectorAttack>& r) { r.Base<PlayerAction>(); }

}  // namespace quillon
