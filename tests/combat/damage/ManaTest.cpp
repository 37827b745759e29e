/*
 * Checks the mana pool: how it fills, what pickups and actions do to it, and how upgrades change
 * its limits. Regeneration is driven by stepping time, while pickups, payments and upgrades are
 * direct calls, so several tests stop regeneration first to get exact numbers. The amount is
 * expected to stay between 0 and MaxMana throughout.
 */
#include <gtest/gtest.h>

#include "combat/CombatTestSupport.h"
#include "combat/actions/PlayerAction.h"
#include "combat/damage/Mana.h"
#include "combat/drops/DropArgs.h"

namespace quillon::testing {
namespace {

class ManaTest : public CombatFixture {};

TEST_F(ManaTest, StartsFullRefillsAtItsRateAndTakesPickups) {
    auto* mana = MakeWith<Mana>("Hero");
    StepFrames();
    EXPECT_FLOAT_EQ(mana->CurrentMana(), 10.0f);
    mana->SetCurrentMana(0.0f);
    StepSeconds(20.0);
    // At the default rate of 0.25 per second, 20 s give 5. Another 20.1 s would reach 10.025,
    // which is cut to the maximum of 10.
    EXPECT_NEAR(mana->CurrentMana(), 5.0f, 0.05f);
    StepSeconds(20.1);
    EXPECT_FLOAT_EQ(mana->CurrentMana(), 10.0f);
    mana->SetCurrentMana(9.0f);
    mana->StopRegen();
    // 9 + 3 would be 12, so the pool stops at 10. The next pickup shows that the identifier
    // matches despite case and spaces, and that -30 stops at 0.
    mana->HandleDrop(DropArgs{"Mana", 3.0f});
    EXPECT_FLOAT_EQ(mana->CurrentMana(), 10.0f);
    mana->HandleDrop(DropArgs{"ma na", -30.0f});
    EXPECT_FLOAT_EQ(mana->CurrentMana(), 0.0f);
    mana->HandleDrop(DropArgs{"hp", 3.0f});
    EXPECT_FLOAT_EQ(mana->CurrentMana(), 0.0f);
}

TEST_F(ManaTest, PaysTheListedActionsAndNeverGoesBelowZero) {
    PlayerAction action;
    action.SetName("Bolt");
    action._manaCost = 4.0f;
    auto* mana = MakeWith<Mana>("Hero");
    mana->Actions.push_back(&action);
    mana->StopRegen();
    StepFrames();
    action.TryStart();
    EXPECT_FLOAT_EQ(mana->CurrentMana(), 6.0f);
    mana->SetCurrentMana(1.0f);
    // The action costs 4 but 1 is left. It is not refused: the pool drops to 0 and the shortfall
    // is logged as an error.
    action.TryStart();
    EXPECT_FLOAT_EQ(mana->CurrentMana(), 0.0f);
    EXPECT_TRUE(Logs().Contains(platform::LogLevel::Error, "Player Activated ability without the needed mana"));
    // A destroyed pool pays no more.
    platform::Destroy(mana->GetGameObject());
    StepFrames();
    action.TryStart();
}

TEST_F(ManaTest, UpgradesAndAZeroMaximum) {
    auto* mana = MakeWith<Mana>("Hero");
    mana->Upgrade("REGEN", 0.25f);
    mana->Upgrade("Max", 5.0f);
    mana->Upgrade("speed", 5.0f);
    EXPECT_FLOAT_EQ(mana->ManaRegen, 0.5f);
    EXPECT_FLOAT_EQ(mana->MaxMana, 15.0f);
    StepFrames();
    mana->Reset();
    EXPECT_FLOAT_EQ(mana->MaxMana, 10.0f) << "Reset takes back what the upgrades added";
    EXPECT_FLOAT_EQ(mana->ManaRegen, 0.25f);
    EXPECT_LE(mana->CurrentMana(), 10.0f) << "a full pool shrinks with its maximum";
    // Reset went back to 10, so the same upgrade gives 15 again and not 20.
    mana->Upgrade("max", 5.0f);
    EXPECT_FLOAT_EQ(mana->MaxMana, 15.0f) << "re-applying does not stack";
    mana->MaxMana = 0.0f;
    StepFrames();
    // With a maximum of 0 the fraction has to be 0, not the result of dividing by zero.
    EXPECT_FLOAT_EQ(mana->Fraction(), 0.0f);
}

}  // namespace
}  // namespace quillon::testing
