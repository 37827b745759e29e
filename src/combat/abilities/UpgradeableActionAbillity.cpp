/*
 * Writes damage upgrades straight into the linked damager and remembers their sum, so that Reset
 * can subtract what was added.
 */
#include "combat/abilities/UpgradeableActionAbillity.h"

#include "combat/damage/Damager.h"
#include "platform/content/Reflection.h"

namespace quillon {

void UpgradeableActionAbillity::Reflect(platform::Reflection<UpgradeableActionAbillity>& r) {
    r.Base<UpgradeableAttack>()
        .Field("damager", &UpgradeableActionAbillity::damager)
        .Field("action", &UpgradeableActionAbillity::action);
}

float UpgradeableActionAbillity::Damage() const { return damager ? damager->Damage : 0.0f; }

void UpgradeableActionAbillity::AddDamage(float damage) {
    if (!damager) return;
    _damageUpgrade += damage;
    damager->Damage += damage;
}

void UpgradeableActionAbillity::Reset() {
    // With 10 authored and upgrades of 5 and 3, the damager goes from 18 back to 10.
    if (damager) damager->Damage -= _damageUpgrade;
    _damageUpgrade = 0.0f;
}

}  // namespace quillon
