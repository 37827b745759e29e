#pragma once

#include <map>
#include <optional>
#include <string>

#include "combat/ai/BaseAttackAI.h"
#include "combat/targeting/Targeter.h"
#include "core/upgrades/IUpgrade.h"
#include "platform/animation/Animator.h"
#include "platform/content/ReflectionFwd.h"
#include "platform/content/Template.h"
#include "platform/object/Ref.h"
#include "platform/reactive/AuthoredEvent.h"

namespace quillon {

// An attack that fires a projectile (or, as a spawner, spawns another enemy). With
// WaitForAnimation the shot leaves on the attack animation's event (Peek). A shot is aimed 25
// units ahead of the shooter at height 1.2 (it already faces its target); while the targeter has
// no target nothing is fired.
class ProjectileAttackAI : public BaseAttackAI, public IUpgradable_Old {
    QUILLON_COMPONENT(ProjectileAttackAI)

public:
    static constexpr const char* DAMAGE_UPGRADE = "damage";
    static constexpr float AIM_AHEAD = 25.0f;
    static constexpr float AIM_HEIGHT = 1.2f;
    static constexpr float SPAWN_RADIUS = 6.0f;

    static void Reflect(platform::Reflection<ProjectileAttackAI>& r);

    void Attack() override;
    void Peek();
    void Shoot();
    platform::GameObject* SpawnEnemy(const platform::Template& prefab);
    platform::GameObject* InstantiateProjectile();
    platform::Vector3 TargetVector();

    void Upgrade(const std::string& upgrade, float value) override;
    const std::map<std::string, float>& OriginalValues() const override;
    void Reset() override { _damageUpgrade = 0.0f; }

    std::string AnimationState = "Attack";
    platform::Ref<platform::Animator> Animator;
    platform::Ref<Targeter> Target;
    const platform::Template* ProjectilePrefab = nullptr;
    const platform::Template* enemyPrefab = nullptr;
    platform::Ref<platform::Transform> FirePoint;
    bool WaitForAnimation = true;
    bool spawner = false;
    bool spawnAtBase = false;
    platform::Vector3 ScaleProjectile{0.0f};
    // Raised for elites (+3); the shot itself does not read it.
    float DistanceToShoot = 10.0f;
    platform::AuthoredEvent<> OnAttack;
    std::string OverrideProjectileDamager;
    float _damageUpgrade = 0.0f;

private:
    mutable std::optional<std::map<std::string, float>> _originalValues;
};

}  // namespace quillon
