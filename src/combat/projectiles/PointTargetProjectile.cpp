/*
 * Places the object at its targeter's point once, then runs the strike on a timer. Start reads the
 * aim and shows the spawn effect; Sequence then calls Switch and TurnOff in turn. A target that
 * moves after Start is not followed.
 */
#include "combat/projectiles/PointTargetProjectile.h"

#include "combat/damage/Damager.h"
#include "platform/content/Reflection.h"
#include "platform/object/GameObject.h"

namespace quillon {

void PointTargetProjectile::Start() {
    Targeter* targeter = TargetingMechanism.Get();
    const platform::Vector3 point = targeter ? targeter->Position() : Targeter::NO_TARGET;
    // Without a finite point the object stays where it was spawned and SpawnSystem is not switched
    // on, yet the sequence below still runs.
    if (Targeter::IsFinitePoint(point)) {
        platform::Vector3 placed = point + Offset;
        // Flattened after Offset is added, so Offset.y is dropped too.
        if (flatY) placed.y = 0.0f;
        GetTransform()->SetPositionAndRotation(placed, platform::Quaternion(1, 0, 0, 0));
        if (SpawnSystem) SpawnSystem->GetGameObject()->SetActive(true);
    }
    StartRoutine(Sequence());
}

platform::Routine PointTargetProjectile::Sequence() {
    co_await platform::WaitForSeconds(Delay);
    Switch();
    // With Delay 1 and DamageTime 3 the attack shows at 1 s, the damager goes off at 4 s and the
    // object is destroyed at 7 s.
    co_await platform::WaitForSeconds(DamageTime);
    TurnOff();
}

void PointTargetProjectile::Switch() {
    if (AttackSystem) AttackSystem->GetGameObject()->SetActive(true);
}

void PointTargetProjectile::TurnOff() {
    // Scheduled first: the damager may sit on this very object, whose routines stop when it is hidden.
    platform::Destroy(GetGameObject(), DamageTime);
    if (Damage) Damage->GetGameObject()->SetActive(false);
}

void PointTargetProjectile::Reflect(platform::Reflection<PointTargetProjectile>& r) {
    r.Base<Attack>()
        .Field("SpawnSystem", &PointTargetProjectile::SpawnSystem)
        .Field("AttackSystem", &PointTargetProjectile::AttackSystem)
        .Field("Delay", &PointTargetProjectile::Delay)
        .Field("Offset", &PointTargetProjectile::Offset)
        .Field("DamageTime", &PointTargetProjectile::DamageTime)
        .Field("Damage", &PointTargetProjectile::Damage)
        .Field("flatY", &PointTargetProjectile::flatY);
}

}  // namespace quillon
