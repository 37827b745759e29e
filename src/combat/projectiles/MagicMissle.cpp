/*
 * Flies a missile to a point by steering again each frame from where it is now. Start picks the
 * point, plays the flash and draws two deviation angles, which Update then applies to the
 * remaining path until less than one step is left. HitTarget ends the flight, and hitDone_ keeps
 * it from ending twice.
 */
#include "combat/projectiles/MagicMissle.h"

#include "combat/projectiles/ProjectileEffects.h"
#include "platform/content/Reflection.h"
#include "platform/loop/Time.h"
#include "platform/math/QuaternionMath.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "shared/Vector3Ext.h"

namespace quillon {

using platform::QuaternionMath;
using platform::Vector3;
using platform::VectorMath;

void MagicMissle::Start() {
    if (Targeter* targeter = TargetingMechanism.Get()) {
        // A target transform is aimed at exactly, while a bare position goes through the overshoot
        // in UpdateTarget.
        if (platform::Transform* aimed = targeter->Target()) {
            UpdateTarget(aimed->Position(), true);
        } else {
            UpdateTarget(targeter->Position(), false);
        }
    } else {
        AimForward();
    }
    FlashEffect();
    NewRandom();
}

void MagicMissle::AimForward() {
    platform::Transform* self = GetTransform();
    Vector3 forward = self->Forward();
    forward.y = 0.0f;
    // A missile pointing straight up or down has no level direction, so the world's forward is
    // used.
    if (VectorMath::SqrMagnitude(forward) < 1e-10f) forward = platform::Vector3Const::FORWARD;
    target = self->Position() + VectorMath::Normalized(forward) * FORWARD_RANGE;
}

void MagicMissle::UpdateTarget(Vector3 point, bool useTransform) {
    if (!Targeter::IsFinitePoint(point)) {
        AimForward();
        return;
    }
    const Vector3 position = GetTransform()->Position();
    // Pushes a bare point far beyond itself so that the missile flies through it: a point 2 units
    // away ends up 2 + 2 * 30 = 62 units away.
    if (!useTransform) point = point + (point - position) * OVERSHOOT;
    // Done last, so the target is level with the missile whatever height the overshoot gave.
    point.y = position.y;
    target = point;
}

// Drawn once per flight; drawing every frame would make the path jitter instead of curve.
void MagicMissle::NewRandom() {
    randomUpAngle = platform::Random::Range(0.0f, upAngle);
    randomSideAngle = platform::Random::Range(-sideAngle, sideAngle);
}

void MagicMissle::FlashEffect() {
    platform::Transform* self = GetTransform();
    ProjectileEffects::Play(flash, self->Position(), self->Rotation(), true);
}

void MagicMissle::Update() {
    if (hitDone_) return;
    platform::Transform* self = GetTransform();
    const Vector3 d = target - self->Position();
    Vector3 f = d;
    const Vector3 axis = VectorMath::Cross(d, platform::Vector3Const::UP);
    // A vertical path has no usable axis, so the upward tilt is skipped.
    if (VectorMath::SqrMagnitude(axis) > 1e-12f) f = QuaternionMath::Rotate(QuaternionMath::AngleAxis(randomUpAngle, axis), f);
    f = QuaternionMath::Rotate(QuaternionMath::AngleAxis(randomSideAngle, platform::Vector3Const::UP), f);
    const float step = speed * platform::Time::DeltaTime();
    // Nothing left to fly (the point is straight above or below, or reached): it hits there.
    if (Vector3Ext::Approximately(f, platform::Vector3Const::ZERO) || VectorMath::Magnitude(f) <= step) {
        HitTarget(target);
        return;
    }
    const Vector3 direction = VectorMath::Normalized(f);
    self->SetPosition(self->Position() + direction * step);
    self->SetRotation(QuaternionMath::LookRotation(direction));
}

void MagicMissle::HitTarget(Vector3 point) {
    if (hitDone_) return;
    hitDone_ = true;
    ProjectileEffects::Play(hit, point, GetTransform()->Rotation(), false);
    platform::Destroy(GetGameObject());
}

// Hits at the other object's position, not at the stored target.
void MagicMissle::HitTarget(const platform::GameObject& other) { HitTarget(other.GetTransform()->Position()); }

void MagicMissle::Reflect(platform::Reflection<MagicMissle>& r) {
    r.Base<Attack>()
        .Field("_flashPrefab", &MagicMissle::_flashPrefab)
        .Field("speed", &MagicMissle::speed)
        .Field("hit", &MagicMissle::hit)
        .Field("flash", &MagicMissle::flash)
        .Field("target", &MagicMissle::target)
        .Field("randomUpAngle", &MagicMissle::randomUpAngle)
        .Field("randomSideAngle", &MagicMissle::randomSideAngle)
        .Field("sideAngle", &MagicMissle::sideAngle)
        .Field("upAngle", &MagicMissle::upAngle);
}

}  // namespace quillon
