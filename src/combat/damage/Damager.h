#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/upgrades/IUpgrade.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/reactive/AuthoredEvent.h"
#include "platform/content/ReflectionFwd.h"

namespace quillon {

class Damagable;
class MagicMissle;

// A trigger volume that hurts Damagables by tag: once on contact (the first tag only, optionally
// after a delay in real seconds) or, with DOT, Damage per second while they stay inside (every
// tag). Damage upgrades last until Reset or quit; hiding the damager keeps them.
class Damager : public platform::Behaviour, public IUpgradable_Old {
    QUILLON_COMPONENT(Damager)

public:
    static constexpr const char* DAMAGE_UPGRADE = "damage";
    static void Reflect(platform::Reflection<Damager>& r);

    void Awake() override;
    void FixedUpdate() override;
    void OnApplicationQuit() override { Reset(); }
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;

    float OriginalDamage() const { return Damage - _damageUpgrade; }

    void Upgrade(const std::string& upgrade, float value) override;
    const std::map<std::string, float>& OriginalValues() const override;
    void Reset() override;

    float Damage = 0.0f;
    bool RemoveDamageComponentAfterCollision = true;
    bool LiveForOneFrame = false;
    float damageDelay = 0.0f;
    bool DOT = false;
    std::vector<std::string> Tags;
    platform::AuthoredEvent<> OnHit;
    platform::Ref<MagicMissle> _missle;
    bool _destroy = false;
    float _counter = 0.0f;
    float _damageUpgrade = 0.0f;

private:
    platform::Routine DamageAfterDelay(float delay, platform::Ref<Damagable> target);
    void MissileHit(const platform::GameObject& other);
    void RemoveSelf();

    mutable std::map<std::string, float> originalValues_;
    bool removing_ = false;
};

}  // namespace quillon
