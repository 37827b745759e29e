/*
 * Checks how a Damagable loses, regains and protects its HP. Hits, healing and upgrades change the
 * value at once, while the health decline and the shield countdown depend on stepped time. A
 * shield is a lock on IsInvulnerable that others may take as well, so several tests separate the
 * object's own countdown from foreign locks. Two counters in the fixture record the hit and death
 * events.
 */
#include <gtest/gtest.h>

#include "combat/CombatTestSupport.h"
#include "combat/damage/Damagable.h"
#include "combat/drops/DropArgs.h"
#include "platform/loop/Time.h"

namespace quillon::testing {
namespace {

class DamagableTest : public CombatFixture {
protected:
    Damagable* MakeTarget(float maxHp = 10.0f) {
        platform::GameObject* go = platform::Instantiate([maxHp](platform::GameObject& o) {
            o.SetName("Dummy");
            o.SetTag("Enemy");
            o.AddComponent<Damagable>()->MaxHP = maxHp;
        });
        auto* d = go->GetComponent<Damagable>();
        d->OnHit.AddListener([this] { ++hits; });
        d->OnDeath.AddListener([this] { ++deaths; });
        return d;
    }
    int hits = 0;
    int deaths = 0;
};

TEST_F(DamagableTest, HitGuards) {
    Damagable* d = MakeTarget();
    // Of the calls below, 0 counts as a hit and -3 is refused uncounted; 4 and 6 bring the total
    // to three and HP from 10 through 6 to 0, so the last 1 comes too late.
    d->Hit(0.0f);
    EXPECT_EQ(hits, 1) << "a zero hit still counts as a hit";
    EXPECT_FLOAT_EQ(d->CurrentHP, 10.0f);
    d->Hit(-3.0f);
    EXPECT_TRUE(Logs().Contains("Cannot use hit to increase HP"));
    EXPECT_FLOAT_EQ(d->CurrentHP, 10.0f);
    EXPECT_EQ(hits, 1);
    d->Hit(4.0f);
    EXPECT_FLOAT_EQ(d->CurrentHP, 6.0f);
    d->Hit(6.0f);
    EXPECT_FLOAT_EQ(d->CurrentHP, 0.0f);
    EXPECT_EQ(deaths, 1);
    d->Hit(1.0f);
    EXPECT_EQ(hits, 3) << "an object at 0 HP takes no hit, not even OnHit";
}

TEST_F(DamagableTest, DeathRunsOnceEvenWhenTheDeclineGoesOn) {
    Damagable* d = MakeTarget();
    d->EnableHealthDecline();
    StepSeconds(40.0);
    EXPECT_LE(d->CurrentHP, 0.0f);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(d->IsDead());
    // Brought back, it can die again.
    d->FullHealth();
    EXPECT_FALSE(d->IsDead());
    d->Hit(20.0f);
    EXPECT_EQ(deaths, 2);
}

TEST_F(DamagableTest, TheDeclineTakesThirtyFourTicksAtThreePercent) {
    Damagable* d = MakeTarget();
    d->EnableHealthDecline();
    // A tick takes 3% of 10, or 0.3. After 33 ticks 9.9 is gone and 0.1 is left, and the 34th
    // finishes it. With one tick a second, 33.5 s falls between the two.
    StepSeconds(33.5);
    EXPECT_GT(d->CurrentHP, 0.0f);
    EXPECT_EQ(deaths, 0);
    StepSeconds(1.0);
    EXPECT_EQ(deaths, 1);
}

TEST_F(DamagableTest, MaxHpUpgradeRefillsAndResetKeepsTheCurrentHp) {
    Damagable* d = MakeTarget();
    d->CurrentHP = 3.0f;
    d->Upgrade("MaxHP", 5.0f);
    EXPECT_FLOAT_EQ(d->MaxHP, 15.0f);
    EXPECT_FLOAT_EQ(d->CurrentHP, 15.0f);
    // The table is first built after the upgrade, so it holds 15, yet Reset goes back to 10. Reset
    // therefore does not take its value from this table.
    EXPECT_FLOAT_EQ(d->OriginalValues().at("maxhp"), 15.0f) << "built at the first request";
    d->Reset();
    EXPECT_FLOAT_EQ(d->MaxHP, 10.0f);
    EXPECT_FLOAT_EQ(d->CurrentHP, 15.0f);
    // Healing clamps to the maximum even when HP starts above it: 15 + 1 ends at 10.
    d->Heal(1.0f);
    EXPECT_FLOAT_EQ(d->CurrentHP, 10.0f);
    d->CurrentHP = 4.0f;
    d->Upgrade("refillhp", -2.0f);
    EXPECT_FLOAT_EQ(d->CurrentHP, 4.0f);
    d->Upgrade("refillhp", 2.0f);
    EXPECT_FLOAT_EQ(d->CurrentHP, 6.0f);
    d->HandleDrop(DropArgs{" H P ", 3.0f});
    EXPECT_FLOAT_EQ(d->CurrentHP, 9.0f);
}

TEST_F(DamagableTest, ShieldTimesAndCap) {
    Damagable* d = MakeTarget();
    EXPECT_FLOAT_EQ(d->MakeInvulnerable(40.0f), 40.0f) << "a first shield is not capped";
    // A new target is needed, as the first one now has a shield. Here 5 s are already running, so
    // the grant of 40 s is cut to 30.
    Damagable* e = MakeTarget();
    e->MakeInvulnerable(5.0f);
    EXPECT_FLOAT_EQ(e->MakeInvulnerable(40.0f), 30.0f);
    e->Hit(5.0f);
    EXPECT_FLOAT_EQ(e->CurrentHP, 10.0f);
}

TEST_F(DamagableTest, AShieldEndsOnlyBelowZero) {
    Damagable* d = MakeTarget();
    d->MakeInvulnerable(0.0f);
    d->Update();  // runs the countdown by the frame time (0 outside a frame)
    EXPECT_TRUE(static_cast<bool>(d->IsInvulnerable)) << "a countdown of exactly 0 still protects";
    StepFrames();
    EXPECT_FALSE(static_cast<bool>(d->IsInvulnerable));
    d->Hit(1.0f);
    EXPECT_FLOAT_EQ(d->CurrentHP, 9.0f);
}

TEST_F(DamagableTest, AShieldGrantedUnderSomeoneElsesLockIsItsOwn) {
    Damagable* d = MakeTarget();
    Lock other = d->IsInvulnerable.Take();
    d->MakeInvulnerable(10.0f);
    EXPECT_TRUE(d->HoldsOwnShield());
    // The countdown has to run under the foreign lock too: 10 - 3 = 7 s are left when that lock is
    // released.
    StepSeconds(3.0);
    other.Dispose();
    EXPECT_TRUE(static_cast<bool>(d->IsInvulnerable)) << "the pickup's shield outlives the other holder";
    EXPECT_NEAR(d->RemainingShieldTime, 7.0f, 0.05f);
    d->Hit(1.0f);
    EXPECT_FLOAT_EQ(d->CurrentHP, 10.0f);
    StepSeconds(7.2);
    EXPECT_FALSE(static_cast<bool>(d->IsInvulnerable));

    // While only someone else holds the lock, no countdown runs here.
    Lock again = d->IsInvulnerable.Take();
    const float before = d->RemainingShieldTime;
    StepSeconds(2.0);
    EXPECT_FLOAT_EQ(d->RemainingShieldTime, before);
}

TEST_F(DamagableTest, AShieldStopsTheDeclineButNotItsHpLoss) {
    Damagable* d = MakeTarget();
    Lock held = d->IsInvulnerable.Take();
    d->EnableHealthDecline();
    StepSeconds(2.1);
    EXPECT_NEAR(d->CurrentHP, 9.4f, 1e-4f) << "the decline bypasses the shield";
    d->MakeInvulnerable(1.0f);
    // Two ticks of 0.3 made 10 - 0.6 = 9.4. The shield lasts 1 s, so the other 2 s would show
    // further ticks if the decline came back.
    StepSeconds(3.0);
    EXPECT_NEAR(d->CurrentHP, 9.4f, 1e-4f) << "and a shield stops it for good";
}

TEST_F(DamagableTest, AMaximumOfZeroShowsAFractionOfZero) {
    Damagable* d = MakeTarget(0.0f);
    // Dividing by a maximum of zero would give no usable number, so this case has to be answered
    // with 0 before any division.
    EXPECT_FLOAT_EQ(d->Fraction(), 0.0f);
    d->MaxHP = 4.0f;
    d->CurrentHP = 1.0f;
    EXPECT_FLOAT_EQ(d->Fraction(), 0.25f);
}

}  // namespace
}  // namespace quillon::testing
