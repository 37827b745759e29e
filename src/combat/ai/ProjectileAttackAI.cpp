/*
 * Turns an attack order into a projectile or a spawned enemy. Attack goes through Shoot, which
 * either calls Peek at once or leaves that to the animation, and Peek chooses between the two
 * kinds of spawn. Damage gained through Upgrade is kept on this component and added to each new
 * shot, so the shared template stays unchanged.
 */
#include "combat/ai/ProjectileAttackAI.h"

#include "combat/damage/Damager.h"
#include "combat/projectiles/Projectile.h"
#include "combat/targeting/TagTargeterRandom.h"
#include "core/StringExt.h"
#include "platform/content/Reflection.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/particles/ParticleSystem.h"

namespace quillon {

void ProjectileAttackAI::Reflect(platform::Reflection<ProjectileAttackAI>& r) {
    r.Field("AnimationState", &ProjectileAttackAI::AnimationState)
        .Field("Animator", &ProjectileAttackAI::Animator)
        .Field("Target", &ProjectileAttackAI::Target)
        .Field("ProjectilePrefab", &ProjectileAttackAI::ProjectilePrefab)
        .Field("enemyPrefab", &ProjectileAttackAI::enemyPrefab)
        .Field("FirePoint", &ProjectileAttackAI::FirePoint)
        .Field("WaitForAnimation", &ProjectileAttackAI::WaitForAnimation)
        .Field("spawner", &ProjectileAttackAI::spawner)
        .Field("spawnAtBase", &ProjectileAttackAI::spawnAtBase)
        .Field("ScaleProjectile", &ProjectileAttackAI::ScaleProjectile)
        .Field("DistanceToShoot", &ProjectileAttackAI::DistanceToShoot)
        .Field("OnAttack", &ProjectileAttackAI::OnAttack)
        .Field("OverrideProjectileDamager", &ProjectileAttackAI::OverrideProjectileDamager)
        .Method("Attack", &ProjectileAttackAI::Attack)
        .Method("Peek", &ProjectileAttackAI::Peek);
}

void ProjectileAttackAI::Attack() {
    Shoot();
    if (Animator) {
        Animator->SetLayerWeight(1, 1.0f);
        Animator->Play(AnimationState);
    }
    // Raised even when nothing was spawned, for example when there is no target or the shot still
    // waits for Peek.
    OnAttack.Invoke();
}

void ProjectileAttackAI::Shoot() {
    if (!WaitForAnimation) Peek();
}

void ProjectileAttackAI::Peek() {
    if (spawner) {
        // A spawner without enemyPrefab does nothing; it does not fall back to a projectile.
        if (enemyPrefab) SpawnEnemy(*enemyPrefab);
    } else {
        InstantiateProjectile();
    }
}

platform::Vector3 ProjectileAttackAI::TargetVector() {
    const platform::Vector3 target = Target ? Target->Position() : Targeter::NO_TARGET;
    return target - GetTransform()->Position();
}

platform::GameObject* ProjectileAttackAI::SpawnEnemy(const platform::Template& prefab) {
    const platform::Vector2 a = platform::Random::InsideUnitCircle();
    const platform::Vector2 b = platform::Random::InsideUnitCircle();
    if (spawnAtBase && FirePoint) return platform::Instantiate(prefab, FirePoint->Position(), FirePoint->Rotation());
    // x and z come from separate draws, so each stays within 6 units but a corner can lie farther
    // out. Draws of a.x = 0.5 and b.y = -0.5 give the offset (3, 0, -3). This path also serves
    // spawnAtBase when FirePoint is not set.
    const platform::Vector3 at = GetTransform()->Position() + SPAWN_RADIUS * platform::Vector3(a.x, 0.0f, b.y);
    return platform::Instantiate(prefab, at, platform::Quaternion(1, 0, 0, 0));
}

platform::GameObject* ProjectileAttackAI::InstantiateProjectile() {
    if (!ProjectilePrefab) return nullptr;
    // No target: keep the facing and hold the shot rather than fire toward infinity.
    if (!Target || !Targeter::IsFinitePoint(Target->Position())) return nullptr;
    platform::Transform* from = FirePoint ? FirePoint.Get() : GetTransform();
    platform::GameObject* shot = platform::Instantiate(*ProjectilePrefab, from->Position(), from->Rotation());
    if (!shot) return nullptr;
    platform::Transform* t = shot->GetTransform();
    // Added per axis, not multiplied: scale 1 with ScaleProjectile 0.5 gives 1.5, and the default
    // zero keeps the authored size.
    t->SetLocalScale(t->LocalScale() + ScaleProjectile);
    Damager* damager = shot->GetComponentInChildren<Damager>(true);
    if (damager) damager->Damage += _damageUpgrade;
    if (!OverrideProjectileDamager.empty()) {
        // The override replaces the damager's whole tag list, and the shot's own targeter gets the
        // same tag so that both pick the same side.
        if (damager) damager->Tags = {OverrideProjectileDamager};
        if (auto* random = shot->GetComponentInChildren<TagTargeterRandom>(true)) random->Tag = OverrideProjectileDamager;
        for (auto* ps : shot->GetComponentsInChildren<platform::ParticleSystem>(true)) ps->Main().StartColor = platform::Color{0, 0, 1, 1};
    }
    if (auto* projectile = shot->GetComponentInChildren<Projectile>(true)) {
        const platform::Vector3 position = GetTransform()->Position();
        // Aim is measured from the shooter, not from FirePoint, and its height is then fixed: at
        // (2, 0, 3) with forward (0, 0, 1) it becomes (2, 1.2, 28).
        platform::Vector3 aim = position + GetTransform()->Forward() * AIM_AHEAD;
        aim = platform::Vector3(aim.x, AIM_HEIGHT, aim.z);
        projectile->UpdateTarget(aim, true);
    }
    return shot;
}

void ProjectileAttackAI::Upgrade(const std::string& upgrade, float value) {
    // Upgrades add up: 2 and then 3 put 5 extra damage on each later shot until Reset.
    if (StringExt::LowerWithoutBlanks(upgrade) == DAMAGE_UPGRADE) _damageUpgrade += value;
}

const std::map<std::string, float>& ProjectileAttackAI::OriginalValues() const {
    float damage = 0.0f;
    if (ProjectilePrefab) {
        if (const Damager* d = ProjectilePrefab->GetComponentInChildren<Damager>(true)) damage = d->OriginalDamage();
    }
    // Rebuilt from the template on each call, so upgrades do not show here; the next call replaces
    // the contents behind the returned reference.
    _originalValues = std::map<std::string, float>{{DAMAGE_UPGRADE, damage}};
    return *_originalValues;
}

}  // namespace quillon
