/*
 * Sends the mover out along the ground and back. Activate gets a point from the targeter,
 * PrepareAttack detaches the mover and aims it, and the StartMove routine calls Step once a frame
 * until the time is up and EndRun takes the mover home. Step and SpawnCrater share randomTimer,
 * the age of the run, which also widens the scatter and can enlarge the craters. With
 * effectWithAnimation set, none of this movement happens and MeshEffect plays instead.
 */
#include "combat/abilities/GroundBreak.h"

#include "combat/abilities/UpgradeConsts.h"
#include "combat/damage/Damager.h"
#include "combat/targeting/Targeter.h"
#include "platform/content/Reflection.h"
#include "platform/loop/Time.h"
#include "platform/math/QuaternionMath.h"
#include "platform/math/Random.h"
#include "platform/math/VectorMath.h"
#include "platform/object/GameObject.h"
#include "platform/rendering/Terrain.h"

namespace quillon {

namespace {
using platform::QuaternionMath;
using platform::Vector3;
using platform::VectorMath;
}  // namespace

void GroundBreak::Reflect(platform::Reflection<GroundBreak>& r) {
    r.Base<UpgradeableAttack>()
        .Field("pivot", &GroundBreak::pivot)
        .Field("startRotation", &GroundBreak::startRotation)
        .Field("speed", &GroundBreak::speed)
        .Field("drug", &GroundBreak::drug)
        .Field("craterPrefab", &GroundBreak::craterPrefab)
        .Field("ps", &GroundBreak::ps)
        .Field("playPS", &GroundBreak::playPS)
        .Field("spawnRate", &GroundBreak::spawnRate)
        .Field("spawnDuration", &GroundBreak::spawnDuration)
        .Field("positionOffset", &GroundBreak::positionOffset)
        .Field("changeScale", &GroundBreak::changeScale)
        .Field("effectWithAnimation", &GroundBreak::effectWithAnimation)
        .Field("anim", &GroundBreak::anim)
        .Field("delay", &GroundBreak::delay)
        .Method("Activate", &GroundBreak::Activate)
        .Method("TestPrepareAttack", &GroundBreak::TestPrepareAttack);
}

void GroundBreak::Awake() { _as = GetComponent<platform::AudioSource>(); }

void GroundBreak::Update() {
    if (!playMeshEffect) return;
    // Cleared before the routine starts, so one request gives one effect rather than one per
    // frame.
    playMeshEffect = false;
    StartRoutine(MeshEffect());
}

// Particles start at once, the animators only after `delay` seconds; empty entries in anim are
// skipped.
platform::Routine GroundBreak::MeshEffect() {
    if (playPS && ps) ps->Play();
    co_await platform::WaitForSeconds(delay);
    for (const auto& animator : anim) {
        if (animator) animator->SetTrigger(ATTACK_TRIGGER);
    }
}

void GroundBreak::Activate() {
    Targeter* targeter = TargetingMechanism.Get();
    const Vector3 target = targeter ? targeter->Position() : Targeter::NO_TARGET;
    // No target: nothing to run toward; the mover keeps its place and facing.
    if (!Targeter::IsFinitePoint(target)) return;
    PrepareAttack(target);
}

// Runs toward the world origin without asking a targeter.
void GroundBreak::TestPrepareAttack() { PrepareAttack(Vector3(0.0f)); }

void GroundBreak::PrepareAttack(Vector3 target) {
    // This mode ignores the target and returns before the mover is detached, so it also plays for
    // a point that is not finite.
    if (effectWithAnimation) {
        StartRoutine(MeshEffect());
        return;
    }
    if (!Targeter::IsFinitePoint(target)) return;
    // The old run must end before the fields below are reset: two routines would both move the
    // object and share one timer and speed.
    StopRoutine(run_);
    if (playPS && ps) ps->Play();
    // A working copy, because Step changes it while `speed` has to stay as authored for the next
    // run.
    startSpeed = speed;
    platform::Transform* t = GetTransform();
    // Detached so that the hero's own movement does not carry the mover along during the run.
    t->SetParent(nullptr, true);
    // Lets EndRun tell a pivot that has gone from one that was never set.
    leftPivot_ = static_cast<bool>(pivot);
    const Vector3 home = pivot ? pivot->Position() : t->Position();
    t->SetPosition(home);
    Vector3 look = target - home;
    // Flattened so the run stays level whatever the target's height.
    look.y = 0.0f;
    // A target straight above or below home leaves no direction to look in, so the present
    // rotation is kept.
    if (VectorMath::SqrMagnitude(look) > 0.0f) {
        platform::Quaternion rotation = QuaternionMath::LookRotation(look);
        if (playPS) rotation = rotation * QuaternionMath::Euler(startRotation);
        t->SetRotation(rotation);
    }
    stepPosition = home;
    randomTimer = 0.0f;
    run_ = StartRoutine(StartMove());
}

platform::Routine GroundBreak::StartMove() {
    bool first = true;
    while (Step(first)) {
        first = false;
        co_await platform::WaitForNextFrame{};
    }
}

// Advances the run by one frame and returns false once it has ended. StartMove must then leave the
// mover alone, since EndRun may have asked for its destruction.
bool GroundBreak::Step(bool first) {
    const float dt = platform::Time::DeltaTime();
    if (first) attackingTimer += dt;
    randomTimer += dt;
    // Applied once per step, before the move: speed 15 with drug 0.9 gives 13.5, then 12.15, while
    // drug 1 keeps the speed constant.
    startSpeed *= drug;
    platform::Transform* t = GetTransform();
    t->SetPosition(t->Position() + t->Forward() * (startSpeed * dt));
    // Drops at most one crater per step and measures on from where the mover really is. With
    // spawnRate 1 and steps of 0.4, the crater falls at 1.2 and the next distance counts from
    // there.
    if (VectorMath::Distance(t->Position(), stepPosition) > spawnRate) {
        SpawnCrater();
        stepPosition = t->Position();
    }
    // Checked after the move, so the final step can still leave a crater.
    if (randomTimer > spawnDuration) {
        EndRun();
        return false;
    }
    return true;
}

void GroundBreak::SpawnCrater() {
    if (!craterPrefab) return;
    // The offsets are multiplied by twice the run's age below. With positionOffset 0.5, a crater
    // lies up to 0.5 units off on each axis after half a second and up to 1 unit after a full one.
    const float first = platform::Random::Range(-positionOffset, positionOffset);
    const float second = platform::Random::Range(-positionOffset, positionOffset);
    const Vector3 at = GetTransform()->Position();
    float height = at.y;
    if (platform::Terrain* terrain = platform::Terrain::ActiveTerrain()) {
        // SampleHeight is added to the terrain's own height; without an active terrain the crater
        // takes the mover's height.
        height = terrain->GetPosition().y + terrain->SampleHeight(at);
    }
    const Vector3 position(at.x + first * randomTimer * 2.0f, height, at.z + second * randomTimer * 2.0f);
    platform::GameObject* crater = platform::Instantiate(*craterPrefab, position, QuaternionMath::IDENTITY);
    if (!crater) return;
    // The upgrade goes to the new instance, not to the shared template, so it cannot build up from
    // crater to crater.
    if (auto* damager = crater->GetComponent<Damager>()) damager->Damage += _damageUpgrade;
    float grow = _aoeUpgrade;
    // With changeScale, a crater dropped 0.25 seconds into the run gains 0.5 on each axis, besides
    // the upgrade.
    if (changeScale) grow += randomTimer * 2.0f;
    platform::Transform* ct = crater->GetTransform();
    ct->SetLocalScale(ct->LocalScale() + Vector3(grow));
    auto* system = crater->GetComponent<platform::ParticleSystem>();
    // The particle system may sit on the crater's first child instead of its root; its duration
    // sets how long the crater stays.
    if (!system && ct->ChildCount() > 0) system = ct->GetChild(0)->GetGameObject()->GetComponent<platform::ParticleSystem>();
    platform::Destroy(crater, system ? system->Main().Duration : CRATER_FALLBACK_SECONDS);
}

void GroundBreak::EndRun() {
    platform::Transform* t = GetTransform();
    if (pivot) {
        // Parented first, then placed at local zero, which puts the mover exactly on the pivot.
        t->SetParent(pivot.Get(), false);
        t->SetLocalPosition(Vector3(0.0f));
    } else if (leftPivot_) {
        // The hero this mover belongs to is gone: nothing would ever bring it home.
        platform::Destroy(GetGameObject());
        return;
    }
    t->SetLocalRotation(QuaternionMath::Euler(startRotation));
}

float GroundBreak::Damage() const {
    // Read from the template, so the figure is available before a crater exists.
    const Damager* damager = craterPrefab ? craterPrefab->GetComponent<Damager>() : nullptr;
    return (damager ? damager->Damage : 0.0f) + _damageUpgrade;
}

void GroundBreak::CleanUpgrade(const std::string& cleanUpgradeName, float value) {
    if (cleanUpgradeName != UpgradeConsts::AOE) return;
    _aoeUpgrade += value;
    // Scatter grows by a tenth of the value: an upgrade of 5 adds 5 to crater scale and 0.5 to
    // positionOffset. offsetUpgrade_ records that share for Reset.
    positionOffset += value / 10.0f;
    offsetUpgrade_ += value / 10.0f;
}

// positionOffset was changed in place and needs subtracting; the other two sums are added per
// crater, so zero is enough. Craters already on the ground keep their values.
void GroundBreak::Reset() {
    positionOffset -= offsetUpgrade_;
    offsetUpgrade_ = 0.0f;
    _damageUpgrade = 0.0f;
    _aoeUpgrade = 0.0f;
}

}  // namespace quillon
