#pragma once

#include "combat/projectiles/Projectile.h"
#include "platform/reactive/AuthoredEvent.h"
#include "platform/content/ReflectionFwd.h"

namespace quillon {

// A straight shot at a slightly varied speed toward its target point. A shot that gets no usable
// point (none at all, or one that is not finite) flies straight ahead FORWARD_RANGE units.
class SimpleProjectile : public Projectile {
    QUILLON_COMPONENT(SimpleProjectile)

public:
    static constexpr float FORWARD_RANGE = 60.0f;
    static void Reflect(platform::Reflection<SimpleProjectile>& r);

    void Awake() override;
    void Update() override;
    void UpdateTarget(platform::Vector3 point, bool useTransform) override;
    void WaitAndDestroy();
    void DestroyNow();

    float Speed = 15.0f;
    float SpeedVariation = 0.1f;
    float WaitBeforeDestory = 0.0f;
    platform::AuthoredEvent<> OnReachedTarget;
    platform::AuthoredEvent<> OnAboutToBeDestroyed;
    platform::Vector3 _target{0.0f};
    bool _alive = true;

private:
    void AimForward();
    bool aimed_ = false;
};

}  // namespace quillon
