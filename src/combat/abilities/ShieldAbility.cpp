/*
 * Drives the shield's look and its explosion from one shared invulnerability lock. A cast only
 * takes a handle on the lock, waits and lets go; the subscriptions made in Awake react to the
 * lock's state, so other holders drive them too. With overlapping casts the lock stays held until
 * the last handle goes, and only then does the blast spawn.
 */
#include "combat/abilities/ShieldAbility.h"

#include "combat/damage/Damagable.h"
#include "combat/damage/Damager.h"
#include "platform/content/Reflection.h"
#include "platform/math/QuaternionMath.h"
#include "platform/object/GameObject.h"

namespace quillon {

void ShieldAbility::Reflect(platform::Reflection<ShieldAbility>& r) {
    r.Base<UpgradeableAttack>()
        .Field("invulnerabilityDuration", &ShieldAbility::invulnerabilityDuration)
        .Field("_explosion", &ShieldAbility::_explosion)
        .Field("Damagable", &ShieldAbility::Damagable)
        .Field("_shieldObject", &ShieldAbility::_shieldObject)
        .Method("Activate", &ShieldAbility::Activate)
        .Method("Explode", &ShieldAbility::Explode);
}

void ShieldAbility::Awake() {
    const Damager* damager = _explosion ? _explosion->GetComponentInChildren<Damager>(true) : nullptr;
    _initialDamage = damager ? damager->Damage : 0.0f;
    if (!Damagable) return;
    const auto& locked = Damagable->IsInvulnerable.Locked();
    Disposables().Add(locked.Subscribe([this](bool held) {
        if (_shieldObject) _shieldObject->SetActive(held);
    }));
    // The first value delivered does not reach Explode: were it the lock's free starting state, a
    // blast would go off with no shield before it.
    Disposables().Add(locked.AsObservable().Skip(1).Subscribe([this](bool held) {
        if (!held) Explode();
    }));
}

void ShieldAbility::Activate() { StartRoutine(ActivateRoutine()); }

platform::Routine ShieldAbility::ActivateRoutine() {
    if (!Damagable) co_return;
    // The handle is released when the wait ends or when the routine is abandoned.
    Lock hold = Damagable->IsInvulnerable.Take();
    co_await platform::WaitForSeconds(invulnerabilityDuration);
    hold.Dispose();
}

void ShieldAbility::Explode() {
    // Not while the owner is being hidden or taken down (the end of a raid, shutdown).
    if (!_explosion || !IsActiveAndEnabled() || GetGameObject()->IsDestroyRequested()) return;
    platform::GameObject* blast =
        platform::Instantiate(*_explosion, GetTransform()->Position(), platform::QuaternionMath::IDENTITY);
    if (!blast) return;
    // Written to the spawned copy as a total, not added: base 10 with upgrades of 5 gives 15, and
    // the template keeps its 10.
    if (auto* damager = blast->GetComponentInChildren<Damager>(true)) damager->Damage = Damage();
}

}  // namespace quillon
