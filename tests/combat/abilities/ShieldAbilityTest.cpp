/*
 * Checks a shield that makes its hero invulnerable for a set time and leaves an explosion when the
 * protection ends. The ability, the hero's Damagable and the bubble object meet at one shared
 * lock, IsInvulnerable: casts hold it, the bubble's visibility follows it, and its last release
 * sets off the blast. The tests step time and then read the lock, the bubble and the number of
 * Damagers in the scene.
 */
#include <gtest/gtest.h>

#include <memory>

#include "combat/CombatTestSupport.h"
#include "combat/abilities/ShieldAbility.h"
#include "combat/actions/VectorAttack.h"
#include "combat/damage/Damagable.h"
#include "combat/damage/Damager.h"
#include "platform/content/Template.h"

namespace quillon::testing {
namespace {

class ShieldAbilityTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        guard.SetName("Guard");
        auto root = platform::GameObject::CreateTemplate("Blast");
        root->AddComponent<Damager>()->Damage = 6.0f;
        blast = platform::Template::FromRoot(std::move(root));
        hero = Make("Hero", "Player");
        health = hero->AddComponent<Damagable>();
        health->MaxHP = 100.0f;
        look = hero->CreateChild("Bubble");
        auto* abilityObject = hero->CreateChild("Shield");
        // The object stays inactive while the fields are filled in and is switched on last, so
        // that start-up work tied to activation finds the action, health and bubble in place.
        abilityObject->SetActive(false);
        shield = abilityObject->AddComponent<ShieldAbility>();
        shield->_action = &guard;
        shield->invulnerabilityDuration = 2.0f;
        shield->_explosion = blast.get();
        shield->Damagable = health;
        shield->_shieldObject = look;
        abilityObject->SetActive(true);
    }
    void TearDown() override { Shutdown(); }
    // Counts Damagers in the scene; the one on the blast template is not among them, which is why
    // a test can expect 0 before an explosion.
    static int Blasts() { return static_cast<int>(platform::FindObjectsOfType<Damager>().size()); }
    bool Invulnerable() const { return health->IsInvulnerable.Locked().Value(); }

    VectorAttack guard;
    std::unique_ptr<platform::Template> blast;
    platform::GameObject* hero = nullptr;
    Damagable* health = nullptr;
    platform::GameObject* look = nullptr;
    ShieldAbility* shield = nullptr;
};

TEST_F(ShieldAbilityTest, TheLookFollowsTheLockFromTheStart) {
    EXPECT_FALSE(look->ActiveSelf()) << "the lock's current value arrives at once";
    shield->Activate();
    EXPECT_TRUE(look->ActiveSelf());
    EXPECT_TRUE(Invulnerable());
    StepSeconds(2.1);
    EXPECT_FALSE(look->ActiveSelf());
    EXPECT_FALSE(Invulnerable());
}

TEST_F(ShieldAbilityTest, OverlappingCastsHoldUntilTheLastEndsAndExplodeOnce) {
    // Added to the template's 6, this gives the blast damage of 10 checked below.
    shield->Upgrade("Guard_damage", 4.0f);
    shield->Activate();
    StepSeconds(1.0);
    shield->Activate();
    // The casts cover seconds 0 to 2 and 1 to 3. This step reaches 2.5, when only the second still
    // holds; the next reaches 3.1, past both.
    StepSeconds(1.5);
    EXPECT_TRUE(Invulnerable()) << "the second cast still holds";
    EXPECT_EQ(Blasts(), 0);
    StepSeconds(0.6);
    EXPECT_FALSE(Invulnerable());
    ASSERT_EQ(Blasts(), 1);
    EXPECT_FLOAT_EQ(platform::FindObjectsOfType<Damager>()[0]->Damage, 10.0f);
    shield->Reset();
    EXPECT_FLOAT_EQ(shield->Damage(), 6.0f);
}

TEST_F(ShieldAbilityTest, AnotherHoldersLastReleaseAlsoExplodes) {
    // No cast is made here: the lock is taken straight from the Damagable, so bubble and blast
    // must react to the lock itself.
    Lock other = health->IsInvulnerable.Take();
    EXPECT_TRUE(look->ActiveSelf());
    other.Dispose();
    EXPECT_EQ(Blasts(), 1);
}

TEST_F(ShieldAbilityTest, AHeroTakenDownMidShieldReleasesWithoutAnExplosion) {
    shield->Activate();
    StepFrames(1);
    // The shield is a child of the hero and goes with it, so the lock ends by teardown instead of
    // by running out.
    platform::Destroy(hero);
    StepFrames(2);
    EXPECT_EQ(Blasts(), 0) << "nothing is left behind when the hero goes";
}

}  // namespace
}  // namespace quillon::testing
