/*
 * Turns trigger contacts into hits on Damagables. OnTriggerEnter serves single hits and
 * OnTriggerStay serves DOT, and the DOT flag makes sure only one of them acts. Both tell the
 * missile on the same object where it struck, and both stop once RemoveSelf has set removing_.
 * Upgrades are added straight into Damage, while _damageUpgrade remembers their sum so that Reset
 * can take them out again.
 */
#include "combat/damage/Damager.h"

#include "combat/damage/Damagable.h"
#include "combat/projectiles/MagicMissle.h"
#include "core/StringExt.h"
#include "platform/content/Reflection.h"
#include "platform/loop/Time.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"

namespace quillon {

void Damager::Awake() { _missle = GetGameObject()->GetComponent<MagicMissle>(); }

void Damager::FixedUpdate() {
    if (!LiveForOneFrame) return;
    // The first fixed step only sets _destroy and the second removes the component, which leaves
    // one full step for contacts.
    if (_destroy) RemoveSelf();
    _destroy = true;
}

void Damager::RemoveSelf() {
    // Several paths can ask for removal; the flag lets only the first through and makes later
    // contacts do nothing. Only this component is destroyed, not its object.
    if (removing_) return;
    removing_ = true;
    platform::Destroy(this);
}

void Damager::MissileHit(const platform::GameObject& other) {
    if (_missle) _missle->HitTarget(other.GetTransform()->Position());
}

void Damager::OnTriggerEnter(platform::Collider& other) {
    // Tags[0] is read below, so an empty list has to leave here.
    if (DOT || removing_ || Tags.empty()) return;
    platform::GameObject& go = *other.GetGameObject();
    Damagable* damagable = go.GetComponent<Damagable>();
    if (damagable && damagable->CompareTag(Tags[0])) {
        MissileHit(go);
        if (damageDelay > 0.0f) {
            // The component is not removed on this path; the routine deals the damage and does the
            // clean-up after the wait.
            StartRoutine(DamageAfterDelay(damageDelay, damagable));
            return;
        }
        damagable->Hit(Damage);
        OnHit.Invoke();
        if (RemoveDamageComponentAfterCollision) RemoveSelf();
        return;
    }
    // An object that carries the tag but has no Damagable still stops the missile and uses up the
    // damager, without raising OnHit. A Damagable with another tag is passed over.
    if (!damagable && go.CompareTag(Tags[0])) {
        MissileHit(go);
        if (RemoveDamageComponentAfterCollision) RemoveSelf();
    }
}

platform::Routine Damager::DamageAfterDelay(float delay, platform::Ref<Damagable> target) {
    co_await platform::WaitForSecondsRealtime(delay);
    // The target may be gone after the wait, so the reference is resolved again. Damage is also
    // read only now, which lets an upgrade made during the delay count.
    Damagable* damagable = target.Get();
    if (!damagable) co_return;
    damagable->Hit(Damage);
    OnHit.Invoke();
    if (RemoveDamageComponentAfterCollision) Damage = 0.0f;
}

void Damager::OnTriggerStay(platform::Collider& other) {
    if (!DOT || removing_) return;
    platform::GameObject& go = *other.GetGameObject();
    Damagable* damagable = go.GetComponent<Damagable>();
    if (!damagable) return;
    for (const std::string& tag : Tags) {
        if (!damagable->CompareTag(tag)) continue;
        MissileHit(go);
        // Scales Damage to one physics step: 10 per second with a step of 0.02 s takes 0.2 points.
        damagable->Hit(Damage * platform::Time::FixedDeltaTime());
        OnHit.Invoke();
        if (RemoveDamageComponentAfterCollision) RemoveSelf();
    }
}

void Damager::Upgrade(const std::string& upgrade, float value) {
    if (StringExt::LowerWithoutBlanks(upgrade) != DAMAGE_UPGRADE) return;
    _damageUpgrade += value;
    Damage += value;
}

const std::map<std::string, float>& Damager::OriginalValues() const {
    // Rebuilt on each call from the current values: a Damage of 5 upgraded by 2 is 7, and the
    // entry still reads 5.
    originalValues_ = {{DAMAGE_UPGRADE, Damage - _damageUpgrade}};
    return originalValues_;
}

void Damager::Reset() {
    Damage -= _damageUpgrade;
    // Clearing the sum makes a second Reset harmless, such as the one on quitting.
    _damageUpgrade = 0.0f;
}

void Damager::Reflect(platform::Reflection<Damager>& r) {
    r.Field("Damage", &Damager::Damage)
        .Field("RemoveDamageComponentAfterCollision", &Damager::RemoveDamageComponentAfterCollision)
        .Field("LiveForOneFrame", &Damager::LiveForOneFrame)
        .Field("damageDelay", &Damager::damageDelay)
        .Field("DOT", &Damager::DOT)
        .Field("Tags", &Damager::Tags)
        .Field("OnHit", &Damager::OnHit);
}

}  // namespace quillon
