#pragma once

#include "combat/projectiles/Projectile.h"
#include "platform/object/Ref.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/content/ReflectionFwd.h"

namespace quillon {

class Damager;

// An area strike placed at the target point: its spawn effect, after Delay its attack, after
// DamageTime its damager goes off, and after another DamageTime it is removed.
class PointTargetProjectile : public Projectile {
    QUILLON_COMPONENT(PointTargetProjectile)

public:
    static void Reflect(platform::Reflection<PointTargetProjectile>& r);

    void Start() override;
    void UpdateTarget(platform::Vector3 point, bool useTransform) override {
        (void)point;
        (void)useTransform;
    }
    void Switch();
    void TurnOff();

    platform::Ref<platform::ParticleSystem> SpawnSystem;
    platform::Ref<platform::ParticleSystem> AttackSystem;
    float Delay = 0.0f;
    platform::Vector3 Offset{0.0f};
    float DamageTime = 3.0f;
    platform::Ref<quillon::Damager> Damage;
    bool flatY = false;

private:
    platform::Routine Sequence();
};

}  // namespace quillon
