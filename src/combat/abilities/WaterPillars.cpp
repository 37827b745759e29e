/*
 * Plays a particle system and turns its collisions into short-lived pillars. Each collision
 * callback collects the hits, drops those on filtered layers and spawns the templates for the
 * rest. Amount and duration upgrades are written into the live particle system, while damage
 * upgrades wait in a sum that is added to each pillar as it spawns.
 */
#include "combat/abilities/WaterPillars.h"

#include "combat/abilities/UpgradeConsts.h"
#include "combat/damage/Damager.h"
#include "platform/content/Reflection.h"
#include "platform/math/QuaternionMath.h"
#include "platform/object/GameObject.h"

namespace quillon {

namespace {
using platform::QuaternionMath;
using platform::Vector3;
}  // namespace

void WaterPillars::Reflect(platform::Reflection<WaterPillars>& r) {
    r.Base<UpgradeableAttack>()
        .Field("EffectsOnCollision", &WaterPillars::EffectsOnCollision)
        .Field("DestroyTimeDelay", &WaterPillars::DestroyTimeDelay)
        .Field("UseWorldSpacePosition", &WaterPillars::UseWorldSpacePosition)
        .Field("Offset", &WaterPillars::Offset)
        .Field("rotationOffset", &WaterPillars::rotationOffset)
        .Field("useOnlyRotationOffset", &WaterPillars::useOnlyRotationOffset)
        .Field("UseFirePointRotation", &WaterPillars::UseFirePointRotation)
        .Field("DestoyMainEffect", &WaterPillars::DestoyMainEffect)
        .Field("_layerFilter", &WaterPillars::_layerFilter)
        .Field("ps", &WaterPillars::ps)
        .Method("Activate", &WaterPillars::Activate);
}

// Looks the component up again while the reference is empty, so an activation or upgrade that
// arrives before Start still finds it.
platform::ParticleSystem* WaterPillars::System() {
    if (!part) part = GetComponent<platform::ParticleSystem>();
    return part.Get();
}

void WaterPillars::Start() { part = GetComponent<platform::ParticleSystem>(); }

void WaterPillars::Activate() {
    if (platform::ParticleSystem* system = System()) system->Play();
}

void WaterPillars::OnParticleCollision(platform::GameObject& other) {
    // The buffer is a reused member; clearing it keeps hits of an earlier callback from being
    // raised again when there is no system to refill it.
    collisionEvents.clear();
    if (platform::ParticleSystem* system = System()) system->GetCollisionEvents(other, collisionEvents);
    for (const platform::ParticleCollisionEvent& hit : collisionEvents) {
        // The layer tested comes from the collider's own object first, then the event's object,
        // then the callback's argument.
        const platform::GameObject* hitObject = hit.ColliderComponent ? hit.ColliderComponent->GetGameObject() : hit.Other.Get();
        if (!hitObject) hitObject = &other;
        // With _layerFilter at 256, which is bit 8, a hit on layer 8 is skipped and one on layer 9
        // raises pillars.
        if (Filters(hitObject->Layer())) continue;
        RaisePillars(hit);
    }
    // Reached even when all hits were filtered out. The extra half second lets this callback's
    // pillars, which may be children of this object, live out their own delay: at 5 they go after
    // 5 seconds and this object after 5.5.
    if (DestoyMainEffect) platform::Destroy(GetGameObject(), DestroyTimeDelay + 0.5f);
}

void WaterPillars::RaisePillars(const platform::ParticleCollisionEvent& hit) {
    platform::Transform* own = GetTransform();
    for (const platform::Template* effect : EffectsOnCollision) {
        if (!effect) continue;
        platform::GameObject* pillar =
            platform::Instantiate(*effect, hit.Intersection + hit.Normal * Offset, QuaternionMath::IDENTITY);
        if (!pillar) continue;
        // Added to the copy's authored damage, so an upgrade reaches later pillars and leaves
        // standing ones as they are.
        if (auto* damager = pillar->GetComponentInChildren<Damager>(true)) damager->Damage += _damageUpgrade;
        platform::Transform* t = pillar->GetTransform();
        if (!UseWorldSpacePosition) t->SetParent(own, true);
        if (UseFirePointRotation) {
            t->LookAt(own->Position());
        } else if (useOnlyRotationOffset) {
            t->SetRotation(QuaternionMath::Euler(rotationOffset));
        } else {
            // The point looked at lies one normal away from the hit, so with an Offset below 1 the
            // pillar faces away from the surface before rotationOffset turns it.
            t->LookAt(hit.Intersection + hit.Normal);
            t->Rotate(rotationOffset);
        }
        platform::Destroy(pillar, DestroyTimeDelay);
    }
}

float WaterPillars::Damage() const {
    // Only the first template counts here, and this is the figure that a "levelup" upgrade scales.
    const platform::Template* first = EffectsOnCollision.empty() ? nullptr : EffectsOnCollision.front();
    const Damager* damager = first ? first->GetComponentInChildren<Damager>(true) : nullptr;
    return (damager ? damager->Damage : 0.0f) + _damageUpgrade;
}

void WaterPillars::CleanUpgrade(const std::string& cleanUpgradeName, float value) {
    platform::ParticleSystem* system = System();
    if (cleanUpgradeName == UpgradeConsts::AMOUNT) {
        _amountUpgrade += value;
        if (system) system->Emission().RateOverTime.Constant += value;
    } else if (cleanUpgradeName == UpgradeConsts::DURATION) {
        _durationUpgrade += value;
        if (system) system->Main().Duration += value;
    }
}

// Subtracts the summed upgrades instead of restoring a stored original: a rate of 10 raised by 2
// and 3 runs at 15 and drops by 5. Damage needs only its sum zeroed, since the templates were not
// changed.
void WaterPillars::Reset() {
    if (platform::ParticleSystem* system = System()) {
        system->Emission().RateOverTime.Constant -= _amountUpgrade;
        system->Main().Duration -= _durationUpgrade;
    }
    _damageUpgrade = 0.0f;
    _amountUpgrade = 0.0f;
    _durationUpgrade = 0.0f;
}

}  // namespace quillon
