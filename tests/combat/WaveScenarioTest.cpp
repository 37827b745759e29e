#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "combat/ai/FollowAI.h"
#include "combat/damage/Damagable.h"
#include "combat/drops/Drop.h"
#include "combat/drops/EnemyDrop.h"
#include "combat/enemies/Enemy.h"
#include "combat/projectiles/Projectile.h"
#include "combat/world/WaveSpawner.h"
#include "core/GameTypes.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/math/Random.h"
#include "platform/math/VectorMath.h"
#include "platform/object/Ref.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineFixture.h"

namespace quillon::testing {
namespace {

using platform::GameObject;
using platform::Ref;
using platform::Vector3;

float Planar(Vector3 a, Vector3 b) {
    a.y = 0.0f;
    b.y = 0.0f;
    return platform::VectorMath::Distance(a, b);
}

// The shipped test arena with its enemy spawner: a wave of 20 enemies of three kinds (melee,
// ranged, spawner) comes for the knight over the navigation mesh and attacks; every enemy is
// struck down (the shamans' imps too) and dies once, each leaves the loot its table says, the
// knight walks over the loot and takes it, and afterwards nothing of the wave is left.
class WaveScenarioTest : public EngineFixture {
protected:
    void SetUp() override {
        RegisterGameTypes();
        platform::Resources::SetContentRoot(QUILLON_CONTENT_DIR);
        platform::Random::InitState(20);
        const int index = platform::SceneLoader::RegisterScene("TestArena");
        ASSERT_GE(index, 0);
        platform::SceneManager::LoadScene(index);
        StepFrames(3);
        hero = GameObject::FindWithTag("Player");
        ASSERT_NE(hero, nullptr);
        spawner = GameObject::Find("EnemySpawner")->GetComponent<WaveSpawner>();
        ASSERT_NE(spawner, nullptr);
    }
    // Every enemy in the scene gets followed once: its deaths and the loot it spawns.
    void Watch() {
        for (Enemy* enemy : platform::FindObjectsOfType<Enemy>()) {
            if (!watched.insert(enemy).second) continue;
            names[enemy] = enemy->Name;
            enemy->OnDefeated.AddListener([this, enemy] { ++deaths[enemy]; });
            enemy->GoldCoinSpawned.Subscribe([this, enemy](EnemyDrop* drop) {
                ++loot[enemy];
                drop->Collected.Subscribe([this](bool collected) { collectedClouds += collected ? 1 : 0; });
            });
        }
    }
    void Walk(Vector3 to) {
        to.y = hero->GetTransform()->Position().y;
        hero->GetTransform()->SetPosition(to);
        StepFrames(2);
    }

    GameObject* hero = nullptr;
    WaveSpawner* spawner = nullptr;
    std::set<Enemy*> watched;
    std::map<Enemy*, std::string> names;
    std::map<Enemy*, int> deaths;
    std::map<Enemy*, int> loot;
    int collectedClouds = 0;
};

TEST_F(WaveScenarioTest, AWaveComesAttacksDiesOnceDropsItsLootAndLeavesNothingBehind) {
    auto* health = hero->GetComponent<Damagable>();
    health->MaxHP = 100000.0f;
    health->FullHealth();
    int heroHits = 0;
    health->OnHit.AddListener([&] { ++heroHits; });

    // The wave arrives: 20 enemies of the listed kinds, on a ring 15 units out.
    std::map<std::string, int> kinds;
    spawner->OnEnemySpawned.Subscribe([&](Enemy* e) { ++kinds[e->Name]; });
    StepSeconds(11.0);
    EXPECT_EQ(spawner->Spawned(), 20);
    EXPECT_EQ(kinds["Grunt"], 10);
    EXPECT_EQ(kinds["Archer"], 5);
    EXPECT_EQ(kinds["Shaman"], 5);
    Watch();

    // They came over the navigation mesh from the ring 15 units out: the grunts stand at the hero.
    const Vector3 heroAt = hero->GetTransform()->Position();
    StepSeconds(8.0);
    Watch();
    int near = 0;
    for (Enemy* e : watched) {
        if (Ref<Enemy>(e) && names[e] == "Grunt" && Planar(e->GetTransform()->Position(), heroAt) < 4.0f) ++near;
    }
    EXPECT_GE(near, 8) << "the grunts walked up to the hero";
    EXPECT_GT(heroHits, 0) << "and attacked";
    EXPECT_GT(static_cast<int>(watched.size()), 20) << "the shamans called imps";

    // Every enemy is struck down, the imps the shamans keep calling too.
    for (int round = 0; round < 20 && !platform::FindObjectsOfType<Enemy>().empty(); ++round) {
        Watch();
        for (Enemy* e : platform::FindObjectsOfType<Enemy>()) {
            if (auto* d = e->GetComponentInChildren<Damagable>()) d->Hit(d->MaxHP * 10.0f);
        }
        StepFrames(2);
    }
    ASSERT_TRUE(platform::FindObjectsOfType<Enemy>().empty());
    int lootExpected = 0;
    for (Enemy* e : watched) {
        EXPECT_EQ(deaths[e], 1) << names[e] << " dies once";
        const int expected = names[e] == "Imp" ? 0 : 1;  // imps carry no loot
        EXPECT_EQ(loot[e], expected) << names[e];
        lootExpected += expected;
    }
    EXPECT_EQ(spawner->Alive(), 0);

    // The knight walks over every cloud and pickup and takes it.
    const int clouds = static_cast<int>(platform::FindObjectsOfType<EnemyDrop>().size());
    EXPECT_EQ(clouds, lootExpected);
    const int pickups = static_cast<int>(platform::FindObjectsOfType<Drop>().size());
    int taken = 0;
    for (Drop* pickup : platform::FindObjectsOfType<Drop>()) pickup->OnDropTaken.AddListener([&](const DropArgs&) { ++taken; });
    for (EnemyDrop* cloud : platform::FindObjectsOfType<EnemyDrop>()) {
        if (!cloud->IsCollected()) Walk(cloud->GetTransform()->Position());
    }
    for (Drop* pickup : platform::FindObjectsOfType<Drop>()) Walk(pickup->GetTransform()->Position());
    Walk(heroAt);
    StepSeconds(12.0);
    EXPECT_EQ(collectedClouds, lootExpected) << "every cloud reached the knight";
    EXPECT_EQ(taken, pickups) << "every pickup was taken once";

    // Nothing of the wave is left: no enemies, loot, pickups, shots or effects.
    EXPECT_TRUE(platform::FindObjectsOfType<EnemyDrop>(true).empty());
    EXPECT_TRUE(platform::FindObjectsOfType<Drop>(true).empty());
    EXPECT_TRUE(platform::FindObjectsOfType<Projectile>(true).empty());
    EXPECT_TRUE(platform::FindObjectsOfType<FollowAI>(true).empty());
    EXPECT_FALSE(health->IsDead());
}

}  // namespace
}  // namespace quillon::testing
