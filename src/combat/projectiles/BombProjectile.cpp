/*
 * Throws a bomb with a single push, burns a fuse and then swaps the bomb for its explosion. Awake
 * throws at once if the targeter has a finite point; otherwise Start only lights the fuse, and a
 * later UpdateTarget can still throw. Two flags keep the throw and the fuse from happening twice,
 * whichever call comes first.
 */
#include "combat/projectiles/BombProjectile.h"

#include "platform/content/Reflection.h"
#include "platform/math/QuaternionMath.h"
#include "platform/object/GameObject.h"
#include "platform/rendering/Renderer.h"
#include "platform/tween/RenderingTweens.h"

namespace quillon {

using platform::Vector3;

void BombProjectile::Awake() {
    Targeter* targeter = TargetingMechanism.Get();
    if (!targeter) return;
    const Vector3 position = targeter->Position();
    if (Targeter::IsFinitePoint(position)) UpdateTarget(position, false);
}

void BombProjectile::Start() { Explsoion(); }

void BombProjectile::UpdateTarget(Vector3 point, bool useTransform) {
    (void)useTransform;
    // Rejected before thrown_ is set, so a later finite point can still throw the bomb.
    if (!Targeter::IsFinitePoint(point)) return;
    _target = point;
    if (thrown_) return;
    thrown_ = true;
    _rb = GetGameObject()->GetComponent<platform::Rigidbody>();
    // For a point 7.4 units away at the same height, the defaults give 7.4 / 3.7 = 2 sideways and
    // 50 / 3.7, about 13.5, upward. VelocityChange applies this regardless of mass.
    const Vector3 change = ((point - GetTransform()->Position()) * Force + platform::Vector3Const::UP * hight) / THROW_DIVISOR;
    if (_rb) _rb->AddForce(change, platform::ForceMode::VelocityChange);
    Explsoion();
}

void BombProjectile::Explsoion() {
    if (fuseLit_) return;
    fuseLit_ = true;
    if (Bomb) {
        if (auto* renderer = Bomb->GetComponent<platform::Renderer>()) {
            // The tween lasts as long as the fuse. InQuint holds the colour back: at half time
            // only about 3% of the change is done.
            platform::DOColor(renderer->GetMaterial(), platform::Color(1, 0, 0, 1), timeUntilExplosion)
                .SetEase(platform::Ease::InQuint);
        }
    }
    StartRoutine(Fuse());
}

platform::Routine BombProjectile::Fuse() {
    co_await platform::WaitForSeconds(timeUntilExplosion);
    OnExplosion.Invoke();
    if (Bomb) Bomb->SetActive(false);
    if (poisonBombTransform) GetTransform()->SetRotation(platform::QuaternionMath::Euler(-45.0f, 0.0f, 0.0f));
    if (Explosion) Explosion->SetActive(true);
    // The delay leaves the explosion time to be seen; by default the object goes 0.8 seconds after
    // it.
    platform::Destroy(GetGameObject(), delayBeforeDestroy);
}

void BombProjectile::Reflect(platform::Reflection<BombProjectile>& r) {
    r.Base<Attack>()
        .Field("timeUntilExplosion", &BombProjectile::timeUntilExplosion)
        .Field("Bomb", &BombProjectile::Bomb)
        .Field("Explosion", &BombProjectile::Explosion)
        .Field("delayBeforeDestroy", &BombProjectile::delayBeforeDestroy)
        .Field("poisonBombTransform", &BombProjectile::poisonBombTransform)
        .Field("hight", &BombProjectile::hight)
        .Field("Force", &BombProjectile::Force)
        .Field("OnExplosion", &BombProjectile::OnExplosion);
}

}  // namespace quillon
