#pragma once

#include "combat/projectiles/Projectile.h"
#include "platform/object/Ref.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reactive/AuthoredEvent.h"
#include "platform/content/ReflectionFwd.h"

namespace quillon {

// A lobbed physics bomb: thrown toward its target point, it turns red over its fuse and then
// explodes. It is thrown once and its fuse burns once: later UpdateTarget calls only move the
// stored point. A bomb that nobody aims still explodes when its fuse, lit at its start, ends.
class BombProjectile : public Projectile {
    QUILLON_COMPONENT(BombProjectile)

public:
    static constexpr float THROW_DIVISOR = 3.7f;
    static void Reflect(platform::Reflection<BombProjectile>& r);

    void Awake() override;
    void Start() override;
    void UpdateTarget(platform::Vector3 point, bool useTransform) override;
    bool FuseLit() const { return fuseLit_; }

    platform::Vector3 _target{0.0f};
    platform::Ref<platform::Rigidbody> _rb;
    float timeUntilExplosion = 2.5f;
    platform::Ref<platform::GameObject> Bomb;
    platform::Ref<platform::GameObject> Explosion;
    float delayBeforeDestroy = 0.8f;
    bool poisonBombTransform = false;
    float hight = 50.0f;
    float Force = 1.0f;
    platform::AuthoredEvent<> OnExplosion;

private:
    void Explsoion();
    platform::Routine Fuse();
    bool thrown_ = false;
    bool fuseLit_ = false;
};

}  // namespace quillon
