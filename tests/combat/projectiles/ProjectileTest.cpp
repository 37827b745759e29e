/*
 * Launches each kind of projectile and follows it to its end: flight, arrival, explosion or
 * strike, and removal. Aim reaches a projectile either through UpdateTarget or through a Targeter
 * in TargetingMechanism, and the tests cover both, including a targeter that has nothing to aim
 * at. Timing is checked by stepping simulated seconds, so the expected positions follow from speed
 * times time. Projectiles remove themselves, so their end is checked by looking up the name, which
 * must no longer be found.
 */
#include <gtest/gtest.h>

#include "combat/CombatTestSupport.h"
#include "combat/damage/Damager.h"
#include "combat/projectiles/BombProjectile.h"
#include "combat/projectiles/MagicMissle.h"
#include "combat/projectiles/PointTargetProjectile.h"
#include "combat/projectiles/SimpleProjectile.h"
#include "platform/math/QuaternionMath.h"
#include "platform/math/Random.h"
#include "platform/math/VectorMath.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"

namespace quillon::testing {
namespace {

using platform::Vector3;
using platform::VectorMath;

class ProjectileTest : public CombatFixture {
protected:
    // The targeter points at a new object tagged Enemy, so the point stays tied to a real
    // transform in the scene.
    Targeter* AimAt(Vector3 point) {
        auto* targeter = MakeWith<Targeter>("Aim");
        targeter->_target = Make("Mark", "Enemy", point)->GetTransform();
        return targeter;
    }
    // With _target left unset, Position gives the infinite no-target point, which must not leak
    // into a projectile's own position.
    Targeter* AimAtNothing() { return MakeWith<Targeter>("Nothing"); }
};

TEST_F(ProjectileTest, SimpleProjectileSpeedVariesWithinItsRange) {
    // A fixed seed makes the forty drawn speeds the same on each run. The accepted range is 15
    // plus or minus 1.5.
    platform::Random::InitState(5);
    for (int i = 0; i < 40; ++i) {
        auto* shot = platform::Instantiate([](platform::GameObject& go) { go.AddComponent<SimpleProjectile>(); })
                         ->GetComponent<SimpleProjectile>();
        EXPECT_GE(shot->Speed, 13.5f);
        EXPECT_LE(shot->Speed, 16.5f);
    }
}

TEST_F(ProjectileTest, SimpleProjectileReachesItsPointOnceAndIsRemoved) {
    auto* shot = MakeWith<SimpleProjectile>("Shot");
    // The shot destroys itself on arrival, which would leave the raw pointer dangling; the Ref
    // yields null once its object is gone.
    platform::Ref<SimpleProjectile> alive = shot;
    shot->Speed = 10.0f;
    shot->SpeedVariation = 0.0f;
    int reached = 0, destroyed = 0;
    shot->OnReachedTarget.AddListener([&] { ++reached; });
    shot->OnAboutToBeDestroyed.AddListener([&] { ++destroyed; });
    shot->UpdateTarget({5, 0, 0}, true);
    StepSeconds(0.3);
    // 10 units per second for 0.3 s is 3 units. The next 0.4 s would take it to 7, past the point
    // at 5, so it has arrived by then.
    EXPECT_NEAR(shot->GetTransform()->Position().x, 3.0f, 0.2f);
    StepSeconds(0.4);
    EXPECT_EQ(reached, 1);
    // The shot removed itself on arrival; asking again (when it is still there) changes nothing.
    if (SimpleProjectile* live = alive.Get()) live->WaitAndDestroy();
    EXPECT_EQ(destroyed, 1) << "WaitAndDestroy runs once";
    EXPECT_EQ(platform::GameObject::Find("Shot"), nullptr);
}

TEST_F(ProjectileTest, SimpleProjectileWithoutAUsablePointFliesForward) {
    platform::GameObject* go = Make("Shot");
    go->GetTransform()->SetRotation(platform::QuaternionMath::Euler(0, 90, 0));  // facing +x
    auto* shot = go->AddComponent<SimpleProjectile>();
    shot->Speed = 15.0f;  // Awake already drew a varied speed
    shot->SpeedVariation = 0.0f;
    shot->UpdateTarget(Targeter::NO_TARGET, false);
    StepSeconds(1.0);
    const Vector3 p = go->GetTransform()->Position();
    EXPECT_NEAR(p.x, 15.0f, 1.0f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
    // Steering towards the infinite no-target point could turn the position infinite or NaN.
    EXPECT_TRUE(Targeter::IsFinitePoint(p));

    auto* never = MakeWith<SimpleProjectile>("Never");
    StepSeconds(1.0);
    // This shot keeps its drawn speed of at least 13.5, so one second carries it beyond 10.
    EXPECT_GT(never->GetTransform()->Position().z, 10.0f) << "never aimed: ahead, not to the origin";
}

TEST_F(ProjectileTest, MagicMissleOvershootsAnAimedPointAtItsOwnHeight) {
    platform::GameObject* go = Make("Missile", "Untagged", {0, 1, 0});
    auto* missile = go->AddComponent<MagicMissle>();
    // With false the aim point is pushed 60 units further along the level direction, from x = 2 to
    // 62, and its height becomes the missile's own 1 instead of 3. With true, as below, x stays at
    // 2.
    missile->UpdateTarget({2, 3, 0}, false);
    EXPECT_NEAR(missile->target.x, 62.0f, 1e-4f);
    EXPECT_NEAR(missile->target.y, 1.0f, 1e-4f);
    missile->UpdateTarget({2, 3, 0}, true);
    EXPECT_NEAR(missile->target.x, 2.0f, 1e-4f);
}

TEST_F(ProjectileTest, MagicMissleWithoutAUsablePointFliesForward) {
    // The first pass has no targeter at all, the second has one without a target; both must fall
    // back to the point straight ahead.
    for (bool withTargeter : {false, true}) {
        platform::GameObject* go = Make("Missile", "Untagged", {0, 1, 0});
        auto* missile = go->AddComponent<MagicMissle>();
        if (withTargeter) missile->TargetingMechanism = AimAtNothing();
        StepFrames();
        EXPECT_TRUE(Targeter::IsFinitePoint(missile->target));
        EXPECT_NEAR(missile->target.z, MagicMissle::FORWARD_RANGE, 1e-3f);
        StepSeconds(1.0);
        EXPECT_TRUE(Targeter::IsFinitePoint(go->GetTransform()->Position()));
        EXPECT_GT(go->GetTransform()->Position().z, 10.0f);
        // Each pass makes an object called Missile, so the old one is removed before the next is
        // made.
        platform::Destroy(go);
        StepFrames();
    }
}

TEST_F(ProjectileTest, MagicMissleStartAimOverridesTheSpawnerAndItHitsItsTarget) {
    Targeter* aim = AimAt({0, 0, 6});
    platform::GameObject* go = Make("Missile");
    auto* missile = go->AddComponent<MagicMissle>();
    missile->TargetingMechanism = aim;
    missile->UpdateTarget({50, 0, 0}, false);  // the spawner's aim, before the start
    StepFrames();
    // The start replaces (50, 0, 0) with the targeter's point and adds no overshoot: z is 6, not
    // 66.
    EXPECT_NEAR(missile->target.z, 6.0f, 1e-4f);
    StepSeconds(2.0);
    EXPECT_EQ(platform::GameObject::Find("Missile"), nullptr) << "hit and removed";
}

TEST_F(ProjectileTest, MagicMissleAimedStraightDownHitsInsteadOfHovering) {
    platform::GameObject* go = Make("Missile", "Untagged", {2, 5, 2});
    auto* missile = go->AddComponent<MagicMissle>();
    StepFrames();  // its start aims ahead; aim it below itself afterwards
    // The target shares the missile's x and z, so there is no level distance to fly and no
    // direction to take. It must count as reached, or the missile would hang in place.
    missile->UpdateTarget({2, 0, 2}, true);
    StepFrames(2);
    EXPECT_EQ(platform::GameObject::Find("Missile"), nullptr);
}

TEST_F(ProjectileTest, BombIsThrownOnceAndExplodesOnce) {
    platform::GameObject* go = Make("Bomb");
    // Without gravity the velocity read after the physics steps is still the one given by the
    // throw.
    go->AddComponent<platform::Rigidbody>()->UseGravity = false;
    auto* bomb = go->AddComponent<BombProjectile>();
    platform::GameObject* body = go->CreateChild("Body");
    platform::GameObject* blast = go->CreateChild("Blast");
    // Starts hidden, so finding it active later proves that the explosion switched it on.
    blast->SetActive(false);
    bomb->Bomb = body;
    bomb->Explosion = blast;
    int explosions = 0;
    bomb->OnExplosion.AddListener([&] { ++explosions; });
    bomb->UpdateTarget({10, 0, 0}, false);
    // Repeats the call on purpose. If the throw were applied twice, the velocity would be about
    // (5.4, 27) instead of (2.7, 13.5).
    bomb->UpdateTarget({10, 0, 0}, false);
    StepFrames(3);  // past the next physics step
    const Vector3 v = go->GetComponent<platform::Rigidbody>()->Velocity;
    EXPECT_NEAR(v.x, 10.0f / 3.7f, 1e-3f);
    EXPECT_NEAR(v.y, 50.0f / 3.7f, 1e-3f);
    StepSeconds(2.6);
    EXPECT_EQ(explosions, 1);
    EXPECT_FALSE(body->ActiveSelf());
    EXPECT_TRUE(blast->ActiveSelf());
    StepSeconds(1.0);
    // The bomb lingers for a while after exploding, and the count must not rise during that time.
    EXPECT_EQ(explosions, 1);
    EXPECT_EQ(platform::GameObject::Find("Bomb"), nullptr);
}

TEST_F(ProjectileTest, ABombWithNothingToAimAtStillExplodes) {
    platform::GameObject* go = Make("Bomb");
    // This bomb has no Rigidbody, and its Bomb and Explosion objects are not set, so the explosion
    // must not depend on them.
    auto* bomb = go->AddComponent<BombProjectile>();
    bomb->TargetingMechanism = AimAtNothing();
    int explosions = 0;
    bomb->OnExplosion.AddListener([&] { ++explosions; });
    StepSeconds(2.6);
    EXPECT_EQ(explosions, 1);
    StepSeconds(1.0);
    EXPECT_EQ(platform::GameObject::Find("Bomb"), nullptr);
}

TEST_F(ProjectileTest, PointStrikeTimeline) {
    Targeter* aim = AimAt({4, 2, 4});
    platform::GameObject* go = Make("Strike");
    auto* strike = go->AddComponent<PointTargetProjectile>();
    platform::GameObject* spawn = go->CreateChild("Spawn");
    platform::GameObject* attack = go->CreateChild("Attack");
    platform::GameObject* hurt = go->CreateChild("Hurt");
    spawn->SetActive(false);
    attack->SetActive(false);
    strike->SpawnSystem = spawn->AddComponent<platform::ParticleSystem>();
    strike->AttackSystem = attack->AddComponent<platform::ParticleSystem>();
    strike->Damage = hurt->AddComponent<Damager>();
    strike->TargetingMechanism = aim;
    strike->Delay = 1.0f;
    strike->Offset = {0, 1, 0};
    strike->flatY = true;
    StepFrames();
    // The target's height 2 plus the offset 1 would give y = 3; flatY sets it to 0 instead.
    EXPECT_EQ(go->GetTransform()->Position(), Vector3(4, 0, 4));
    EXPECT_TRUE(spawn->ActiveSelf());
    // Just past the Delay of 1 s, when the attack effect and the damage must be on.
    StepSeconds(1.05);
    EXPECT_TRUE(attack->ActiveSelf());
    EXPECT_TRUE(hurt->ActiveSelf());
    StepSeconds(3.0);
    EXPECT_FALSE(hurt->ActiveSelf());
    // Damage ends before the strike does: at about 4 s the Damager is off but the object remains,
    // and by about 7 s it is gone.
    EXPECT_NE(platform::GameObject::Find("Strike"), nullptr);
    StepSeconds(3.0);
    EXPECT_EQ(platform::GameObject::Find("Strike"), nullptr);
}

TEST_F(ProjectileTest, PointStrikeWithoutATargetStaysAndShowsNoSpawn) {
    platform::GameObject* go = Make("Strike", "Untagged", {1, 1, 1});
    auto* strike = go->AddComponent<PointTargetProjectile>();
    platform::GameObject* spawn = go->CreateChild("Spawn");
    spawn->SetActive(false);
    strike->SpawnSystem = spawn->AddComponent<platform::ParticleSystem>();
    strike->TargetingMechanism = AimAtNothing();
    StepFrames();
    // The infinite no-target point must not be copied into the transform, and a strike with no
    // place to land shows no warning effect.
    EXPECT_EQ(go->GetTransform()->Position(), Vector3(1, 1, 1));
    EXPECT_FALSE(spawn->ActiveSelf());
}

}  // namespace
}  // namespace quillon::testing
