/*
 * Each frame turns the turret toward its target and, once the target is near enough and the timer
 * has run out, starts a shot. Shoot sets the animation trigger and either creates the projectile
 * at once or leaves it to Peek or Attack. The projectile method looks the target up again, because
 * it can run later than the frame that started the shot.
 */
#include "combat/ai/TurretAI.h"

#include "combat/projectiles/Projectile.h"
#include "platform/content/Reflection.h"
#include "platform/loop/Time.h"
#include "platform/math/QuaternionMath.h"
#include "platform/math/VectorMath.h"
#include "platform/object/GameObject.h"

namespace quillon {

using platform::Vector3;
using platform::VectorMath;

void TurretAI::Reflect(platform::Reflection<TurretAI>& r) {
    r.Field("Target", &TurretAI::Target)
        .Field("Animator", &TurretAI::Animator)
        .Field("DistanceToShoot", &TurretAI::DistanceToShoot)
        .Field("AnimationTrigger", &TurretAI::AnimationTrigger)
        .Field("ProjectilePrefab", &TurretAI::ProjectilePrefab)
        .Field("FirePoint", &TurretAI::FirePoint)
        .Field("FireRate", &TurretAI::FireRate)
        .Field("AddDistance", &TurretAI::AddDistance)
        .Field("WaitForAnimation", &TurretAI::WaitForAnimation)
        .Method("Attack", &TurretAI::Attack)
        .Method("Peek", &TurretAI::Peek);
}

Vector3 TurretAI::TargetVector() {
    const Vector3 target = Target ? Target->Position() : quillon::Targeter::NO_TARGET;
    return target - GetTransform()->Position();
}

void TurretAI::Update() {
    const Vector3 target = Target ? Target->Position() : quillon::Targeter::NO_TARGET;
    if (quillon::Targeter::IsFinitePoint(target)) {
        const Vector3 toTarget = TargetVector();
        // A zero vector has no direction to look along, so the turret keeps its rotation when it
        // stands exactly on the target.
        if (VectorMath::SqrMagnitude(toTarget) > 0.0f) GetTransform()->SetRotation(platform::QuaternionMath::LookRotation(toTarget));
        // _count keeps growing while the target is out of range, so a rested turret fires as soon
        // as one comes near. It starts at 1, so with FireRate 1 the first shot needs no wait, and
        // with FireRate 3 it needs 2 seconds.
        if (VectorMath::Magnitude(toTarget) < DistanceToShoot && _count >= FireRate) {
            _count = 0.0f;
            Shoot();
        }
    }
    _count += platform::Time::DeltaTime();
}

void TurretAI::Shoot() {
    if (Animator && !AnimationTrigger.empty()) Animator->SetTrigger(AnimationTrigger);
    if (!WaitForAnimation) InstantiateProjectile();
}

platform::GameObject* TurretAI::InstantiateProjectile() {
    if (!ProjectilePrefab) return nullptr;
    const Vector3 target = Target ? Target->Position() : quillon::Targeter::NO_TARGET;
    if (!quillon::Targeter::IsFinitePoint(target)) return nullptr;
    platform::Transform* t = GetTransform();
    // The shot starts 0.75 units ahead of the turret and 1 unit up; FirePoint supplies only the
    // rotation.
    const Vector3 from = t->Position() + t->Forward() * 0.75f + Vector3(0.0f, 1.0f, 0.0f);
    const platform::Quaternion rotation = FirePoint ? FirePoint->Rotation() : t->Rotation();
    platform::GameObject* shot = platform::Instantiate(*ProjectilePrefab, from, rotation);
    if (!shot) return nullptr;
    Vector3 direction = target - t->Position();
    direction = VectorMath::Normalized(Vector3(direction.x, 0.0f, direction.z));
    // Pushes the aim past the target along the ground. From a turret at the origin, a target at
    // (3, 0, 4) and AddDistance 5 give direction (0.6, 0, 0.8) and aim (6, 1.2, 8).
    Vector3 aim = target + direction * AddDistance;
    aim.y = AIM_HEIGHT;
    if (auto* projectile = shot->GetComponentInChildren<Projectile>(true)) projectile->UpdateTarget(aim, true);
    return shot;
}

}  // namespace quillon
