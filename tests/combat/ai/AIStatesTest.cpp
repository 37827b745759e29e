/*
 * Steps enemies and shooters through time by hand and checks when they attack and what their
 * projectiles carry. The first fixture builds an enemy without a navigation agent, so a test
 * raises the arrival event itself and the controller decides whether an attack follows. The second
 * fixture owns two templates, one a full projectile and one an empty object, and hands them to a
 * shooter whose firing methods the tests call directly. The turret test instead lets frames run
 * and moves the hero into range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "combat/CombatTestSupport.h"
#include "combat/ai/AIController.h"
#include "combat/ai/FollowAI.h"
#include "combat/ai/ProjectileAttackAI.h"
#include "combat/ai/SimpleAttackAI.h"
#include "combat/ai/SpawnAI.h"
#include "combat/ai/TurretAI.h"
#include "combat/damage/Damager.h"
#include "combat/projectiles/SimpleProjectile.h"
#include "combat/targeting/TagTargeterRandom.h"
#include "combat/targeting/Targeter.h"
#include "platform/content/Template.h"
#include "platform/particles/ParticleSystem.h"

namespace quillon::testing {
namespace {

// An enemy whose follow state has no agent: arrivals are raised by the test.
class AIControllerTest : public CombatFixture {
protected:
    // The one variation value fills both the minimum and the maximum, so the default of zero gives
    // the timing tests a rate they can count on.
    AIController* MakeEnemy(float attackRate = 2.0f, float variation = 0.0f) {
        platform::GameObject* go = platform::Instantiate([&](platform::GameObject& o) {
            o.SetName("Grunt");
            o.SetTag("Enemy");
            auto* ai = o.AddComponent<AIController>();
            ai->FollowState = o.AddComponent<FollowAI>();
            ai->SpawnState = o.AddComponent<SpawnAI>();
            auto* attack = o.AddComponent<SimpleAttackAI>();
            ai->AttackState = attack;
            ai->AttackRate = attackRate;
            ai->AttackRateVariationMin = variation;
            ai->AttackRateVariationMax = variation;
        });
        auto* ai = go->GetComponent<AIController>();
        go->GetComponent<SimpleAttackAI>()->OnAttack.AddListener([this] { ++attacks; });
        return ai;
    }
    // Reports an arrival the way the follow state does: once until resumed.
    static void Arrive(AIController* ai) {
        FollowAI* follow = ai->FollowState.Get();
        if (follow->HasReported()) return;
        // The flag goes up before the event is raised. Were it set afterwards, a listener that
        // resumes the follow state during the event would have its cleared flag raised again, and
        // the guard above would swallow the next arrival.
        follow->_flag = true;
        follow->ReachedDestination.Invoke();
    }
    int attacks = 0;
};

TEST_F(AIControllerTest, NoAttackDuringTheSpawnStateThenOneEveryAttackRate) {
    AIController* ai = MakeEnemy(2.0f);
    StepFrames(1);
    Arrive(ai);
    EXPECT_EQ(attacks, 0) << "arrivals while spawning are ignored";
    StepSeconds(1.7);
    Arrive(ai);
    EXPECT_EQ(attacks, 0);
    // Brings the total to about 1.87 s, by which time the spawn state must be over.
    StepSeconds(0.15);
    EXPECT_FALSE(ai->_spawn);
    EXPECT_FALSE(ai->FollowState->HasReported()) << "Resume clears the arrival, so a near enemy arrives again";
    Arrive(ai);
    EXPECT_EQ(attacks, 1);
    // Still in reach: the next arrival waits for the attack rate.
    for (int i = 0; i < 100; ++i) {
        StepFrames(1);
        Arrive(ai);
    }
    EXPECT_EQ(attacks, 1) << "1.67 s after the first attack";
    // 100 frames at 60 per second make 1.67 s, and 0.4 s more makes 2.07 s, just past the attack
    // rate of 2 s.
    StepSeconds(0.4);
    Arrive(ai);
    EXPECT_EQ(attacks, 2);
}

TEST_F(AIControllerTest, AttackRateIsDrawnOncePerEnemy) {
    std::set<float> rates;
    for (int i = 0; i < 8; ++i) {
        AIController* ai = MakeEnemy(2.0f, 0.2f);
        StepFrames(1);
        // A variation of 0.2 on a rate of 2.0 spans 2.0 * 0.8 = 1.6 to 2.0 * 1.2 = 2.4; the 1e-4
        // allows for float rounding.
        EXPECT_GE(ai->AttackRate, 1.6f - 1e-4f);
        EXPECT_LE(ai->AttackRate, 2.4f + 1e-4f);
        // Read after the first frame, when the draw has been made; a draw repeated on later frames
        // would change it.
        const float rate = ai->AttackRate;
        StepFrames(5);
        EXPECT_FLOAT_EQ(ai->AttackRate, rate);
        rates.insert(rate);
    }
    // Two enemies may draw the same value by chance, so the test asks for more than one distinct
    // rate rather than eight.
    EXPECT_GT(rates.size(), 1u);
}

class ProjectileAttackAITest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        auto root = platform::GameObject::CreateTemplate("Bolt");
        root->AddComponent<SimpleProjectile>();
        root->CreateChild("Hurt")->AddComponent<Damager>()->Damage = 5.0f;
        root->AddComponent<TagTargeterRandom>()->Tag = "Player";
        root->AddComponent<platform::ParticleSystem>();
        bolt = platform::Template::FromRoot(std::move(root));
        // With no components added, this template serves both as something to spawn and as a
        // projectile that has no Damager.
        auto empty = platform::GameObject::CreateTemplate("Spawnling");
        spawnling = platform::Template::FromRoot(std::move(empty));
    }
    ProjectileAttackAI* MakeShooter(bool withTarget = true) {
        platform::GameObject* hero = Make("Hero", "Player", platform::Vector3(0, 0, 10));
        platform::GameObject* go = platform::Instantiate([&](platform::GameObject& o) {
            o.SetName("Archer");
            auto* t = o.AddComponent<Targeter>();
            // Writing the target directly skips any search. Without it the Targeter is still there
            // but is given nothing to point at.
            if (withTarget) t->_target = hero->GetTransform();
            auto* shooter = o.AddComponent<ProjectileAttackAI>();
            shooter->Target = t;
            shooter->ProjectilePrefab = bolt.get();
            shooter->enemyPrefab = spawnling.get();
            // Makes Attack fire at once; when it is true the shot waits for Peek.
            shooter->WaitForAnimation = false;
        });
        return go->GetComponent<ProjectileAttackAI>();
    }
    // Shooters get bare pointers from get(), so these owners have to outlive any shooter that may
    // still fire.
    std::unique_ptr<platform::Template> bolt;
    std::unique_ptr<platform::Template> spawnling;
};

TEST_F(ProjectileAttackAITest, DamageUpgradeReachesLaterShotsOnly) {
    ProjectileAttackAI* shooter = MakeShooter();
    // The key is matched in spite of its spaces and capitals, and 5 + 3 gives the 8 expected on
    // the shot.
    shooter->Upgrade(" Dam age ", 3.0f);
    platform::GameObject* first = shooter->InstantiateProjectile();
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->GetComponentInChildren<Damager>(true)->Damage, 8.0f);
    shooter->Upgrade("speed", 100.0f);
    shooter->Reset();
    EXPECT_FLOAT_EQ(first->GetComponentInChildren<Damager>(true)->Damage, 8.0f) << "a reset leaves fired shots";
    platform::GameObject* second = shooter->InstantiateProjectile();
    EXPECT_FLOAT_EQ(second->GetComponentInChildren<Damager>(true)->Damage, 5.0f);
    EXPECT_FLOAT_EQ(shooter->OriginalValues().at("damage"), 5.0f);
}

TEST_F(ProjectileAttackAITest, ATemplateWithoutDamagerReportsZero) {
    ProjectileAttackAI* shooter = MakeShooter();
    shooter->ProjectilePrefab = spawnling.get();
    EXPECT_FLOAT_EQ(shooter->OriginalValues().at("damage"), 0.0f);
    EXPECT_NE(shooter->InstantiateProjectile(), nullptr);
    shooter->ProjectilePrefab = nullptr;
    EXPECT_FLOAT_EQ(shooter->OriginalValues().at("damage"), 0.0f);
}

TEST_F(ProjectileAttackAITest, ConvertedShooterFiresBlueShotsThatHurtEnemies) {
    ProjectileAttackAI* shooter = MakeShooter();
    shooter->OverrideProjectileDamager = "Enemy";
    platform::GameObject* shot = shooter->InstantiateProjectile();
    ASSERT_NE(shot, nullptr);
    // Comparing the whole list also rejects a leftover tag beside the new one. The targeter's tag
    // has to change too, or the shot would seek the player.
    EXPECT_EQ(shot->GetComponentInChildren<Damager>(true)->Tags, std::vector<std::string>{"Enemy"});
    EXPECT_EQ(shot->GetComponent<TagTargeterRandom>()->Tag, "Enemy");
    const platform::Color c = shot->GetComponent<platform::ParticleSystem>()->Main().StartColor;
    EXPECT_FLOAT_EQ(c.b, 1.0f);
    EXPECT_FLOAT_EQ(c.r, 0.0f);
}

TEST_F(ProjectileAttackAITest, NoTargetNoShot) {
    ProjectileAttackAI* shooter = MakeShooter(false);
    int attacks = 0;
    shooter->OnAttack.AddListener([&] { ++attacks; });
    shooter->Attack();
    EXPECT_EQ(attacks, 1) << "the attack is still played";
    EXPECT_TRUE(platform::FindObjectsOfType<SimpleProjectile>().empty()) << "nothing flies toward infinity";
}

TEST_F(ProjectileAttackAITest, WaitForAnimationFiresOnPeekAndSpawnersSpawnNearby) {
    ProjectileAttackAI* shooter = MakeShooter();
    shooter->WaitForAnimation = true;
    shooter->Attack();
    EXPECT_TRUE(platform::FindObjectsOfType<SimpleProjectile>().empty());
    shooter->Peek();
    EXPECT_EQ(platform::FindObjectsOfType<SimpleProjectile>().size(), 1u);
    shooter->spawner = true;
    platform::GameObject* spawned = shooter->SpawnEnemy(*spawnling);
    ASSERT_NE(spawned, nullptr);
    const platform::Vector3 p = spawned->GetTransform()->Position();
    // The archer was never moved, so limits of 6 on x and z around the origin are limits around
    // the archer.
    EXPECT_LE(std::abs(p.x), 6.0f);
    EXPECT_LE(std::abs(p.z), 6.0f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
}

TEST_F(ProjectileAttackAITest, TurretKeepsItsFacingWithoutTargetAndFiresInRange) {
    // The hero stands on +x while the tower starts facing +z, so a turn towards the target shows
    // up as forward.x reaching 1.
    platform::GameObject* hero = Make("Hero", "Player", platform::Vector3(20, 0, 0));
    platform::GameObject* go = platform::Instantiate([&](platform::GameObject& o) {
        o.SetName("Tower");
        auto* t = o.AddComponent<Targeter>();
        auto* turret = o.AddComponent<TurretAI>();
        turret->Target = t;
        turret->ProjectilePrefab = bolt.get();
        turret->WaitForAnimation = false;
    });
    auto* turret = go->GetComponent<TurretAI>();
    StepFrames(30);
    EXPECT_TRUE(platform::FindObjectsOfType<SimpleProjectile>().empty());
    const platform::Vector3 forward = go->GetTransform()->Forward();
    EXPECT_TRUE(std::isfinite(forward.x) && std::isfinite(forward.z));
    EXPECT_NEAR(forward.z, 1.0f, 1e-4f) << "no target: the facing is kept";
    turret->Target->_target = hero->GetTransform();
    StepFrames(1);
    EXPECT_NEAR(go->GetTransform()->Forward().x, 1.0f, 1e-3f) << "it faces the target";
    EXPECT_TRUE(platform::FindObjectsOfType<SimpleProjectile>().empty()) << "20 units is beyond DistanceToShoot";
    hero->GetTransform()->SetPosition(platform::Vector3(5, 0, 0));
    StepFrames(1);
    EXPECT_EQ(platform::FindObjectsOfType<SimpleProjectile>().size(), 1u);
    StepFrames(30);
    // At 60 frames per second 30 frames are half a second. The bound is an upper one because the
    // first shot may already be gone by then.
    EXPECT_LE(platform::FindObjectsOfType<SimpleProjectile>().size(), 1u) << "one shot per FireRate";
}

}  // namespace
}  // namespace quillon::testing
