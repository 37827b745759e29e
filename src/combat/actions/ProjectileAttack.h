#pragma once

#include <map>
#include <string>

#include "combat/actions/PlayerAction.h"
#include "core/upgrades/IUpgrade.h"
#include "platform/content/Template.h"
#include "platform/object/Ref.h"
#include "platform/object/Transform.h"

namespace quillon {

class Damager;

// Spawns CastCount projectiles from its template at the fire point that the caster hands it.
// The fire point is a weak reference: once the hero view is gone a cast finds none and logs.
class ProjectileAttack : public PlayerAction, public IUpgradable_Old {
    QUILLON_ASSET(ProjectileAttack)

public:
    static void Reflect(platform::Reflection<ProjectileAttack>& r);

    float ManaCost() const override;
    float Cooldown() const override;
    bool Start() override;

    // The first Damager in the template's hierarchy; null without one.
    quillon::Damager* Damager() const;
    float Damage() const;
    void AddDamage(float damage);
    void ReduceCooldown(float value);
    void ReduceManaCost(float value);

    void Upgrade(const std::string& upgrade, float value) override;
    const std::map<std::string, float>& OriginalValues() const override;
    void Reset() override;
    void OnDisable() override;

    const platform::Template* _projectilePrefab = nullptr;
    platform::Ref<platform::Transform> FirePoint;
    bool StickToFirepoint = false;
    int CastCount = 1;
    mutable std::map<std::string, float> _originalValues;
    float _damageUpgradeValue = 0.0f;
    float _cooldownUpgradeValue = 0.0f;
    float _manaCostUpgradeValue = 0.0f;
};

}  // namespace quillon
