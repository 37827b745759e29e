/*
 * Spawns troops from the model's first enemy template near the building and hands each one the
 * upgrades the barracks holds. Spawn picks a position, the overload with a position makes the
 * object, and ApplyUpgradesToSpawn rolls for elite, applies the upgrades and chooses the material.
 * The roll adds _eliteChanceUpgrade to the model's chance; RefreshUpgrades rebuilds that bonus
 * from UpgradeInstances, so a changed upgrade list reaches the roll only after a refresh.
 */
#include "base/buildings/BarracksOccupierInstance.h"

#include "base/buildings/MaterialUpgradeChange.h"
#include "base/buildings/SlotOccupierView.h"
#include "combat/enemies/Enemy.h"
#include "core/StringExt.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"

namespace quillon {

using platform::Vector3;

float BarracksOccupierInstance::EffectiveEliteChance() const {
    const BarracksOccupierModel* model = BarrackModel();
    return (model ? model->EliteChance : 0.0f) + _eliteChanceUpgrade;
}

platform::GameObject* BarracksOccupierInstance::Spawn() {
    Vector3 base{0.0f, 0.0f, 0.0f};
    if (SlotOccupierView* view = View()) {
        platform::Transform* point = view->BasePositioner ? view->BasePositioner.Get() : view->GetTransform();
        base = point->Position();
    }
    // Two separate samples, one for each axis, so the offsets are independent and a troop can
    // stand further out than the radius: with radius 12, offsets of 0.9 and 0.9 give 10.8 on both
    // axes, about 15.3 away.
    const platform::Vector2 c1 = platform::Random::InsideUnitCircle();
    const platform::Vector2 c2 = platform::Random::InsideUnitCircle();
    const float radius = BarrackModel() ? BarrackModel()->BarrackSpawnRadius : 12.0f;
    const Vector3 position = base + Vector3(1.0f, 0.0f, 0.0f) * (c1.x * radius) + Vector3(0.0f, 0.0f, 1.0f) * (c2.y * radius);
    return Spawn(position);
}

platform::GameObject* BarracksOccupierInstance::Spawn(const Vector3& position) {
    BarracksOccupierModel* model = BarrackModel();
    if (!model || model->Enemies.empty() || !model->Enemies.front()) {
        platform::Log::Error("Barracks '" + ObjectName() + "' has no enemy template to spawn; no troop is made. Give " +
                             (model ? model->ToString() : std::string("its definition")) + " an enemy first.");
        return nullptr;
    }
    platform::GameObject* enemy = platform::Instantiate(*model->Enemies.front(), position, platform::Quaternion(1, 0, 0, 0));
    if (enemy) ApplyUpgradesToSpawn(*enemy);
    return enemy;
}

int BarracksOccupierInstance::ApplyUpgradesToSpawn(platform::GameObject& enemy) {
    const auto upgradables = enemy.GetComponentsInChildren<IUpgradable_Old>(true);
    const BarracksOccupierModel* model = BarrackModel();
    float maximum = 1.0f;
    // Rolled once per troop, before any upgrade, so all its upgrades share the result. A model
    // chance of 0.25 with a bonus of 0.1 makes a roll of 0.3 elite.
    lastElite_ = platform::Random::Value() < EffectiveEliteChance();
    if (lastElite_) {
        maximum = 1.0f + (model ? model->EliteMaxValueChange : 0.5f);
        // The enemy's own elite rules (name, looks) grow on Enemy; here it is marked elite.
        if (auto* root = enemy.GetComponent<Enemy>()) root->_elite = true;
    }
    int applied = 0;
    for (const quillon::Upgrade* upgrade : UpgradeInstances) {
        for (IUpgradable_Old* target : upgradables) {
            if (upgrade->Amount() < 1) continue;
            for (int i = 0; i < upgrade->Amount(); ++i) {
                // Drawn anew for each application on each component. With Value 10, Amount 3 and a
                // maximum of 1.5, an elite component receives 30 to 45 in total, a normal one
                // exactly 30.
                const float factor = lastElite_ ? platform::Random::Range(1.0f, maximum) : 1.0f;
                target->Upgrade(upgrade->UpgradeKey(), upgrade->Value() * factor);
                // Counts applications, not upgrades: Amount 3 on two components adds 6, and with
                // UpgradeIntervals 3 that selects material entry 2.
                ++applied;
            }
        }
    }
    if (model) {
        if (auto material = model->GetCurrentVisuals(applied)) {
            if (auto* change = enemy.GetComponentInChildren<MaterialUpgradeChange>(true)) change->Change(material);
        }
    }
    return applied;
}

void BarracksOccupierInstance::RefreshUpgrades() {
    // Upgrade adds to the bonuses, so without this a second refresh would count each upgrade
    // twice.
    Reset();
    for (const quillon::Upgrade* upgrade : UpgradeInstances) Upgrade(upgrade->UpgradeKey(), upgrade->EffectiveValue());
}

void BarracksOccupierInstance::Upgrade(const std::string& upgrade, float value) {
    const std::string key = StringExt::ToInvariant(upgrade);
    if (key == SPAWN_TIME_UPGRADE) {
        _spawnTimeUpgrade += value;
    } else if (key == SPAWN_INTERVAL_UPGRADE) {
        _spawnIntervalUpgrade += value;
    } else if (key == Elite_UPGRADE) {
        _eliteChanceUpgrade += value;
    }
}

const std::map<std::string, float>& BarracksOccupierInstance::OriginalValues() const {
    const BarracksOccupierModel* model = BarrackModel();
    // Refilled on each call from the model alone, without bonuses; a reference kept from an
    // earlier call sees the new contents.
    originalValues_ = {{Elite_UPGRADE, model ? model->EliteChance : 0.0f}};
    return originalValues_;
}

void BarracksOccupierInstance::Reset() {
    _spawnTimeUpgrade = 0.0f;
    _spawnIntervalUpgrade = 0.0f;
    _eliteChanceUpgrade = 0.0f;
}

}  // namespace quillon
