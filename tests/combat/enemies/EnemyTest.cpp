/*
 * Checks an enemy's life: scaling by rating, promotion to elite, the hit flash, defeat, and the
 * loot it leaves when destroyed. The fixture keeps the templates and materials that its enemies
 * refer to, and builds complete enemies with a body, a health component, a skin and an icon. Loot
 * is spawned in the course of the enemy's destruction, so those tests destroy the object, run a
 * frame and then count what is in the world. Forced drop chances and single-entry name lists
 * remove chance from the results.
 */
#include <gtest/gtest.h>

#include <memory>

#include "combat/CombatTestSupport.h"
#include "combat/ai/ProjectileAttackAI.h"
#include "combat/damage/Damagable.h"
#include "combat/drops/Drop.h"
#include "combat/drops/EnemyDrop.h"
#include "combat/enemies/Enemy.h"
#include "platform/app/Application.h"
#include "platform/content/Template.h"
#include "platform/rendering/Renderer.h"

namespace quillon::testing {
namespace {

class EnemyTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        // The two coin templates carry different amounts, 2 and 10, so the amount alone tells
        // which one was spawned.
        coins = MakeTemplate("Coins", [](platform::GameObject& go) { go.AddComponent<EnemyDrop>()->_amount = 2; });
        eliteCoins = MakeTemplate("EliteCoins", [](platform::GameObject& go) { go.AddComponent<EnemyDrop>()->_amount = 10; });
        mana = MakeTemplate("ManaPickup", [](platform::GameObject& go) { go.AddComponent<Drop>()->DropIdentifier = "mana"; });
        hp = MakeTemplate("HpPickup", [](platform::GameObject& go) { go.AddComponent<Drop>()->DropIdentifier = "hp"; });
        // Four separate materials, because the tests tell the looks apart by comparing pointers.
        own = std::make_shared<platform::Material>();
        elite = std::make_shared<platform::Material>();
        ally = std::make_shared<platform::Material>();
        hit = std::make_shared<platform::Material>();
    }
    // The templates go with the fixture: end the world first.
    void TearDown() override { Shutdown(); }
    // The root is built first and then moved into the Template, which owns it from then on.
    template <class F>
    static std::unique_ptr<platform::Template> MakeTemplate(const std::string& name, F build) {
        auto root = platform::GameObject::CreateTemplate(name);
        build(*root);
        return platform::Template::FromRoot(std::move(root));
    }
    // The Enemy component is added last, when the body, the icon and the optional gun already
    // exist. It receives plain pointers to the templates, so the fixture has to outlive it.
    Enemy* MakeEnemy(float maxHp = 10.0f, bool withShooter = false) {
        platform::GameObject* go = platform::Instantiate([&](platform::GameObject& o) {
            o.SetName("Grunt");
            o.SetTag(Enemy::ENEMY_TAG);
            auto* body = o.CreateChild("Body");
            body->AddComponent<Damagable>()->MaxHP = maxHp;
            auto* skin = body->AddComponent<platform::SkinnedMeshRenderer>();
            skin->SetSharedMaterial(own);
            auto* icon = o.CreateChild("EliteIcon");
            icon->SetActive(false);
            if (withShooter) o.CreateChild("Gun")->AddComponent<ProjectileAttackAI>();
            auto* e = o.AddComponent<Enemy>();
            e->Name = "Grunt";
            e->GoldCoins = coins.get();
            e->ManaDropPrefab = mana.get();
            e->HPDropPrefab = hp.get();
            e->EliteMat = elite;
            e->AllyMat = ally;
            e->hitMaterial = hit;
            e->mesh = skin;
            e->EliteIcon = icon;
            // With one entry in either list, a name picked at random can only come out as "Grim
            // the Bold".
            e->EliteFirstName = {"Grim"};
            e->EliteLastName = {"Bold"};
        });
        return go->GetComponent<Enemy>();
    }
    static Damagable* Health(Enemy* e) { return e->GetComponentInChildren<Damagable>(true); }
    static platform::Renderer* Skin(Enemy* e) { return e->GetComponentInChildren<platform::SkinnedMeshRenderer>(true); }
    template <class T>
    static int Count() {
        return static_cast<int>(platform::FindObjectsOfType<T>().size());
    }

    std::unique_ptr<platform::Template> coins, eliteCoins, mana, hp;
    std::shared_ptr<platform::Material> own, elite, ally, hit;
};

TEST_F(EnemyTest, UpgradeByMmrFollowsTheRaidCurve) {
    struct Case {
        int mmr;
        float expectedMaxHp;
    } cases[] = {{100, 100.0f}, {101, 100.0f}, {200, 100.0f}, {350, 100.0f * 1.030149f}, {1200, 100.0f * 1.218994f}};
    for (const Case& c : cases) {
        // A fresh enemy per case keeps one upgrade from stacking on another. Its health is set to
        // half so that a refill can be seen.
        Enemy* e = MakeEnemy(100.0f);
        Health(e)->CurrentHP = 50.0f;
        e->UpgradeByMMR(c.mmr, MaxHpUpgrade(2, 100, 200));
        EXPECT_NEAR(Health(e)->MaxHP, c.expectedMaxHp, 0.01f) << "mmr " << c.mmr;
        // Above 100 the upgrade is applied (0 included), which refills the health.
        EXPECT_FLOAT_EQ(Health(e)->CurrentHP, c.mmr <= 100 ? 50.0f : Health(e)->MaxHP) << "mmr " << c.mmr;
    }
}

TEST_F(EnemyTest, ZeroMmrStepSizeIsAContentErrorNotInfiniteHealth) {
    Enemy* e = MakeEnemy(100.0f);
    // The step size divides the rating, so 0 would give an infinite exponent. The upgrade is
    // skipped instead, and the log names both the setting and the enemy.
    e->UpgradeByMMR(1000, MaxHpUpgrade(2, 0, 200));
    EXPECT_FLOAT_EQ(Health(e)->MaxHP, 100.0f);
    EXPECT_TRUE(Logs().Contains("MmrStepSize 0"));
    EXPECT_TRUE(Logs().Contains("Grunt"));
}

TEST_F(EnemyTest, EliteHasFourfoldHealthItsLookIconScaleAndBiggerShots) {
    Enemy* e = MakeEnemy(10.0f, true);
    e->MakeElite();
    EXPECT_TRUE(e->IsElite());
    EXPECT_EQ(e->EliteName, "Grim the Bold");
    // Four times the 10 it was built with. Current health rises along with the maximum, so the
    // elite starts unhurt.
    EXPECT_FLOAT_EQ(Health(e)->MaxHP, 40.0f);
    EXPECT_FLOAT_EQ(Health(e)->CurrentHP, 40.0f);
    EXPECT_EQ(Skin(e)->GetSharedMaterial(), elite);
    EXPECT_TRUE(e->EliteIcon->ActiveSelf());
    EXPECT_FLOAT_EQ(e->GetTransform()->LocalScale().x, 2.0f);
    auto* gun = e->GetComponentInChildren<ProjectileAttackAI>();
    EXPECT_FLOAT_EQ(gun->DistanceToShoot, 13.0f);
    EXPECT_FLOAT_EQ(gun->ScaleProjectile.y, 1.0f);
}

TEST_F(EnemyTest, EliteWithoutNamesIsReportedAndNamedAfterTheEnemy) {
    Enemy* e = MakeEnemy();
    // The first names are still there: one empty list is enough to fall back to the plain Name,
    // and the promotion goes ahead regardless.
    e->EliteLastName.clear();
    e->MakeElite();
    EXPECT_EQ(e->EliteName, "Grunt");
    EXPECT_TRUE(e->IsElite());
    EXPECT_TRUE(Logs().Contains("has no elite first or last names"));
}

TEST_F(EnemyTest, DefeatIsRaisedFromTheHealthOnce) {
    Enemy* e = MakeEnemy();
    int defeats = 0;
    e->OnDefeated.AddListener([&] { ++defeats; });
    Health(e)->Hit(20.0f);
    // The first hit of 20 already exceeds the maximum of 10, so this one strikes a dead enemy and
    // must not raise the defeat again.
    Health(e)->Hit(5.0f);
    EXPECT_EQ(defeats, 1);
}

// Allies, enemies marked hasNoLoot and those killed by KillImmediateNoLoot leave nothing. An elite
// drops its own coins if it has them, 10 here, and otherwise the ordinary 2.
TEST_F(EnemyTest, LootOnDestroy) {
    enum class Way { Kill, Ally, KillNoLoot, NoLoot, Elite, EliteWithoutOwnDrop };
    struct Case {
        Way way;
        int coinsAmount;  // 0: no loot drop
        int pickups;
    } cases[] = {
        {Way::Kill, 2, 1}, {Way::Ally, 0, 0}, {Way::KillNoLoot, 0, 0}, {Way::NoLoot, 0, 0}, {Way::Elite, 10, 1}, {Way::EliteWithoutOwnDrop, 2, 1},
    };
    for (const Case& c : cases) {
        Enemy* e = MakeEnemy();
        e->ManaDropChance = 1.0f;
        e->HPDropChance = 1.0f;
        if (c.way == Way::Elite) e->_eliteDrop = eliteCoins.get();
        if (c.way == Way::Elite || c.way == Way::EliteWithoutOwnDrop) e->MakeElite();
        if (c.way == Way::Ally) {
            e->MakeAlly();
            e->GetGameObject()->SetTag("Player");
        }
        if (c.way == Way::NoLoot) e->hasNoLoot = true;
        int spawned = 0;
        int amount = 0;
        e->GoldCoinSpawned.Add([&](EnemyDrop* d) {
            ++spawned;
            // A null drop gives -1, which keeps it apart from 0, where the event was not raised at
            // all.
            amount = d ? d->Amount() : -1;
        });
        if (c.way == Way::KillNoLoot) {
            e->KillImmediateNoLoot();
        } else {
            platform::Object::Destroy(e->GetGameObject());
        }
        // Destroy is deferred, so the loot appears in the course of this frame. The frame also has
        // to run before the counters captured by the listener leave scope.
        StepFrames(1);
        EXPECT_EQ(spawned, c.coinsAmount ? 1 : 0) << static_cast<int>(c.way);
        EXPECT_EQ(amount, c.coinsAmount) << static_cast<int>(c.way);
        int manaPickups = 0;
        int hpPickups = 0;
        for (Drop* d : platform::FindObjectsOfType<Drop>()) {
            (d->DropIdentifier == "mana" ? manaPickups : hpPickups)++;
            // Immediate removal, so that the next case counts just its own pickups.
            platform::Object::DestroyImmediate(d->GetGameObject());
        }
        EXPECT_EQ(manaPickups, c.pickups) << "mana chance 1 always drops mana";
        EXPECT_EQ(hpPickups, 0) << "at most one pickup, and never health after mana";
        for (EnemyDrop* d : platform::FindObjectsOfType<EnemyDrop>()) platform::Object::DestroyImmediate(d->GetGameObject());
    }
}

TEST_F(EnemyTest, HealthPickupDropsWhenManaMisses) {
    Enemy* e = MakeEnemy();
    // A chance below 0 makes mana miss even on a roll of exactly 0, which leaves the health pickup
    // its turn.
    e->ManaDropChance = -1.0f;
    e->HPDropChance = 1.0f;
    platform::Object::Destroy(e->GetGameObject());
    StepFrames(1);
    ASSERT_EQ(Count<Drop>(), 1);
    EXPECT_EQ(platform::FindObjectsOfType<Drop>().front()->DropIdentifier, "hp");
}

TEST_F(EnemyTest, NothingDropsDuringShutdown) {
    Enemy* e = MakeEnemy();
    e->ManaDropChance = 1.0f;
    int spawned = 0;
    e->GoldCoinSpawned.Add([&](EnemyDrop*) { ++spawned; });
    // Quitting destroys the enemy too, but this must not put new objects into a world that is
    // ending.
    Engine().Quit();
    EXPECT_EQ(spawned, 0);
}

TEST_F(EnemyTest, HitFlashRestoresTheLookTheEnemyHasNow) {
    Enemy* e = MakeEnemy();
    e->HitEffect();
    EXPECT_EQ(Skin(e)->GetSharedMaterial(), hit);
    e->HitEffect();  // ignored while flashing
    // The look changes in the middle of a flash. If the flash put back the material it found at
    // its start, the enemy would return to its own look and lose the ally one.
    e->MakeAlly();
    StepSeconds(0.1);
    e->HitEffect();
    StepSeconds(0.2);
    EXPECT_EQ(Skin(e)->GetSharedMaterial(), ally) << "the ally look survives a flash that began before it";
    EXPECT_FALSE(e->enemyHitRunning);
    // A flash that begins after the change has to come back to the ally look as well.
    e->HitEffect();
    StepSeconds(0.3);
    EXPECT_EQ(Skin(e)->GetSharedMaterial(), ally);
}

TEST_F(EnemyTest, DisposeRunsOnceAndDropsRuntimeListeners) {
    Enemy* e = MakeEnemy();
    int defeats = 0;
    e->OnDefeated.AddListener([&] { ++defeats; });
    e->Dispose();
    e->Dispose();
    // This hit would kill, yet nobody hears of it: Dispose has cleared the OnDefeated listeners
    // and taken the enemy's own listener off the health's OnDeath.
    Health(e)->Hit(20.0f);
    EXPECT_EQ(defeats, 0);
    EXPECT_EQ(Health(e)->OnDeath.ListenerCount(), 0u);
}

}  // namespace
}  // namespace quillon::testing
