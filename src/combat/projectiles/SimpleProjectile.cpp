/*
 * Flies the object straight to a fixed point and then retires it. The point comes from the
 * targeter in Awake, from a later UpdateTarget, or from AimForward if neither has set one by the
 * first Update. On arrival OnReachedTarget fires first, then WaitAndDestroy fires its own event,
 * stops movement through _alive and schedules the destruction.
 */
#include "combat/projectiles/SimpleProjectile.h"

#include "platform/content/Reflection.h"
#include "platform/loop/Time.h"
#include "platform/math/QuaternionMath.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"

namespace quillon {

using platform::Vector3;
using platform::VectorMath;

void SimpleProjectile::Awake() {
    // Speed 15 with a variation of 0.1 ends up between 13.5 and 16.5.
    Speed += Speed * platform::Random::Range(-SpeedVariation, SpeedVariation);
    // A targeter without a Target() is passed over even if it has a Position(); aimed_ then stays
    // false and a spawner can still aim the shot.
    if (Targeter* targeter = TargetingMechanism.Get(); targeter && targeter->Target()) {
        UpdateTarget(targeter->Position(), false);
    }
}

void SimpleProjectile::AimForward() {
    aimed_ = true;
    platform::Transform* self = GetTransform();
    Vector3 forward = self->Forward();
    if (VectorMath::SqrMagnitude(forward) < 1e-10f) forward = platform::Vector3Const::FORWARD;
    _target = self->Position() + VectorMath::Normalized(forward) * FORWARD_RANGE;
}

void SimpleProjectile::UpdateTarget(Vector3 point, bool useTransform) {
    (void)useTransform;
    if (!Targeter::IsFinitePoint(point)) {
        AimForward();
        return;
    }
    aimed_ = true;
    _target = point;
}

void SimpleProjectile::Update() {
    if (!_alive) return;
    if (!aimed_) AimForward();
    platform::Transform* self = GetTransform();
    const Vector3 d = _target - self->Position();
    const float step = Speed * platform::Time::DeltaTime();
    // Arrival is tested before moving, so the shot cannot overshoot and turn back. At speed 15 and
    // a 0.02 s frame it arrives from 0.3 units away.
    if (VectorMath::Magnitude(d) <= step) {
        OnReachedTarget.Invoke();
        WaitAndDestroy();
        return;
    }
    const Vector3 direction = VectorMath::Normalized(d);
    self->SetPosition(self->Position() + direction * step);
    self->SetRotation(platform::QuaternionMath::LookRotation(direction));
}

void SimpleProjectile::WaitAndDestroy() {
    // Once a first call has finished, later ones do nothing, so an OnReachedTarget listener may
    // call this before Update does.
    if (!_alive) return;
    OnAboutToBeDestroyed.Invoke();
    _alive = false;
    platform::Destroy(GetGameObject(), WaitBeforeDestory <= 0.0f ? 0.0f : WaitBeforeDestory);
}

void SimpleProjectile::DestroyNow() { platform::Destroy(GetGameObject()); }

void SimpleProjectile::Reflect(platform::Reflection<SimpleProjectile>& r) {
    r.Base<Attack>()
        .Field("Speed", &SimpleProjectile::Speed)
        .Field("SpeedVariation", &SimpleProjectile::SpeedVariation)
        .Field("WaitBeforeDestory", &SimpleProjectile::WaitBeforeDestory)
        .Field("OnReachedTarget", &SimpleProjectile::OnReachedTarget)
        .Field("OnAboutToBeDestroyed", &SimpleProjectile::OnAboutToBeDestroyed)
        .Method("WaitAndDestroy", &SimpleProjectile::WaitAndDestroy)
        .Method("DestroyNow", &SimpleProjectile::DestroyNow);
}

}  // namespace quillon
