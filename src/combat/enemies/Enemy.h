#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/content/ReflectionFwd.h"
#include "platform/content/Template.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/reactive/AuthoredEvent.h"
#include "platform/reactive/Event.h"
#include "platform/rendering/Material.h"
#include "platform/rendering/Renderer.h"
#include "platform/ui/graphics/Sprite.h"
#include "raids/battle/MaxHpUpgrade.h"

namespace quillon {

class Damagable;
class EnemyDrop;

// The root of an enemy view: its name and icon, its health's defeat event, the elite and ally
// looks, health by MMR, the hit flash and the loot it leaves when destroyed.
//
// Loot is decided when the object is destroyed: only for an object still tagged "Enemy" (an ally
// drops nothing), with loot not disabled, outside shutdown and without hasNoLoot.
class Enemy : public platform::Behaviour {
    QUILLON_COMPONENT(Enemy)

public:
    static constexpr const char* ENEMY_TAG = "Enemy";
    static constexpr float HIT_FLASH_SECONDS = 0.2f;

    static void Reflect(platform::Reflection<Enemy>& r);

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { _quitting = true; }

    bool IsElite() const { return _elite; }
    float GetScore() const { return Difficulty; }
    bool LootIsDisabled() const { return LootDisabled; }

    void MakeElite();
    void UpgradeByMMR(int mmr, const MaxHpUpgrade& maxHpUpgrade);
    void MakeAlly();
    void HitEffect();
    void KillImmediateNoLoot();
    void Dispose();

    // The health maximum grows by this fraction of MaxHP at `mmr` (0 at or below the minimum); a
    // step size of 0 or less is a content error and gives 0.
    static float MmrHealthFraction(int mmr, const MaxHpUpgrade& maxHpUpgrade, const std::string& owner);

    std::string Name;
    std::string Description;
    platform::SpritePtr Icon;
    const platform::Template* HPDropPrefab = nullptr;
    const platform::Template* ManaDropPrefab = nullptr;
    const platform::Template* GoldCoins = nullptr;
    int XPGranted = 1;
    float Difficulty = 1.0f;
    int AppearFromLevel = 1;
    float ManaDropChance = 0.0f;
    float HPDropChance = 0.0f;
    float mmrScaleModifier = 0.1f;
    platform::AuthoredEvent<> OnDefeated;
    platform::Event<EnemyDrop*> GoldCoinSpawned;
    platform::Ref<Damagable> _damagable;
    platform::Ref<platform::Renderer> mesh;
    std::shared_ptr<platform::Material> hitMaterial;
    float _eliteHpScale = 4.0f;
    std::shared_ptr<platform::Material> EliteMat;
    std::shared_ptr<platform::Material> AllyMat;
    platform::Ref<platform::GameObject> EliteIcon;
    float EliteScale = 1.0f;
    bool _elite = false;
    std::vector<std::string> EliteFirstName;
    std::vector<std::string> EliteLastName;
    std::string EliteName;
    const platform::Template* _eliteDrop = nullptr;
    bool hasNoLoot = false;
    bool LootDisabled = false;
    bool enemyHitRunning = false;
    bool _quitting = false;
    bool disposed = false;

private:
    platform::Routine HitFlash();
    // The material the enemy's renderers should show now: ally, elite or the authored one.
    std::shared_ptr<platform::Material> CurrentLook() const;
    void SetLook(const std::shared_ptr<platform::Material>& material);
    void SpawnLoot();

    platform::ListenerId deathListener_ = 0;
    std::shared_ptr<platform::Material> ownMaterial_;
    bool ally_ = false;
};

}  // namespace quillon
