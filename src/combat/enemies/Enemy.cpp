/*
 * Runs an enemy's life from Awake to loot. Awake links the health component's death to OnDefeated
 * and remembers the authored material; the elite, ally and MMR calls then change looks and health
 * on top of that. Looks go through CurrentLook, so the flags ally_ and _elite must be set before
 * SetLook is called. OnDestroy decides on loot and then calls Dispose, which drops the listeners.
 */
#include "combat/enemies/Enemy.h"

#include <cmath>

#include "combat/ai/ProjectileAttackAI.h"
#include "combat/damage/Damagable.h"
#include "combat/drops/EnemyDrop.h"
#include "platform/content/Reflection.h"
#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace quillon {

void Enemy::Reflect(platform::Reflection<Enemy>& r) {
    r.Field("Name", &Enemy::Name)
        .Field("Description", &Enemy::Description)
        .Field("Icon", &Enemy::Icon)
        .Field("HPDropPrefab", &Enemy::HPDropPrefab)
        .Field("ManaDropPrefab", &Enemy::ManaDropPrefab)
        .Field("GoldCoins", &Enemy::GoldCoins)
        .Field("XPGranted", &Enemy::XPGranted)
        .Field("Difficulty", &Enemy::Difficulty)
        .Field("AppearFromLevel", &Enemy::AppearFromLevel)
        .Field("ManaDropChance", &Enemy::ManaDropChance)
        .Field("HPDropChance", &Enemy::HPDropChance)
        .Field("mmrScaleModifier", &Enemy::mmrScaleModifier)
        .Field("OnDefeated", &Enemy::OnDefeated)
        .Field("mesh", &Enemy::mesh)
        .Field("hitMaterial", &Enemy::hitMaterial)
        .Field("EliteMat", &Enemy::EliteMat)
        .Field("AllyMat", &Enemy::AllyMat)
        .Field("_eliteHpScale", &Enemy::_eliteHpScale)
        .Field("EliteIcon", &Enemy::EliteIcon)
        .Field("EliteScale", &Enemy::EliteScale)
        .Field("_elite", &Enemy::_elite)
        .Field("EliteFirstName", &Enemy::EliteFirstName)
        .Field("EliteLastName", &Enemy::EliteLastName)
        .Field("EliteName", &Enemy::EliteName)
        .Field("_eliteDrop", &Enemy::_eliteDrop)
        .Field("hasNoLoot", &Enemy::hasNoLoot)
        .Method("MakeElite", &Enemy::MakeElite)
        .Method("MakeAlly", &Enemy::MakeAlly)
        .Method("HitEffect", &Enemy::HitEffect)
        .Method("KillImmediateNoLoot", &Enemy::KillImmediateNoLoot);
}

void Enemy::Awake() {
    if (!_damagable) _damagable = GetComponentInChildren<Damagable>(true);
    if (mesh) ownMaterial_ = mesh->GetSharedMaterial();
    if (_damagable) deathListener_ = _damagable->OnDeath.AddListener([this] { OnDefeated.Invoke(); });
}

void Enemy::MakeElite() {
    if (EliteFirstName.empty() || EliteLastName.empty()) {
        platform::Log::Error("Enemy \"" + Name + "\" (" + GetGameObject()->Name() +
                             ") has no elite first or last names; the elite is called \"" + Name +
                             "\". Add names to EliteFirstName and EliteLastName.");
        EliteName = Name;
    } else {
        EliteName = EliteFirstName[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(EliteFirstName.size())))] +
                    " the " +
                    EliteLastName[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(EliteLastName.size())))];
    }
    _elite = true;
    // Upgrade takes the extra health, not the new total: MaxHP 100 with _eliteHpScale 4 passes 100
    // * (4 - 1) = 300.
    if (_damagable) _damagable->Upgrade(Damagable::MAX_HP_UPGRADE, _damagable->MaxHP * (_eliteHpScale - 1.0f));
    SetLook(CurrentLook());
    if (EliteIcon) EliteIcon->SetActive(true);
    platform::Transform* t = GetTransform();
    // EliteScale is added to each axis, not multiplied: a local scale of 1 with EliteScale 1
    // becomes 2.
    t->SetLocalScale(t->LocalScale() + platform::Vector3(EliteScale));
    if (auto* shooter = GetComponentInChildren<ProjectileAttackAI>(false)) {
        shooter->DistanceToShoot += 3.0f;
        shooter->ScaleProjectile = platform::Vector3(1.0f);
    }
}

// Compounds PercentagePerStep over the steps above the minimum, and steps may be fractional. With
// minimum 200, step 100 and 10 percent, mmr 400 gives exponent 2 and 1.1^2 - 1 = 0.21; mmr 250
// gives exponent 0.5 and about 0.049.
float Enemy::MmrHealthFraction(int mmr, const MaxHpUpgrade& up, const std::string& owner) {
    if (mmr < up.MinimumMmrForUpgrade) return 0.0f;
    if (up.MmrStepSize <= 0) {
        platform::Log::Error("MMR health upgrade for \"" + owner + "\" has MmrStepSize " + std::to_string(up.MmrStepSize) +
                             "; its health is not scaled. Set MmrStepSize above 0 in the raid settings.");
        return 0.0f;
    }
    const double exponent = static_cast<double>(mmr - up.MinimumMmrForUpgrade) / static_cast<double>(up.MmrStepSize);
    return static_cast<float>(std::pow(1.0 + static_cast<double>(up.PercentagePerStep) / 100.0, exponent) - 1.0);
}

void Enemy::UpgradeByMMR(int mmr, const MaxHpUpgrade& maxHpUpgrade) {
    // This floor applies whatever MinimumMmrForUpgrade says, so a minimum below 100 has no effect
    // until mmr reaches 101.
    if (mmr <= 100) return;
    const float x = MmrHealthFraction(mmr, maxHpUpgrade, Name);
    if (_damagable) _damagable->Upgrade(Damagable::MAX_HP_UPGRADE, x * _damagable->MaxHP);
}

void Enemy::MakeAlly() {
    ally_ = true;
    SetLook(CurrentLook());
    if (_damagable) _damagable->EnableHealthDecline();
}

// Ally wins over elite, and a missing material falls through to the next choice, so an ally
// without AllyMat keeps its elite or authored look.
std::shared_ptr<platform::Material> Enemy::CurrentLook() const {
    if (ally_ && AllyMat) return AllyMat;
    if (_elite && EliteMat) return EliteMat;
    return ownMaterial_;
}

void Enemy::SetLook(const std::shared_ptr<platform::Material>& material) {
    if (!material) return;
    for (auto* renderer : GetComponentsInChildren<platform::SkinnedMeshRenderer>(true)) renderer->SetSharedMaterial(material);
    // A flash running now restores the look asked for here.
}

// A hit during a running flash is ignored, so the flash is neither extended nor stacked.
void Enemy::HitEffect() {
    if (enemyHitRunning || !mesh || !hitMaterial) return;
    StartRoutine(HitFlash());
}

platform::Routine Enemy::HitFlash() {
    enemyHitRunning = true;
    mesh->SetSharedMaterial(hitMaterial);
    co_await platform::WaitForSecondsRealtime(HIT_FLASH_SECONDS);
    // The look the enemy should have now (it may have become an elite or an ally meanwhile).
    if (mesh) {
        auto look = CurrentLook();
        if (look) mesh->SetSharedMaterial(look);
    }
    enemyHitRunning = false;
}

// LootDisabled must be set before OnDestroy runs, as that is where loot is decided. Disposing
// first also removes OnDefeated's listeners, so a later death no longer reaches them.
void Enemy::KillImmediateNoLoot() {
    Dispose();
    LootDisabled = true;
    platform::Object::Destroy(GetGameObject());
}

void Enemy::SpawnLoot() {
    const platform::Vector3 at = GetTransform()->Position();
    // _eliteDrop replaces the gold rather than adding to it; an elite without one leaves
    // GoldCoins.
    const platform::Template* loot = (_elite && _eliteDrop) ? _eliteDrop : GoldCoins;
    if (loot) {
        platform::GameObject* drop = platform::Instantiate(*loot, at + platform::Vector3(0.0f, 2.0f, 0.0f), platform::Quaternion(1, 0, 0, 0));
        if (drop) GoldCoinSpawned.Invoke(drop->GetComponent<EnemyDrop>());
    }
    // Mana and health drops exclude each other: health is rolled only after the mana roll fails.
    // With uniform rolls from 0 to 1, ManaDropChance 0.2 and HPDropChance 0.5, health drops in 0.8
    // * 0.5 = 40% of cases. A won mana roll without a prefab still skips health.
    if (ManaDropChance >= platform::Random::Value()) {
        if (ManaDropPrefab) platform::Instantiate(*ManaDropPrefab, at, platform::Quaternion(1, 0, 0, 0));
    } else if (HPDropChance >= platform::Random::Value()) {
        if (HPDropPrefab) platform::Instantiate(*HPDropPrefab, at, platform::Quaternion(1, 0, 0, 0));
    }
}

void Enemy::OnDestroy() {
    const bool quitting = _quitting || platform::Application::IsQuitting();
    // Loot comes before Dispose, which clears GoldCoinSpawned; the other way round its listeners
    // would miss the drop.
    if (!LootDisabled && GetGameObject()->CompareTag(ENEMY_TAG) && !quitting && !hasNoLoot) SpawnLoot();
    Dispose();
}

// Can run twice, from KillImmediateNoLoot and again from OnDestroy, so the flag makes the second
// call do nothing.
void Enemy::Dispose() {
    if (disposed) return;
    disposed = true;
    OnDefeated.RemoveAllListeners();
    GoldCoinSpawned.Clear();
    if (_damagable && deathListener_ != 0) _damagable->OnDeath.RemoveListener(deathListener_);
    deathListener_ = 0;
}

}  // namespace quillon
