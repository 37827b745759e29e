/*
 * Pins down how a finished raid is judged and paid: outcome and stars, the loot share, the rewards
 * built from that share, and the MMR change for the stars. The rules are static functions of plain
 * values, so no engine fixture is needed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "raids/end/RaidEndRules.h"

namespace quillon::testing {
namespace {

TEST(RaidEndRulesTest, VictoryStateAndStarsByHowTheFightEnded) {
    // Reaching a threshold exactly earns its star, so 1.0 gives 3 while 0.45 passes just the
    // first. Stars ignore the outcome: dying as time runs out loses the raid and still earns 3.
    const std::vector<float> thresholds{0.3f, 0.6f, 1.0f};
    struct Case {
        const char* what;
        float hp;
        float damage;
        bool timeOver;
        bool flee;
        bool victory;
        const char* state;
        int stars;
    };
    for (const Case& c : std::vector<Case>{
             {"died at 45 %", 0, 0.45f, false, false, false, "Lose", 1},
             {"survived to the end", 10, 1.0f, true, false, true, "Win", 3},
             {"fled at 70 %", 10, 0.7f, false, true, false, "Flee", 2},
             {"fled after the time", 10, 1.1f, true, true, false, "Flee", 3},
             {"died as time ran out", 0, 1.0f, true, false, false, "Lose", 3},
             {"left at once", 10, 0, false, true, false, "Flee", 0},
         }) {
        const bool victory = RaidEndRules::IsVictory(c.hp, c.timeOver, c.flee);
        EXPECT_EQ(victory, c.victory) << c.what;
        EXPECT_EQ(RaidEndRules::State(victory, c.flee), c.state) << c.what;
        EXPECT_EQ(RaidEndRules::Stars(c.damage, thresholds), c.stars) << c.what;
    }
}

TEST(RaidEndRulesTest, TheLootShareIsGoldPerKillAndStaysInsideZeroToOne) {
    EXPECT_FLOAT_EQ(RaidEndRules::ResourceLootSuccessNorm(15, 20), 0.75f);
    // No kills gives a share of 0 rather than a division by zero.
    EXPECT_FLOAT_EQ(RaidEndRules::ResourceLootSuccessNorm(15, 0), 0);
    EXPECT_FLOAT_EQ(RaidEndRules::ResourceLootSuccessNorm(50, 20), 1);   // more gold than kills
    EXPECT_FLOAT_EQ(RaidEndRules::ResourceLootSuccessNorm(-5, 20), 0);
}

TEST(RaidEndRulesTest, RewardsScaleTheOpponentsGoldAndPayPickedUpGoldInFull) {
    ResourceModel gold;
    const std::vector<ResourceAmountTuple> bot{{&gold, 200}};
    // The share is 0.75, so 200 gold pays 150. The 30 picked up stay a separate entry of the same
    // resource, outside the scaling.
    auto rewards = RaidEndRules::Rewards(bot, RaidEndRules::ResourceLootSuccessNorm(15, 20), 30);
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_FLOAT_EQ(rewards[0].Amount, 150);
    EXPECT_EQ(rewards[1].Resource, &gold);
    EXPECT_FLOAT_EQ(rewards[1].Amount, 30);
    // A self raid's opponent has no gold; picked-up gold is still paid.
    rewards = RaidEndRules::Rewards(std::vector<ResourceAmountTuple>{{&gold, 0}}, 1, 30);
    EXPECT_FLOAT_EQ(rewards[0].Amount, 0);
    EXPECT_FLOAT_EQ(rewards[1].Amount, 30);
    // Truncated toward zero.
    rewards = RaidEndRules::Rewards(bot, 0.333f, 0);
    EXPECT_FLOAT_EQ(rewards[0].Amount, 66);
}

TEST(RaidEndRulesTest, AShortMmrTableGivesNoChangeInsteadOfReadingPastIt) {
    // The star count is the index into the table. A table of two has no entry for 3 stars, and
    // nullopt keeps that case apart from a change of 0.
    const std::vector<int> table{-20, 5, 10, 20};
    EXPECT_EQ(RaidEndRules::MmrForStars(table, 0), -20);
    EXPECT_EQ(RaidEndRules::MmrForStars(table, 3), 20);
    EXPECT_EQ(RaidEndRules::MmrForStars(std::vector<int>{-20, 5}, 3), std::nullopt);
}

}  // namespace
}  // namespace quillon::testing
