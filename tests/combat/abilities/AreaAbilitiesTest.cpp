/*
 * Drives the area abilities (fire ring, ground break, water pillars) and the upgrade rules they
 * share, with objects assembled in code instead of shipped content. The base fixture holds the
 * actions whose names prefix the upgrade keys, and the derived fixtures add the templates and
 * hierarchy of one ability. Most tests upgrade or activate an ability, step time by hand, and
 * count Damagers or read values back. Abilities keep raw pointers to the fixture's actions and
 * templates, so the world has to end before those members are destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "combat/CombatTestSupport.h"
#include "combat/abilities/FireAOE.h"
#include "combat/abilities/GroundBreak.h"
#include "combat/abilities/UpgradeableActionAbillity.h"
#include "combat/abilities/WaterPillars.h"
#include "combat/actions/VectorAttack.h"
#include "combat/damage/Damager.h"
#include "combat/targeting/Targeter.h"
#include "platform/content/Template.h"
#include "platform/math/QuaternionMath.h"
#include "platform/math/VectorMath.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/rendering/Terrain.h"

namespace quillon::testing {
namespace {

using platform::Vector3;
using platform::VectorMath;

class AreaAbilitiesTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        fire.SetName("Fire");
        quake.SetName("Quake");
        water.SetName("Water");
    }
    // Templates and actions go with the fixture: end the world first.
    void TearDown() override { Shutdown(); }

    // The build function fills a root that is not yet in the world; ownership then passes to the
    // returned template. The caller must keep that template as long as an ability points at it.
    template <class F>
    static std::unique_ptr<platform::Template> MakeTemplate(const std::string& name, F build) {
        auto root = platform::GameObject::CreateTemplate(name);
        build(*root);
        return platform::Template::FromRoot(std::move(root));
    }
    Targeter* AimAt(Vector3 point) {
        auto* targeter = MakeWith<Targeter>("Aim");
        // The target is set directly, so no search takes part and the ability aims at exactly this
        // point.
        targeter->_target = Make("Mark", "Enemy", point)->GetTransform();
        return targeter;
    }
    // Builds the ring with two children: the flames, which stop early, and the zone, whose Damager
    // does the harm. Duration is left at its default, which the tests below take to be 4 seconds.
    FireAOE* MakeFire(float damage = 10.0f) {
        auto* ring = Make("FireRing");
        ring->AddComponent<platform::ParticleSystem>()->Main().Duration = 2.0f;
        auto* flames = ring->CreateChild("Flames")->AddComponent<platform::ParticleSystem>();
        auto* zone = ring->CreateChild("Zone");
        auto* damager = zone->AddComponent<Damager>();
        damager->Damage = damage;
        // The zone starts switched off, so an active zone proves that Activate turned it on.
        // Burning reads just this flag.
        zone->SetActive(false);
        auto* aoe = ring->AddComponent<FireAOE>();
        aoe->_action = &fire;
        aoe->DamagerComponent = damager;
        aoe->_morePS = flames;
        return aoe;
    }
    static bool Burning(FireAOE* aoe) { return aoe->DamagerComponent->GetGameObject()->ActiveSelf(); }

    // Members of the fixture because the abilities keep their addresses in _action; SetUp gives
    // them the names used as key prefixes.
    VectorAttack fire, quake, water;
};

// ---- The shared upgrade rules ----

TEST_F(AreaAbilitiesTest, UpgradeKeysMatchOnlyTheAbilitysOwnAction) {
    FireAOE* aoe = MakeFire(10.0f);
    // The rows build on each other and their order matters: damage stays 10 for the first two,
    // then goes 10 + 5 = 15, 15 * 2 = 30 and 30 + 1 = 31.
    struct Case {
        const char* key;
        float value;
        float damage;
    } cases[] = {
        {"Quake_damage", 5.0f, 10.0f},  // another action's key
        {"Firestorm", 5.0f, 10.0f},     // no upgrade name after the prefix
        {"Fire_damage", 5.0f, 15.0f},
        {"Fire_levelup", 2.0f, 30.0f},  // multiplies the current damage
        {"FIRE_ Damage", 1.0f, 31.0f},  // matched case- and blank-insensitively
    };
    for (const Case& c : cases) {
        aoe->Upgrade(c.key, c.value);
        EXPECT_FLOAT_EQ(aoe->Damage(), c.damage) << c.key;
    }
    aoe->Reset();
    EXPECT_FLOAT_EQ(aoe->Damage(), 10.0f);
    // The Damager is checked as well, because it is the component that deals the damage and must
    // follow the ability's own figure.
    EXPECT_FLOAT_EQ(aoe->DamagerComponent->Damage, 10.0f);
}

TEST_F(AreaAbilitiesTest, FireResetUndoesEveryUpgradeAndKeepsTheFirstRecordedValues) {
    FireAOE* aoe = MakeFire(10.0f);
    // An aoe upgrade of 1 adds 1 to the scale on each axis, from (1, 1, 1) to (2, 2, 2).
    aoe->Upgrade("Fire_aoe", 1.0f);
    aoe->Upgrade("Fire_duration", 2.0f);
    aoe->Upgrade("Fire_damage", 5.0f);
    EXPECT_EQ(aoe->GetTransform()->LocalScale(), Vector3(2.0f));
    EXPECT_FLOAT_EQ(aoe->Duration, 6.0f);
    EXPECT_FLOAT_EQ(aoe->OriginalDuration(), 4.0f);
    const auto& original = aoe->OriginalValues();
    EXPECT_FLOAT_EQ(original.at("damage"), 10.0f);
    // The record for aoe is the length of the scale vector, not one axis: (1, 1, 1) gives the
    // square root of 3, about 1.732.
    EXPECT_NEAR(original.at("aoe"), std::sqrt(3.0f), 1e-5f);
    EXPECT_FLOAT_EQ(original.at("duration"), 4.0f);

    aoe->Reset();
    EXPECT_EQ(aoe->GetTransform()->LocalScale(), Vector3(1.0f));
    EXPECT_FLOAT_EQ(aoe->Duration, 4.0f);
    EXPECT_FLOAT_EQ(aoe->Damage(), 10.0f);
    // Re-applying after a reset does not stack on the old upgrades.
    aoe->Upgrade("Fire_aoe", 1.0f);
    EXPECT_EQ(aoe->GetTransform()->LocalScale(), Vector3(2.0f));
    // Damage was already recorded at 10 before the reset, and a second upgrade must not overwrite
    // that with a later figure.
    aoe->Upgrade("Fire_damage", 50.0f);
    EXPECT_FLOAT_EQ(aoe->OriginalValues().at("damage"), 10.0f) << "a recorded value is never replaced";
}

TEST_F(AreaAbilitiesTest, ActionAbilityDamageGoesToItsDamagerAndBack) {
    auto* go = Make("Hammer");
    auto* damager = go->AddComponent<Damager>();
    damager->Damage = 10.0f;
    auto* ability = go->AddComponent<UpgradeableActionAbillity>();
    ability->_action = &quake;
    ability->damager = damager;
    ability->Upgrade("Quake_damage", 5.0f);
    ability->Upgrade("Quake_damage", 5.0f);
    // The key names the right action but an upgrade this ability does not handle, so it is ignored
    // and damage stays at 10 + 5 + 5 = 20.
    ability->Upgrade("Quake_range", 5.0f);
    EXPECT_FLOAT_EQ(ability->Damage(), 20.0f);
    ability->Reset();
    EXPECT_FLOAT_EQ(damager->Damage, 10.0f);
    EXPECT_TRUE(ability->OriginalValues().empty());
}

// ---- Fire circle ----

TEST_F(AreaAbilitiesTest, FireBurnsExactlyItsDurationAndTheFlamesStopHalfASecondEarlier) {
    FireAOE* aoe = MakeFire();
    aoe->Activate();
    EXPECT_TRUE(Burning(aoe));
    EXPECT_TRUE(aoe->_ps->IsPlaying());
    // The checks fall around two moments of a 4 second burn: the flames stop at 3.5, so they are
    // read at 3.4 and 3.6, and the zone goes off at 4.0, so it is read at 3.95 and 4.05.
    StepSeconds(3.4);
    EXPECT_TRUE(aoe->_morePS->IsEmitting());
    StepSeconds(0.2);
    EXPECT_FALSE(aoe->_morePS->IsEmitting()) << "flames end at Duration - 0.5";
    EXPECT_TRUE(Burning(aoe));
    StepSeconds(0.35);
    EXPECT_TRUE(Burning(aoe));
    StepSeconds(0.1);
    EXPECT_FALSE(Burning(aoe)) << "the damage window is Duration from activation";
}

TEST_F(AreaAbilitiesTest, FireActivatedAgainWhileBurningStartsTheBurnOver) {
    FireAOE* aoe = MakeFire();
    aoe->Activate();
    StepSeconds(3.0);
    // Restarted at 3 s, so the burn now ends at 7 s. At 5 s the first run's stops, due at 3.5 and
    // 4, have passed and must have had no effect; at 7.1 s the second has ended.
    aoe->Activate();
    StepSeconds(2.0);
    EXPECT_TRUE(Burning(aoe)) << "the first timer must not cut the second burn short";
    EXPECT_TRUE(aoe->_morePS->IsEmitting());
    StepSeconds(2.1);
    EXPECT_FALSE(Burning(aoe));
    // The restarted run must not leave the first one's routine waiting behind it.
    EXPECT_EQ(aoe->RunningRoutineCount(), 0u);
}

TEST_F(AreaAbilitiesTest, ADurationUpgradeLengthensTheNextBurn) {
    FireAOE* aoe = MakeFire();
    aoe->Upgrade("Fire_duration", 2.0f);
    aoe->Activate();
    // The upgrade makes the burn 4 + 2 = 6 seconds, which is read just before and just after its
    // end.
    StepSeconds(5.9);
    EXPECT_TRUE(Burning(aoe));
    StepSeconds(0.2);
    EXPECT_FALSE(Burning(aoe));
}

// ---- Ground break ----

class GroundBreakTest : public AreaAbilitiesTest {
protected:
    // The mover hangs under a pivot under the hero, since a run detaches it from the pivot and
    // brings it back there. The figures are chosen for easy sums: 6 units a second for 1 second,
    // one crater per unit, so about six craters a run.
    void SetUp() override {
        AreaAbilitiesTest::SetUp();
        crater = MakeTemplate("Crater", [](platform::GameObject& go) {
            go.AddComponent<Damager>()->Damage = 3.0f;
            go.AddComponent<platform::ParticleSystem>()->Main().Duration = 1.5f;
        });
        hero = Make("Hero", "Player");
        pivotObject = hero->CreateChild("Pivot");
        auto* mover = pivotObject->CreateChild("Mover");
        breaker = mover->AddComponent<GroundBreak>();
        breaker->_action = &quake;
        breaker->pivot = pivotObject->GetTransform();
        breaker->craterPrefab = crater.get();
        breaker->speed = 6.0f;
        breaker->spawnRate = 1.0f;
        breaker->spawnDuration = 1.0f;
    }
    // Instances are recognised by the start of their name, so "Crater" followed by a suffix counts
    // too, and Damagers of other objects do not.
    static int Craters() {
        int n = 0;
        for (auto* d : platform::FindObjectsOfType<Damager>()) n += d->GetGameObject()->Name().starts_with("Crater") ? 1 : 0;
        return n;
    }

    std::unique_ptr<platform::Template> crater;
    platform::GameObject* hero = nullptr;
    platform::GameObject* pivotObject = nullptr;
    GroundBreak* breaker = nullptr;
};

TEST_F(GroundBreakTest, WithoutATargetItStaysHomeAndDoesNotRun) {
    // Turned away from zero first, so a facing that was wrongly reset or recomputed from a missing
    // target would be noticed.
    breaker->GetTransform()->SetLocalRotation(platform::QuaternionMath::Euler(0, 30, 0));
    const platform::Quaternion facing = breaker->GetTransform()->Rotation();
    breaker->Activate();  // no targeter at all
    breaker->TargetingMechanism = MakeWith<Targeter>("Nothing");
    breaker->Activate();  // a targeter with no target
    StepSeconds(0.5);
    EXPECT_FALSE(breaker->IsRunning());
    EXPECT_EQ(breaker->GetTransform()->Parent(), pivotObject->GetTransform());
    EXPECT_EQ(breaker->GetTransform()->Rotation(), facing);
    EXPECT_EQ(Craters(), 0);
    // A direction worked out from a missing target could turn the position into something that is
    // not a number, which this rules out.
    EXPECT_TRUE(Targeter::IsFinitePoint(breaker->GetTransform()->Position()));
}

TEST_F(GroundBreakTest, RunsTowardTheTargetLeavingCratersAndComesHome) {
    // The target lies 5 units up, so a mover that aimed straight at it would climb; y has to stay
    // 0.
    breaker->TargetingMechanism = AimAt({0, 5, 10});
    breaker->Activate();
    // While running it has no parent, so movements of the hero do not carry it along.
    EXPECT_EQ(breaker->GetTransform()->Parent(), nullptr);
    StepSeconds(0.5);
    const Vector3 p = breaker->GetTransform()->Position();
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f) << "it faces the target horizontally";
    // Half a second at speed 6 is 3 units; 2.5 leaves room for the frame steps.
    EXPECT_GT(p.z, 2.5f);
    EXPECT_GE(Craters(), 2);
    StepSeconds(1.0);
    EXPECT_FALSE(breaker->IsRunning());
    EXPECT_EQ(breaker->GetTransform()->Parent(), pivotObject->GetTransform());
    EXPECT_EQ(breaker->GetTransform()->LocalPosition(), Vector3(0.0f));
    // About 6 units of travel, one crater per unit; each lasts its particle system's duration.
    const int left = Craters();
    EXPECT_GE(left, 5);
    EXPECT_LE(left, 6);
    // The run ended 1 s after activation, so the last crater, which lasts 1.5 s, is gone by 2.5 s.
    // This step reaches 3.1 s.
    StepSeconds(1.6);
    EXPECT_EQ(Craters(), 0);
}

TEST_F(GroundBreakTest, AFastMoverLeavesOneCraterPerFrame) {
    breaker->TargetingMechanism = AimAt({10, 0, 0});
    breaker->speed = 600.0f;  // 10 units in one 1/60 s frame
    // One frame passes first, so that the step taken inside Activate has a frame time to use and
    // is not of zero length.
    StepFrames(1);
    breaker->Activate();  // the first step runs at once, with the last frame's time
    // Ten units were covered at one crater per unit, yet only one appears: the spacing is checked
    // once a frame and the craters missed are not made up.
    EXPECT_EQ(Craters(), 1);
    StepFrames(1);
    EXPECT_EQ(Craters(), 2);
}

TEST_F(GroundBreakTest, CratersSitOnTheTerrainAndCarryTheUpgrades) {
    auto* ground = MakeWith<platform::Terrain>("Ground");
    // The ground is 2 high everywhere while the mover travels at 0, so a crater placed at the
    // mover's own height would fail below.
    ground->SetHeightFunction([](float, float) { return 2.0f; });
    breaker->TargetingMechanism = AimAt({0, 0, 10});
    breaker->Upgrade("Quake_damage", 4.0f);
    breaker->Upgrade("Quake_aoe", 0.5f);
    EXPECT_FLOAT_EQ(breaker->Damage(), 7.0f);
    // One aoe upgrade works on two things: the scatter grows by a tenth of the value, here 0.05,
    // and the crater scale by the whole value, from 1 to 1.5.
    EXPECT_FLOAT_EQ(breaker->positionOffset, 0.05f);
    breaker->Activate();
    StepSeconds(0.3);
    auto damagers = platform::FindObjectsOfType<Damager>();
    ASSERT_FALSE(damagers.empty());
    for (auto* d : damagers) {
        // The damage is carried by the instances, each of which gets 3 + 4 = 7 when it is spawned.
        EXPECT_FLOAT_EQ(d->Damage, 7.0f);
        EXPECT_FLOAT_EQ(d->GetTransform()->Position().y, 2.0f);
        EXPECT_FLOAT_EQ(d->GetTransform()->LocalScale().x, 1.5f);
    }
}

TEST_F(GroundBreakTest, ResetTakesBackTheScatterAndTheDamage) {
    // A start other than zero shows that Reset goes back to the recorded value and does not just
    // clear it. The two upgrades add 0.1 each: 0.2, 0.3, 0.4.
    breaker->positionOffset = 0.2f;
    breaker->Upgrade("Quake_aoe", 1.0f);
    breaker->Upgrade("Quake_aoe", 1.0f);
    breaker->Upgrade("Quake_levelup", 2.0f);
    EXPECT_FLOAT_EQ(breaker->positionOffset, 0.4f);
    EXPECT_FLOAT_EQ(breaker->Damage(), 6.0f);
    breaker->Reset();
    EXPECT_FLOAT_EQ(breaker->positionOffset, 0.2f);
    EXPECT_FLOAT_EQ(breaker->Damage(), 3.0f);
    breaker->Upgrade("Quake_aoe", 1.0f);
    EXPECT_FLOAT_EQ(breaker->positionOffset, 0.3f) << "re-applying does not stack";
}

TEST_F(GroundBreakTest, ASecondActivationRestartsTheRunInsteadOfDoublingIt) {
    breaker->TargetingMechanism = AimAt({0, 0, 10});
    breaker->Activate();
    StepSeconds(0.5);
    breaker->Activate();
    // The restart goes home first and then takes one step at once, 6 / 60 = 0.1 units, instead of
    // continuing from about 3.
    EXPECT_NEAR(breaker->GetTransform()->Position().z, 0.0f + 6.0f / 60.0f, 1e-3f) << "back at the pivot, one step on";
    StepSeconds(0.5);
    // One run at speed 6: about 3 units in half a second (two runs would make it 6).
    EXPECT_NEAR(breaker->GetTransform()->Position().z, 3.0f, 0.25f);
    EXPECT_EQ(breaker->RunningRoutineCount(), 1u);
}

TEST_F(GroundBreakTest, AMoverWhoseHeroIsGoneRemovesItself) {
    breaker->TargetingMechanism = AimAt({0, 0, 10});
    // A Ref turns false when its object is destroyed, where a plain pointer could not be tested
    // after that.
    platform::Ref<GroundBreak> alive = breaker;
    breaker->Activate();
    StepFrames(2);
    // The running mover has no parent, so destroying the hero and its pivot does not take the
    // mover along. It has to notice the loss itself when its 1 second run is over.
    platform::Destroy(hero);
    StepSeconds(1.2);
    EXPECT_FALSE(alive) << "nothing would bring it home";
}

// ---- Water pillars ----

class WaterPillarsTest : public AreaAbilitiesTest {
protected:
    void SetUp() override {
        AreaAbilitiesTest::SetUp();
        pillar = MakeTemplate("Pillar", [](platform::GameObject& go) {
            // The Damager sits on a child, so the pillar's root, which is placed and parented, is
            // reached through the Damager's parent.
            go.CreateChild("Splash")->AddComponent<Damager>()->Damage = 5.0f;
        });
        auto* go = Make("Fountain");
        system = go->AddComponent<platform::ParticleSystem>();
        system->Main().Duration = 3.0f;
        system->Emission().RateOverTime = 10.0f;
        pillars = go->AddComponent<WaterPillars>();
        pillars->_action = &water;
        pillars->EffectsOnCollision = {pillar.get()};
        // Off by default here so that a hit does not also schedule the fountain's removal; the one
        // test about that turns it on.
        pillars->DestoyMainEffect = false;
        StepFrames(1);
    }
    // Each pillar has exactly one Damager and neither the fountain nor the walls have one, so
    // counting them counts pillars.
    static int Pillars() { return static_cast<int>(platform::FindObjectsOfType<Damager>().size()); }
    // Reports a collision at (1, 0, 0) with an upward normal directly to the particle system, so
    // no particle has to travel to a wall.
    void Hit(int layer) {
        auto* wall = Make("Wall");
        wall->SetLayer(layer);
        system->ReportCollision(*wall, {1, 0, 0}, {0, 1, 0});
    }

    std::unique_ptr<platform::Template> pillar;
    platform::ParticleSystem* system = nullptr;
    WaterPillars* pillars = nullptr;
};

TEST_F(WaterPillarsTest, TheLayerFilterSkipsTheLayersWhoseBitItHolds) {
    // The mask lists the layers to skip, tested as mask and 1 << layer. Mask 8 with layer 3 gives
    // 8 & 8, so nothing rises; mask 3 with layer 3 gives 3 & 8 = 0, so a pillar does. Comparing
    // the mask with the layer number itself would get that row wrong.
    struct Case {
        int mask;
        int layer;
        bool raised;
    } cases[] = {
        {0, 0, true},          // layer 0 with an empty mask
        {1 << 3, 0, true},     // layer 0 is skipped only by its own bit
        {1 << 3, 3, false},    // the layer's own bit
        {0b11, 3, true},       // bits 0 and 1 are layers 0 and 1, not layer 3
        {1 << 8, 8, false},
        {1 << 8, 13, true},
        {1 << 0, 0, false},
    };
    for (const Case& c : cases) {
        pillars->_layerFilter = c.mask;
        // Pillars of the earlier rows are still standing, so only the difference is meaningful.
        const int before = Pillars();
        Hit(c.layer);
        EXPECT_EQ(Pillars() - before, c.raised ? 1 : 0) << "mask " << c.mask << " layer " << c.layer;
    }
}

TEST_F(WaterPillarsTest, PillarsRiseAtTheHitWithTheDamageUpgradeAndFadeAway) {
    pillars->Offset = 0.5f;
    pillars->Upgrade("Water_damage", 3.0f);
    EXPECT_FLOAT_EQ(pillars->Damage(), 8.0f);
    Hit(0);
    auto damagers = platform::FindObjectsOfType<Damager>();
    ASSERT_EQ(damagers.size(), 1u);
    EXPECT_FLOAT_EQ(damagers[0]->Damage, 8.0f);
    platform::Transform* root = damagers[0]->GetTransform()->Parent();
    // The pillar stands at the hit point moved along the normal by Offset: (1, 0, 0) plus 0.5 *
    // (0, 1, 0).
    EXPECT_EQ(root->Position(), Vector3(1.0f, 0.5f, 0.0f));
    EXPECT_EQ(root->Parent(), pillars->GetTransform()) << "without world space the pillar follows the fountain";
    StepSeconds(5.1);
    EXPECT_EQ(Pillars(), 0);
}

TEST_F(WaterPillarsTest, TheMainEffectGoesAfterItsDelayEvenWithoutEvents) {
    pillars->DestoyMainEffect = true;
    platform::Ref<WaterPillars> alive = pillars;
    // The list of collision events is empty, so no pillar rises, but the call alone must start the
    // removal. It comes between 5.4 and 5.6 seconds later.
    system->ReportCollisions(*Make("Wall"), {});
    StepSeconds(5.4);
    EXPECT_TRUE(alive);
    StepSeconds(0.2);
    EXPECT_FALSE(alive);
}

TEST_F(WaterPillarsTest, ResetTakesBackTheEmissionAndDurationUpgrades) {
    pillars->Upgrade("Water_amount", 4.0f);
    pillars->Upgrade("Water_duration", 1.5f);
    // The amount upgrade adds to the emission rate, 10 + 4 = 14, and the duration upgrade to the
    // system's own duration, 3 + 1.5 = 4.5. Both live in the particle system and not in the
    // ability, so Reset has to write them back there.
    EXPECT_FLOAT_EQ(system->Emission().RateOverTime.Constant, 14.0f);
    EXPECT_FLOAT_EQ(system->Main().Duration, 4.5f);
    pillars->Reset();
    EXPECT_FLOAT_EQ(system->Emission().RateOverTime.Constant, 10.0f);
    EXPECT_FLOAT_EQ(system->Main().Duration, 3.0f);
    pillars->Upgrade("Water_amount", 4.0f);
    EXPECT_FLOAT_EQ(system->Emission().RateOverTime.Constant, 14.0f) << "re-applying does not stack";
}

TEST_F(WaterPillarsTest, ActivatingPlaysTheParticles) {
    // Stopped first, as a system that was already playing would let the check pass without
    // Activate doing anything.
    system->Stop();
    pillars->Activate();
    EXPECT_TRUE(system->IsPlaying());
}

}  // namespace
}  // namespace quillon::testing
