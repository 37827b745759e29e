/*
 * Checks how a damager chooses its targets by tag, takes health from a Damagable and removes
 * itself afterwards. The tests call the trigger and fixed-update callbacks directly with a
 * target's collider, so no physical overlap has to be arranged; stepping frames or seconds serves
 * to run delays and deferred removal. The fixture builds the target and the damager, and hits
 * reported through OnHit land in one counter that a test can read next to the remaining health.
 */
#include <gtest/gtest.h>

#include "combat/CombatTestSupport.h"
#include "combat/damage/Damagable.h"
#include "combat/damage/Damager.h"
#include "platform/loop/Time.h"
#include "platform/physics/SphereCollider.h"

namespace quillon::testing {
namespace {

class DamagerTest : public CombatFixture {
protected:
    // Both components sit on the same object: Body is what goes into the trigger callbacks, Health
    // is where the result is read.
    struct Target {
        Damagable* Health;
        platform::Collider* Body;
    };
    // The tag serves as the object's name too. Health starts at 100, so one hit of the default 10
    // damage leaves 90.
    Target MakeTarget(const std::string& tag) {
        platform::GameObject* go = Make(tag, tag);
        auto* body = go->AddComponent<platform::SphereCollider>();
        auto* health = go->AddComponent<Damagable>();
        health->MaxHP = 100.0f;
        health->CurrentHP = 100.0f;
        return {health, body};
    }
    Damager* MakeDamager(std::vector<std::string> tags, float damage = 10.0f) {
        auto* damager = MakeWith<Damager>("Damager");
        damager->Tags = std::move(tags);
        damager->Damage = damage;
        // The listener captures the fixture, so hits from any damager made here add to the same
        // counter.
        damager->OnHit.AddListener([this] { ++hits; });
        return damager;
    }
    int hits = 0;
};

// Contact uses the first tag only; damage over time every tag.
struct TagCase {
    const char* name;
    bool dot;
    const char* targetTag;
    float hpAfter;  // after one contact, or after 1 s inside
};

class DamagerTags : public DamagerTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(DamagerTags, HurtsByTag) {
    const TagCase& c = GetParam();
    Target target = MakeTarget(c.targetTag);
    Damager* damager = MakeDamager({"Enemy", "Character"});
    damager->DOT = c.dot;
    // Self-removal is switched off so that the cases measure tag matching and damage alone.
    damager->RemoveDamageComponentAfterCollision = false;
    if (c.dot) {
        // Adding 0.5 before the cast rounds to the nearest whole step. With a step of 0.02 s this
        // gives 50.5, cut to 50 calls, and 10 damage per second then takes 0.2 per call, 10 in
        // all.
        const int steps = static_cast<int>(1.0f / platform::Time::FixedDeltaTime() + 0.5f);
        for (int i = 0; i < steps; ++i) damager->OnTriggerStay(*target.Body);
    } else {
        damager->OnTriggerEnter(*target.Body);
    }
    // The tolerance absorbs the rounding error that many small subtractions build up in the
    // damage-over-time cases.
    EXPECT_NEAR(target.Health->CurrentHP, c.hpAfter, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Tables, DamagerTags,
                         ::testing::Values(TagCase{"ContactFirstTag", false, "Enemy", 90.0f},
                                           TagCase{"ContactSecondTagIgnored", false, "Character", 100.0f},
                                           TagCase{"ContactOtherTag", false, "Player", 100.0f},
                                           TagCase{"DotFirstTagPerSecond", true, "Enemy", 90.0f},
                                           TagCase{"DotSecondTagToo", true, "Character", 90.0f},
                                           TagCase{"DotOtherTag", true, "Player", 100.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DamagerTest, AContactDamagerRemovesItselfAfterItsHit) {
    Target target = MakeTarget("Enemy");
    Damager* damager = MakeDamager({"Enemy"});
    damager->OnTriggerEnter(*target.Body);
    // No frame has run since the first contact, so the component still exists and receives this
    // call. It must not hurt again: 100 - 10 stays 90.
    damager->OnTriggerEnter(*target.Body);
    EXPECT_FLOAT_EQ(target.Health->CurrentHP, 90.0f) << "one hit before it is gone";
    EXPECT_EQ(hits, 1);
    StepFrames();
    // The lookup result is dereferenced, so this also needs the object itself to survive; just the
    // component is gone.
    EXPECT_EQ(platform::GameObject::Find("Damager")->GetComponent<Damager>(), nullptr);
}

TEST_F(DamagerTest, AMatchingObjectWithoutHealthRemovesTheDamagerWithoutAHit) {
    platform::GameObject* wall = Make("Wall", "Enemy");
    auto* body = wall->AddComponent<platform::SphereCollider>();
    Damager* damager = MakeDamager({"Enemy"});
    // The wall passes the tag check but has no Damagable. The contact still uses the damager up,
    // though OnHit stays silent.
    damager->OnTriggerEnter(*body);
    EXPECT_EQ(hits, 0);
    StepFrames();
    EXPECT_EQ(platform::GameObject::Find("Damager")->GetComponent<Damager>(), nullptr);
}

TEST_F(DamagerTest, DamagerWithoutTagsHurtsNothing) {
    Target target = MakeTarget("Enemy");
    // With an empty list there is no first tag to compare, so a contact has to cope with that and
    // do nothing.
    Damager* damager = MakeDamager({});
    damager->OnTriggerEnter(*target.Body);
    EXPECT_FLOAT_EQ(target.Health->CurrentHP, 100.0f);
}

TEST_F(DamagerTest, ADelayedHitLandsAfterRealSecondsEvenWhilePausedThenHitsForZero) {
    Target target = MakeTarget("Enemy");
    Damager* damager = MakeDamager({"Enemy"});
    damager->damageDelay = 0.5f;
    damager->OnTriggerEnter(*target.Body);
    EXPECT_FLOAT_EQ(target.Health->CurrentHP, 100.0f);
    // Scaled time stands still from here on, so the hit can land only if the delay counts real
    // seconds. The 0.6 s step passes the 0.5 s delay.
    platform::Time::SetTimeScale(0.0f);
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(target.Health->CurrentHP, 90.0f);
    EXPECT_FLOAT_EQ(damager->Damage, 0.0f);
    // The delayed hit has set Damage to 0 but left the damager in place. A second contact
    // therefore still raises OnHit, which makes two hits, while the health stays at 90.
    damager->OnTriggerEnter(*target.Body);
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(target.Health->CurrentHP, 90.0f) << "the second contact hits for 0";
    EXPECT_EQ(hits, 2);
    // The time scale is static state that outlives the damager, so it goes back to normal before
    // the test ends.
    platform::Time::SetTimeScale(1.0f);
}

TEST_F(DamagerTest, ADelayedHitSkipsADestroyedTarget) {
    Target target = MakeTarget("Enemy");
    Damager* damager = MakeDamager({"Enemy"});
    damager->damageDelay = 0.5f;
    damager->OnTriggerEnter(*target.Body);
    // The target goes between the contact and the landing of the hit, so the pending hit has to
    // notice this when its delay ends.
    platform::Destroy(target.Health->GetGameObject());
    StepSeconds(1.0);
    EXPECT_EQ(hits, 0);
}

TEST_F(DamagerTest, UpgradesSurviveHidingAndEndAtReset) {
    Damager* damager = MakeDamager({"Enemy"}, 10.0f);
    // Upgrade names match without regard to case or spaces, so this adds 5 to 10. The name "speed"
    // on the next line is unknown to the damager and changes nothing.
    damager->Upgrade(" Dam age ", 5.0f);
    damager->Upgrade("speed", 5.0f);
    EXPECT_FLOAT_EQ(damager->Damage, 15.0f);
    // The value from before the upgrade is kept under the normalised name, which is what Reset
    // goes back to.
    EXPECT_FLOAT_EQ(damager->OriginalValues().at("damage"), 10.0f);
    // Switching the object off and on must neither drop the upgrade nor add it again: 15 stays 15,
    // not 10 or 20.
    damager->GetGameObject()->SetActive(false);
    damager->GetGameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(damager->Damage, 15.0f);
    damager->Reset();
    EXPECT_FLOAT_EQ(damager->Damage, 10.0f);
    EXPECT_FLOAT_EQ(damager->OriginalDamage(), 10.0f);
}

TEST_F(DamagerTest, LiveForOneFrameWorksForTwoPhysicsSteps) {
    Damager* damager = MakeDamager({"Enemy"});
    damager->LiveForOneFrame = true;
    // The first step merely marks the damager through _destroy, so it is still there for the
    // second.
    damager->FixedUpdate();
    EXPECT_TRUE(damager->_destroy);
    damager->FixedUpdate();
    StepFrames();
    EXPECT_EQ(platform::GameObject::Find("Damager")->GetComponent<Damager>(), nullptr);
}

}  // namespace
}  // namespace quillon::testing
