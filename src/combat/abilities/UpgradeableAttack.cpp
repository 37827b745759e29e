/*
 * Sorts upgrade keys by the ability's action: keys that do not match are dropped, level and damage
 * upgrades end in AddDamage, and the rest go to the derived ability.
 */
#include "combat/abilities/UpgradeableAttack.h"

#include "combat/abilities/UpgradeConsts.h"
#include "combat/actions/PlayerAction.h"
#include "core/upgrades/UpgradeExt.h"
#include "platform/content/Reflection.h"

namespace quillon {

void UpgradeableAttack::Reflect(platform::Reflection<UpgradeableAttack>& r) {
    r.Base<Attack>().Field("_action", &UpgradeableAttack::_action);
}

float UpgradeableAttack::Cooldown() const { return _action ? _action->Cooldown() : 0.0f; }

void UpgradeableAttack::Upgrade(const std::string& upgrade, float value) {
    std::string clean;
    if (!_action || !UpgradeExt::TryMatchUpgrade(upgrade, _action->Name(), clean)) return;
    if (clean == UpgradeConsts::LEVEL_UP || clean == UpgradeConsts::DAMAGE) {
        HandleBuiltInUpgrades(clean, value);
        return;
    }
    CleanUpgrade(clean, value);
}

void UpgradeableAttack::HandleBuiltInUpgrades(const std::string& cleanUpgradeName, float value) {
    if (cleanUpgradeName == UpgradeConsts::LEVEL_UP) {
        // AddDamage takes an increase, so the factor is converted: at damage 20, a value of 1.5
        // adds 0.5 * 20 = 10, giving 30.
        AddDamage((value - 1.0f) * Damage());
    } else {
        AddDamage(value);
    }
}

}  // namespace quillon
