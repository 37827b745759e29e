/*
 * Checks how each kind of targeter picks a transform or a point, and what it answers when there is
 * nothing to pick. Target gives the chosen transform or null, while Position gives a point, which
 * is infinite for a plain targeter without a target but finite for those that aim ahead or at
 * random. The tag tests place objects at known distances and control the search radius and the
 * time a choice is kept, as both change while frames run. Tests with random choices fix the seed
 * first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "combat/CombatTestSupport.h"
#include "combat/targeting/BoxCastTargeter.h"
#include "combat/targeting/PickTargeterByPlatform.h"
#include "combat/targeting/RandomPointTargeter.h"
#include "combat/targeting/StaticTagTargeter.h"
#include "combat/targeting/TagTargeterRandom.h"
#include "combat/targeting/TagTargeterRandomForBomb.h"
#include "combat/targeting/TransformForwardTargeter.h"
#include "platform/app/Application.h"
#include "platform/math/Random.h"
#include "platform/math/VectorMath.h"
#include "platform/physics/BoxCollider.h"

namespace quillon::testing {
namespace {

using platform::Vector3;

class TargeterTest : public CombatFixture {};

TEST_F(TargeterTest, WithoutATargetThePositionIsTheNoTargetPoint) {
    auto* targeter = MakeWith<Targeter>("Aim");
    EXPECT_EQ(targeter->Target(), nullptr);
    const Vector3 p = targeter->Position();
    // The no-target point is infinite on each axis, negative at least in x, so IsFinitePoint can
    // tell it from a real position.
    EXPECT_TRUE(std::isinf(p.x) && p.x < 0 && std::isinf(p.y) && std::isinf(p.z));
    EXPECT_FALSE(Targeter::IsFinitePoint(p));

    platform::GameObject* target = Make("Dummy", "Enemy", {1, 2, 3});
    targeter->_target = target->GetTransform();
    EXPECT_EQ(targeter->Position(), Vector3(1, 2, 3));
}

TEST_F(TargeterTest, StaticTagTargeterFindsItsTagOnceOneExists) {
    auto* targeter = MakeWith<StaticTagTargeter>("Aim");
    targeter->Tag = "Player";
    StepFrames();
    // Finding nothing does not end the search: the frame after a matching object appears picks it
    // up.
    EXPECT_EQ(targeter->Target(), nullptr);
    platform::GameObject* hero = Make("Hero", "Player", {4, 0, 0});
    StepFrames();
    EXPECT_EQ(targeter->Target(), hero->GetTransform());
    EXPECT_EQ(targeter->Position(), Vector3(4, 0, 0));
}

// The choice rules of TagTargeterRandom, by radius and preference.
struct ChoiceCase {
    const char* name;
    // A negative radius means no limit.
    float searchRadius;
    bool preferClosest;
    int expected;  // index into the objects made (far 0 at 5, near 1 at 2, tie 2 at 2 on the other side), -1 none
};

class TagTargeterChoice : public TargeterTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(TagTargeterChoice, ChoosesByTheRules) {
    const ChoiceCase& c = GetParam();
    // Creation order matters: Near and Tie are both 2 away, and the tie goes to the one found
    // first.
    platform::GameObject* objects[] = {Make("Far", "Enemy", {5, 0, 0}), Make("Near", "Enemy", {2, 0, 0}),
                                       Make("Tie", "Enemy", {-2, 0, 0})};
    auto* targeter = MakeWith<TagTargeterRandom>("Aim");
    targeter->Tag = "Enemy";
    targeter->searchRadius = c.searchRadius;
    // Stops the radius from growing, so that it stays at the value of the row.
    targeter->increaseSearchRaiudPerSecond = 0.0f;
    targeter->preferClosest = c.preferClosest;
    platform::Transform* chosen = targeter->Target();
    if (c.expected < 0) {
        EXPECT_EQ(chosen, nullptr);
    } else {
        EXPECT_EQ(chosen, objects[c.expected]->GetTransform());
    }
}

// When the closest is preferred, a nearest object out of reach means null. Otherwise the last one
// found in reach wins: with 3 those are Near and Tie, with 5.5 all three, and both rows give Tie,
// index 2.
INSTANTIATE_TEST_SUITE_P(
    Rules, TagTargeterChoice,
    ::testing::Values(ChoiceCase{"UnlimitedNearestFirstFoundWinsTies", -1.0f, true, 1},
                      ChoiceCase{"RadiusHoldingTheNearest", 3.0f, true, 1},
                      ChoiceCase{"NearestBeyondTheRadiusMeansNone", 1.0f, true, -1},
                      ChoiceCase{"NotClosestWithRadiusTakesTheLastFoundInReach", 3.0f, false, 2},
                      ChoiceCase{"NotClosestWithRadiusOnlyTheFarOneInReach", 5.5f, false, 2},
                      ChoiceCase{"NotClosestNothingInReach", 1.0f, false, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TargeterTest, TagTargeterWithoutPreferenceAndRadiusCanChooseAnyObject) {
    platform::Random::InitState(7);
    Make("A", "Enemy", {1, 0, 0});
    Make("B", "Enemy", {9, 0, 0});
    auto* targeter = MakeWith<TagTargeterRandom>("Aim");
    targeter->Tag = "Enemy";
    targeter->preferClosest = false;
    // With no holding time each call chooses afresh. No frame is stepped, so the radius stays at
    // its negative start and both objects are in reach.
    targeter->ChangeTartgetsAfter = 0.0f;
    std::set<platform::Transform*> seen;
    for (int i = 0; i < 64; ++i) seen.insert(targeter->Target());
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(TargeterTest, TagTargeterKeepsItsChoiceForFiveSecondsUnlessItIsDestroyed) {
    platform::GameObject* first = Make("First", "Enemy", {4, 0, 0});
    auto* targeter = MakeWith<TagTargeterRandom>("Aim");
    targeter->Tag = "Enemy";
    // After one frame the radius is still below zero and so without limit, which is why First is
    // found at distance 4.
    StepFrames();
    ASSERT_EQ(targeter->Target(), first->GetTransform());
    platform::GameObject* nearer = Make("Nearer", "Enemy", {1, 0, 0});
    StepSeconds(4.5);
    EXPECT_EQ(targeter->Target(), first->GetTransform()) << "kept for 5 s";
    StepSeconds(1.0);
    // After 5 s the radius (from -1 growing 0.5/s) is about 1.75: only the nearer one is in reach.
    EXPECT_EQ(targeter->Target(), nearer->GetTransform());
    // Losing the target forces a new choice before the next 5 s are over. Only First is left, at
    // distance 4 against a radius of about 1.75.
    platform::Destroy(nearer);
    StepFrames();
    EXPECT_EQ(targeter->Target(), nullptr) << "the nearest is beyond the radius: nothing";
}

TEST_F(TargeterTest, SearchRadiusGrowsFromMinusOneWithoutLimit) {
    auto* targeter = MakeWith<TagTargeterRandom>("Aim");
    StepSeconds(6.0);
    // -1 + 0.5 * 6 = 2, so the radius passes through zero and goes on growing.
    EXPECT_NEAR(targeter->searchRadius, -1.0f + 0.5f * 6.0f, 0.05f);
}

TEST_F(TargeterTest, BombTargeterWithNothingToChooseAimsWithinItsRadius) {
    platform::Random::InitState(3);
    auto* targeter = MakeWith<TagTargeterRandomForBomb>("Aim", "Untagged", {10, 0, 10});
    targeter->Tag = "Enemy";
    // The sign is ignored when a random point is drawn, so -4 gives points up to 4 units away.
    targeter->searchRadius = -4.0f;
    // With no Enemy in the scene the targeter falls back to its own transform instead of null.
    EXPECT_EQ(targeter->Target(), targeter->GetTransform());
    for (int i = 0; i < 32; ++i) {
        const Vector3 p = targeter->Position();
        EXPECT_LE(platform::VectorMath::Distance(p, {10, 0, 10}), 4.0f + 1e-4f);
        EXPECT_FLOAT_EQ(p.y, 0.0f);
    }
    targeter->searchRadius = 0.0f;
    // A radius of 0 leaves its own position as the single possible point.
    EXPECT_EQ(targeter->Position(), Vector3(10, 0, 10));
    platform::GameObject* enemy = Make("Enemy", "Enemy", {12, 0, 10});
    // Drops the hold on the earlier choice, so the new enemy is taken at once. It is 2 units away,
    // and the radius of 0 does not rule it out.
    targeter->ChangeTartgetsAfter = 0.0f;
    EXPECT_EQ(targeter->Position(), enemy->GetTransform()->Position());
}

TEST_F(TargeterTest, ForwardAndBoxCastTargetersAimOneUnitAhead) {
    platform::GameObject* hand = Make("Hand", "Untagged", {1, 1, 1});
    auto* forward = MakeWith<TransformForwardTargeter>("Forward");
    forward->TargetForward = hand->GetTransform();
    EXPECT_EQ(forward->Target(), nullptr);
    // The unrotated hand faces +z, so one unit ahead of (1, 1, 1) is (1, 1, 2). A point is given
    // although Target is null.
    EXPECT_EQ(forward->Position(), Vector3(1, 1, 2));

    auto* box = MakeWith<BoxCastTargeter>("Box");
    box->TargetForward = hand->GetTransform();
    box->Tag = "Enemy";
    EXPECT_EQ(box->Target(), nullptr);
    EXPECT_EQ(box->Position(), Vector3(1, 1, 2));
    platform::GameObject* wall = Make("Wall", "Untagged", {1, 1, 6});
    wall->AddComponent<platform::BoxCollider>();
    // Placed half a unit to the side of the hand's line at x = 1 and behind the wall, so that the
    // width of the box decides whether it is hit.
    platform::GameObject* enemy = Make("Enemy", "Enemy", {1.5f, 1, 10});
    enemy->AddComponent<platform::BoxCollider>();
    StepFrames();
    // The ray meets the untagged wall first; the box cast does too: nothing tagged Enemy.
    EXPECT_EQ(box->Target(), nullptr);
    platform::Destroy(wall);
    StepFrames();
    EXPECT_EQ(box->Target(), enemy->GetTransform()) << "the box reaches what the ray misses";
    // Finding a target does not move the aim point; it stays one unit ahead of the hand.
    EXPECT_EQ(box->Position(), Vector3(1, 1, 2));
}

TEST_F(TargeterTest, RandomPointsLieInTheRing) {
    platform::Random::InitState(11);
    auto* targeter = MakeWith<RandomPointTargeter>("Ring", "Untagged", {0, 2, 0});
    // Points must keep between 3 and 6 units from the targeter and stay at its height of 2.
    targeter->minimumDistance = 3.0f;
    targeter->radius = 6.0f;
    for (int i = 0; i < 64; ++i) {
        const Vector3 p = targeter->Position();
        const float d = platform::VectorMath::Distance(p, {0, 2, 0});
        EXPECT_GE(d, 3.0f - 1e-4f);
        EXPECT_LE(d, 6.0f + 1e-4f);
        EXPECT_FLOAT_EQ(p.y, 2.0f);
    }
}

TEST_F(TargeterTest, PickTargeterByPlatformUsesTheRunningPlatformsEntryOnly) {
    platform::Application::SetPlatform(platform::RuntimePlatform::Linux);
    auto* aim = MakeWith<Targeter>("Aim");
    aim->_target = Make("T", "Enemy", {3, 0, 0})->GetTransform();
    auto* pick = MakeWith<PickTargeterByPlatform>("Pick");
    // Both entries share the same working targeter, so the platform alone decides the outcome: the
    // Android entry is passed over on Linux and the result is the no-target point.
    pick->targeters.push_back({aim, platform::RuntimePlatform::Android});
    EXPECT_EQ(pick->Target(), nullptr);
    EXPECT_FALSE(Targeter::IsFinitePoint(pick->Position()));
    pick->targeters.push_back({aim, platform::RuntimePlatform::Linux});
    EXPECT_EQ(pick->Position(), Vector3(3, 0, 0));
}

}  // namespace
}  // namespace quillon::testing
