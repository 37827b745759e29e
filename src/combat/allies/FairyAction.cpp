/*
 * Shows the companion's object on activation and forwards upgrades and resets to its missile
 * action, which holds the upgraded values.
 */
#include "combat/allies/FairyAction.h"

#include "combat/abilities/UpgradeConsts.h"
#include "combat/actions/ProjectileAttack.h"
#include "core/upgrades/UpgradeExt.h"
#include "platform/content/Reflection.h"
#include "platform/object/GameObject.h"

namespace quillon {

void FairyAction::Reflect(platform::Reflection<FairyAction>& r) {
    r.Base<Attack>()
        .Field("_fairyAction", &FairyAction::_fairyAction)
        .Field("_fairyMissile", &FairyAction::_fairyMissile)
        .Method("Activate", &FairyAction::Activate);
}

void FairyAction::Activate() { GetGameObject()->SetActive(true); }

void FairyAction::Upgrade(const std::string& upgrade, float value) {
    std::string clean;
    // Both references must be set before their names are read. A key that does not match
    // _fairyAction's name is ignored, since it is meant for another action.
    if (!_fairyAction || !_fairyMissile || !UpgradeExt::TryMatchUpgrade(upgrade, _fairyAction->Name(), clean)) return;
    // Other upgrade names stop here and do not reach the missile.
    if (clean != UpgradeConsts::LEVEL_UP && clean != UpgradeConsts::DAMAGE) return;
    _fairyMissile->Upgrade(_fairyMissile->Name() + clean, value);
}

void FairyAction::Reset() {
    if (_fairyMissile) _fairyMissile->Reset();
}

}  // namespace quillon
