/*
 * Runs a follower on a walkable floor towards a hero and checks how often it recomputes its path
 * and how it goes from walking to attacking. MakeFollower sets the target by hand and pins speed
 * and stopping distance, so timings can be worked out in advance. With a controller, the spawn
 * state holds the enemy first, then the walk leads to an arrival and the arrival to attacks;
 * without one the follow state runs alone.
 */
#include <gtest/gtest.h>

#include "combat/CombatTestSupport.h"
#include "combat/ai/AIController.h"
#include "combat/ai/FollowAI.h"
#include "combat/ai/SimpleAttackAI.h"
#include "combat/ai/SpawnAI.h"
#include "combat/targeting/Targeter.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/math/VectorMath.h"
#include "platform/navigation/NavMeshSource.h"

namespace quillon::testing {
namespace {

// A 80 x 80 walkable floor with the hero at its centre.
class FollowAITest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        // The floor reaches 40 units from the centre, so the farthest start, z = -30, still lies
        // on it.
        Make("Floor")->AddComponent<platform::NavMeshSource>()->Size = {80, 0, 80};
        hero = Make("Hero", "Player");
    }
    FollowAI* MakeFollower(platform::Vector3 at, bool withController) {
        platform::GameObject* go = platform::Instantiate([&](platform::GameObject& o) {
            o.SetName("Grunt");
            o.SetTag("Enemy");
            o.GetTransform()->SetPosition(at);
            o.AddComponent<platform::NavMeshAgent>();
            auto* t = o.AddComponent<Targeter>();
            t->_target = hero->GetTransform();
            auto* follow = o.AddComponent<FollowAI>();
            follow->Targeter = t;
            follow->SpeedVariance = 0.0f;
            follow->MaxSpeed = 4.0f;
            follow->Acceleration = 20.0f;
            follow->StoppingDistance = 1.5f;
            follow->MatchRotation = true;
            if (withController) {
                auto* ai = o.AddComponent<AIController>();
                ai->FollowState = follow;
                ai->SpawnState = o.AddComponent<SpawnAI>();
                ai->AttackState = o.AddComponent<SimpleAttackAI>();
                ai->AttackRateVariationMin = 0.0f;
                ai->AttackRateVariationMax = 0.0f;
            }
        });
        return go->GetComponent<FollowAI>();
    }
    platform::GameObject* hero = nullptr;
};

TEST_F(FollowAITest, FarFollowersRepathEveryDistanceOverFifteenSeconds) {
    struct Case {
        float distance;
        int minRepaths;
        int maxRepaths;
    } cases[] = {{30.0f, 2, 4}, {10.0f, 239, 241}};
    // 30 units / 15 gives a repath every 2 s, about two in 4 s. At 10 units it repaths on about
    // each of the 240 frames instead, so the division does not apply that close.
    for (const Case& c : cases) {
        FollowAI* follow = MakeFollower(platform::Vector3(0, 0, -c.distance), false);
        StepFrames(1);
        follow->Stop();  // hold the distance
        // Cleared here so that a path made on the first frame stays out of the count for the 4 s.
        follow->RepathCount = 0;
        StepSeconds(4.0);
        EXPECT_GE(follow->RepathCount, c.minRepaths) << c.distance;
        EXPECT_LE(follow->RepathCount, c.maxRepaths) << c.distance;
        platform::Object::DestroyImmediate(follow->GetGameObject());
    }
}

TEST_F(FollowAITest, AnEnemyWalksUpTurnsAndAttacksAfterItsSpawnState) {
    FollowAI* follow = MakeFollower(platform::Vector3(0, 0, -10), true);
    // It starts facing away from the hero.
    follow->GetTransform()->SetRotation(platform::Quaternion(0, 0, 1, 0));
    auto* ai = follow->GetComponent<AIController>();
    int attacks = 0;
    follow->GetComponent<SimpleAttackAI>()->OnAttack.AddListener([&] { ++attacks; });
    StepSeconds(1.7);
    EXPECT_EQ(attacks, 0);
    EXPECT_LT(platform::VectorMath::Distance(follow->GetTransform()->Position(), platform::Vector3(0, 0, -10)), 0.3f)
        << "it stays put while spawning";
    // Stopping 1.5 short of the hero leaves 8.5 units, about 2.1 s at speed 4, so 6 s covers the
    // walk, the turn and a first attack.
    StepSeconds(6.0);
    EXPECT_GE(attacks, 1);
    EXPECT_LE(platform::VectorMath::Distance(follow->GetTransform()->Position(), hero->GetTransform()->Position()), 2.5f);
    EXPECT_GT(follow->GetTransform()->Forward().z, 0.9f) << "it faces the hero when it attacks";
    EXPECT_EQ(ai->AttackCount, attacks);
    // 4.1 s at one attack per 2 s adds two to the one or more already counted.
    StepSeconds(4.1);
    EXPECT_GE(attacks, 3) << "one attack every 2 s while in reach";
}

}  // namespace
}  // namespace quillon::testing
