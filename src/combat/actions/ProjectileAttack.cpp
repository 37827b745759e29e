/*
 * Turns a cast into spawned projectiles and keeps the upgrades of that skill. Upgrades add up in
 * three separate totals, and the getters combine them with the base values on every call, so Reset
 * can undo them by clearing the totals. The caster must set FirePoint before Start, which refuses
 * the cast without one.
 */
#include "combat/actions/ProjectileAttack.h"

#include <algorithm>

#include "combat/damage/Damager.h"
#include "core/upgrades/UpgradeExt.h"
#include "platform/content/Reflection.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"

namespace quillon {

// The reduction stops at zero: a cost of 10 with reductions of 12 gives 0, not -2.
float ProjectileAttack::ManaCost() const { return std::max(0.0f, _manaCost - _manaCostUpgradeValue); }

float ProjectileAttack::Cooldown() const { return std::max(0.0f, _cooldown - _cooldownUpgradeValue); }

quillon::Damager* ProjectileAttack::Damager() const {
    return _projectilePrefab ? _projectilePrefab->GetComponentInChildren<quillon::Damager>(true) : nullptr;
}

float ProjectileAttack::Damage() const {
    const quillon::Damager* damager = Damager();
    return (damager ? damager->Damage : 0.0f) + _damageUpgradeValue;
}

bool ProjectileAttack::Start() {
    platform::Transform* firePoint = FirePoint.Get();
    // This check comes before the base Start, so a cast without a fire point ends before the
    // action has started.
    if (!firePoint) {
        platform::Log::Info("Cannot instantiate projectile without a fire point. Make sure to set it via code.");
        return false;
    }
    if (!PlayerAction::Start()) return false;
    // Without a template the action still counts as started; there is just nothing to spawn.
    if (!_projectilePrefab) return true;
    for (int i = 0; i < CastCount; ++i) {
        platform::GameObject* shot =
            platform::Instantiate(*_projectilePrefab, firePoint->Position(), firePoint->Rotation());
        if (!shot) continue;
        // The bonus goes onto the spawned copy. Adding it to the shared template would make it
        // grow with every shot.
        if (auto* damager = shot->GetComponent<quillon::Damager>()) damager->Damage += _damageUpgradeValue;
        if (StickToFirepoint) shot->GetTransform()->SetParent(firePoint, true);
    }
    return true;
}

void ProjectileAttack::AddDamage(float damage) {
    // try_emplace keeps the first entry, so the value from before the first upgrade survives later
    // ones. It has to run before the total changes, because Damage() includes that total.
    _originalValues.try_emplace("damage", Damage());
    _damageUpgradeValue += damage;
}

void ProjectileAttack::ReduceCooldown(float value) {
    _originalValues.try_emplace("speed", _cooldown);
    _cooldownUpgradeValue += value;
}

void ProjectileAttack::ReduceManaCost(float value) {
    _originalValues.try_emplace("manacost", _manaCost);
    _manaCostUpgradeValue += value;
}

void ProjectileAttack::Upgrade(const std::string& upgrade, float value) {
    std::string rest;
    if (!UpgradeExt::TryMatchUpgrade(upgrade, Name(), rest)) return;
    if (rest == "levelup") {
        // The value is a factor on the current damage, earlier upgrades included. At 20 damage,
        // 1.5 adds 10 and gives 30; a second 1.5 adds 15 and gives 45.
        AddDamage((value - 1.0f) * Damage());
    } else if (rest == "damage") {
        AddDamage(value);
    } else if (rest == "speed") {
        ReduceCooldown(value);
    } else if (rest == "manacost") {
        ReduceManaCost(value);
    }
}

// Fills in the entries that no upgrade has recorded yet; existing ones stay. The map is mutable so
// that this can happen in a const method.
const std::map<std::string, float>& ProjectileAttack::OriginalValues() const {
    const quillon::Damager* template_damager =
        _projectilePrefab ? _projectilePrefab->GetComponent<quillon::Damager>() : nullptr;
    _originalValues.try_emplace("damage", template_damager ? template_damager->Damage : 0.0f);
    _originalValues.try_emplace("speed", _cooldown);
    _originalValues.try_emplace("manacost", _manaCost);
    return _originalValues;
}

void ProjectileAttack::Reset() {
    _damageUpgradeValue = 0.0f;
    _cooldownUpgradeValue = 0.0f;
    _manaCostUpgradeValue = 0.0f;
}

// The upgrade totals live in the shared asset, so they are cleared here to keep them from carrying
// over to its next use.
void ProjectileAttack::OnDisable() {
    PlayerAction::OnDisable();
    Reset();
}

// The fire point and the upgrade totals are left out because they are set while the game runs.
void ProjectileAttack::Reflect(platform::Reflection<ProjectileAttack>& r) {
    r.Base<PlayerAction>()
        .Field("_projectilePrefab", &ProjectileAttack::_projectilePrefab)
        .Field("StickToFirepoint", &ProjectileAttack::StickToFirepoint)
        .Field("CastCount", &ProjectileAttack::CastCount);
}

}  // namespace quillon
