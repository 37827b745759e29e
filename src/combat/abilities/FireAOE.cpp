/*
 * Runs a timed burn as two routines started together by Activate: one switches the damager's
 * object off at the end, the other replays the extra flames and stops them a little earlier.
 * Upgrades change the live values directly, and their sums are kept beside them so that Reset can
 * subtract them again. The value from before the first upgrade is stored once per upgrade name for
 * OriginalValues.
 */
#include "combat/abilities/FireAOE.h"

#include "combat/abilities/UpgradeConsts.h"
#include "combat/damage/Damager.h"
#include "platform/content/Reflection.h"
#include "platform/loop/Time.h"
#include "platform/math/VectorMath.h"
#include "platform/object/GameObject.h"

namespace quillon {

void FireAOE::Reflect(platform::Reflection<FireAOE>& r) {
    r.Base<UpgradeableAttack>()
        .Field("DamagerComponent", &FireAOE::DamagerComponent)
        .Field("Duration", &FireAOE::Duration)
        .Field("_morePS", &FireAOE::_morePS)
        .Method("Activate", &FireAOE::Activate);
}

// _ps is looked up on this object because Reflect does not publish it; _morePS is set in content.
void FireAOE::Awake() { _ps = GetComponent<platform::ParticleSystem>(); }

void FireAOE::SetDamagerActive(bool active) {
    if (DamagerComponent) DamagerComponent->GetGameObject()->SetActive(active);
}

void FireAOE::Activate() {
    // A new cast starts the burn over instead of running a second timer beside the first.
    StopRoutine(burn_);
    // Both routines must stop before new ones start. With Duration 4 and casts at 0 and 3 seconds,
    // the old timer would switch the damager off at 4 instead of 7.
    StopRoutine(flames_);
    if (_ps) _ps->Play();
    SetDamagerActive(true);
    // Both routines take Duration by value, so an upgrade during a burn leaves the two timers in
    // step.
    burn_ = StartRoutine(Deactivate(Duration));
    flames_ = StartRoutine(SetPSDuration(Duration));
}

platform::Routine FireAOE::Deactivate(float duration) {
    co_await platform::WaitForSeconds(duration);
    SetDamagerActive(false);
}

platform::Routine FireAOE::SetPSDuration(float duration) {
    co_await platform::WaitForNextFrame{};
    float timer = 0.0f;
    // k numbers the next replay, so each multiple of the interval triggers once. With a _ps
    // duration of 3 the interval is 1.5: a burn of 4 seconds replays just after 1.5 and 3.0, then
    // stops emitting after 3.5.
    int k = 1;
    // A system shorter than the replay margin would be replayed every frame: then it plays once.
    const float replayEvery = _ps ? _ps->Main().Duration - FLAMES_REPLAY_SHORTER : 0.0f;
    while (true) {
        timer += platform::Time::DeltaTime();
        // Tested before the replay, so no new flames start in the closing half second.
        if (timer > duration - FLAMES_END_BEFORE) {
            if (_morePS) _morePS->Stop(true, platform::ParticleSystemStopBehavior::StopEmitting);
            co_return;
        }
        if (replayEvery > 0.0f && timer > replayEvery * static_cast<float>(k)) {
            ++k;
            if (_morePS) _morePS->Play();
        }
        co_await platform::WaitForNextFrame{};
    }
}

float FireAOE::Damage() const { return DamagerComponent ? DamagerComponent->Damage : 0.0f; }

void FireAOE::AddDamage(float damage) {
    if (!DamagerComponent) return;
    // try_emplace keeps the first value. Damage 10 raised twice by 5 gives 20, with 10 still
    // stored as the original and 10 as the upgrade sum.
    _originalValues.try_emplace(UpgradeConsts::DAMAGE, DamagerComponent->Damage);
    _damageUpgrade += damage;
    DamagerComponent->Damage += damage;
}

void FireAOE::GrowScale(float value) {
    platform::Transform* t = GetTransform();
    t->SetLocalScale(t->LocalScale() + platform::Vector3(value));
}

void FireAOE::CleanUpgrade(const std::string& cleanUpgradeName, float value) {
    if (cleanUpgradeName == UpgradeConsts::AOE) {
        // Stores the length of the scale vector, not one axis: a scale of (1, 1, 1) is kept as
        // about 1.73.
        _originalValues.try_emplace(UpgradeConsts::AOE, platform::VectorMath::Magnitude(GetTransform()->LocalScale()));
        _aoeUpgrade += value;
        GrowScale(value);
    } else if (cleanUpgradeName == UpgradeConsts::DURATION) {
        _originalValues.try_emplace(UpgradeConsts::DURATION, Duration);
        _durationUpgrade += value;
        Duration += value;
    }
}

// Fills in the current value for names that have not been upgraded yet; entries already stored
// stay as they are. The map is mutable because this happens in a const method.
const std::map<std::string, float>& FireAOE::OriginalValues() const {
    _originalValues.try_emplace(UpgradeConsts::DAMAGE, Damage());
    _originalValues.try_emplace(UpgradeConsts::AOE,
                                platform::VectorMath::Magnitude(GetTransform()->LocalScale()));
    _originalValues.try_emplace(UpgradeConsts::DURATION, Duration);
    return _originalValues;
}

// Subtracts the sums instead of writing back stored originals, so changes made by other code
// survive. Zeroing the sums makes a second Reset harmless.
void FireAOE::Reset() {
    if (DamagerComponent) DamagerComponent->Damage -= _damageUpgrade;
    Duration -= _durationUpgrade;
    GrowScale(-_aoeUpgrade);
    _damageUpgrade = 0.0f;
    _aoeUpgrade = 0.0f;
    _durationUpgrade = 0.0f;
}

}  // namespace quillon
