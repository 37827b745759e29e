#pragma once

#include <string>

#include "combat/ai/BaseAttackAI.h"
#include "combat/targeting/Targeter.h"
#include "platform/animation/Animator.h"
#include "platform/content/ReflectionFwd.h"
#include "platform/content/Template.h"
#include "platform/object/Ref.h"

namespace quillon {

// A standing shooter: faces its target every frame and fires a missile every FireRate seconds
// while the target is within DistanceToShoot. While the targeter has no target it keeps its
// facing and does not fire.
class TurretAI : public BaseAttackAI {
    QUILLON_COMPONENT(TurretAI)

public:
    static constexpr float AIM_HEIGHT = 1.2f;

    static void Reflect(platform::Reflection<TurretAI>& r);

    void Update() override;
    void Attack() override { InstantiateProjectile(); }
    void Peek() { InstantiateProjectile(); }
    void Shoot();
    platform::GameObject* InstantiateProjectile();
    platform::Vector3 TargetVector();

    platform::Ref<quillon::Targeter> Target;
    platform::Ref<platform::Animator> Animator;
    float DistanceToShoot = 10.0f;
    std::string AnimationTrigger;
    const platform::Template* ProjectilePrefab = nullptr;
    platform::Ref<platform::Transform> FirePoint;
    float FireRate = 1.0f;
    float AddDistance = 0.0f;
    bool WaitForAnimation = true;
    float _count = 1.0f;
};

}  // namespace quillon
