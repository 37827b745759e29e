/*
 * Keeps a ring of damaging blades under the container in line with the current amount, damage and
 * range. An upgrade changes a stored sum and then calls the matching Update method, which applies
 * it to the live blades. UpdateDamage and UpdateRange first go through UpdateAmount, so lost
 * blades are replaced before values are handed out. Blades are created in Awake where the template
 * and container are set; Activate just shows the container.
 */
#include "combat/abilities/SawAbility.h"

#include <algorithm>
#include <cmath>

#include "combat/abilities/UpgradeConsts.h"
#include "combat/damage/Damager.h"
#include "platform/content/Reflection.h"
#include "platform/math/QuaternionMath.h"
#include "platform/math/VectorMath.h"
#include "platform/object/GameObject.h"

namespace quillon {

void SawAbility::Reflect(platform::Reflection<SawAbility>& r) {
    r.Base<UpgradeableAttack>()
        .Field("_sawsDistance", &SawAbility::_sawsDistance)
        .Field("_sawContainer", &SawAbility::_sawContainer)
        .Field("_sawPrefab", &SawAbility::_sawPrefab)
        .Field("_initialDamage", &SawAbility::_initialDamage)
        .Field("_initialAmount", &SawAbility::_initialAmount)
        .Method("Activate", &SawAbility::Activate);
}

void SawAbility::Awake() {
    _runtimeSaws.reserve(5);
    // UpdateAmount returns early when the count already fits, so damage and range are applied by
    // their own calls.
    UpdateAmount();
    UpdateDamage();
    UpdateRange();
}

void SawAbility::Activate() {
    if (_sawContainer) _sawContainer->SetActive(true);
}

void SawAbility::PruneDestroyed() {
    // A blade whose destruction has been requested may still be reachable, but no longer counts,
    // so its replacement can be made at once.
    std::erase_if(_runtimeSaws, [](const platform::Ref<Damager>& saw) { return !saw || saw->GetGameObject()->IsDestroyRequested(); });
}

void SawAbility::UpdateAmount() {
    // UpdateAmount and UpdateRange call each other. When blades cannot be created the count stays
    // short, and without this lock the two would recurse endlessly.
    if (_updatingAmount) return;
    PruneDestroyed();
    // Clamped before the cast, since a negative amount would become a huge unsigned count.
    const auto target = static_cast<std::size_t>(std::max(0, CurrentAmount()));
    if (_runtimeSaws.size() == target) return;
    const Lock updating = _updatingAmount.Take();
    while (_runtimeSaws.size() > target) {
        // The newest blades go first. Dereferencing is valid because PruneDestroyed has just
        // dropped the empty references.
        platform::Destroy(_runtimeSaws.back()->GetGameObject());
        _runtimeSaws.pop_back();
    }
    while (_runtimeSaws.size() < target && _sawPrefab && _sawContainer) {
        platform::GameObject* blade = platform::Instantiate(*_sawPrefab, _sawContainer->GetTransform());
        Damager* damager = blade ? blade->GetComponent<Damager>() : nullptr;
        // A template without a Damager ends the loop: the count would not grow, and the loop would
        // go on creating objects.
        if (!damager) {
            if (blade) platform::Destroy(blade);
            break;
        }
        // New blades get their damage here because UpdateAmount does not call UpdateDamage.
        damager->Damage = Damage();
        _runtimeSaws.emplace_back(damager);
    }
    // Runs with the lock still held, so the nested UpdateAmount returns at once and the new set of
    // blades is spaced out.
    UpdateRange();
}

void SawAbility::UpdateDamage() {
    UpdateAmount();
    for (const auto& saw : _runtimeSaws) {
        if (saw) saw->Damage = Damage();
    }
}

void SawAbility::UpdateRange() {
    UpdateAmount();
    const int n = CurrentAmount();
    // Also guards the division below against zero.
    if (n <= 0 || !_sawContainer) return;
    // Whole degrees, rounded toward zero.
    const auto step = static_cast<float>(360 / n);
    // Seven blades give 360 / 7 = 51 degrees, so six gaps are 51 and the last one is 54.
    const platform::Quaternion turn = platform::QuaternionMath::AngleAxis(step, platform::Vector3Const::UP);
    platform::Vector3 position = _sawContainer->GetTransform()->Forward() * CurrentRange();
    for (const auto& saw : _runtimeSaws) {
        if (saw) saw->GetTransform()->SetLocalPosition(position);
        // Turned even past an empty reference, so the remaining blades keep their places in the
        // ring.
        position = turn * position;
    }
}

void SawAbility::AddDamage(float damage) {
    damageUpgrade += damage;
    UpdateDamage();
}

void SawAbility::CleanUpgrade(const std::string& cleanUpgradeName, float value) {
    if (cleanUpgradeName == UpgradeConsts::AMOUNT) {
        // Rounded down on each call: 1.9 adds one blade, two upgrades of 0.5 add none, and -0.5
        // removes one.
        amountUpgrade += static_cast<int>(std::floor(value));
        UpdateAmount();
    } else if (cleanUpgradeName == UpgradeConsts::AREA || cleanUpgradeName == UpgradeConsts::AOE ||
               cleanUpgradeName == UpgradeConsts::RANGE) {
        // Three upgrade names share this one sum; other names are ignored.
        rangeUpgrade += value;
        UpdateRange();
    }
}

// The sums are cleared before the updates, which read the current values. UpdateDamage also
// corrects the count through UpdateAmount, and UpdateRange is still needed when the count did not
// change.
void SawAbility::Reset() {
    damageUpgrade = 0.0f;
    amountUpgrade = 0;
    rangeUpgrade = 0.0f;
    UpdateDamage();
    UpdateRange();
}

}  // namespace quillon
