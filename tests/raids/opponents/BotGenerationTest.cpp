/*
 * Generates opponents for raids without slots and checks their difficulty, level, gold and name,
 * along with the lookups and formulas behind them. The fixture supplies a player through GameState
 * and a BotGeneration whose ranges are collapsed to single values, so results do not hang on
 * random draws. Tests then replace one setting, set the player's MMR where it matters, and call
 * either a single calculation or GenerateBot as a whole.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "core/model/GameState.h"
#include "core/model/Player.h"
#include "core/upgrades/Upgrade.h"
#include "platform/content/Resources.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "raids/opponents/BotGeneration.h"
#include "raids/RaidsTestSupport.h"
#include "support/EngineFixture.h"

namespace quillon::testing {
namespace {

using platform::AnimationCurve;
using platform::PlayerPrefs;

class BotGenerationTest : public EngineFixture {
protected:
    // Difficulty is pinned to Hard, the reward range to 100..100 and the fluctuation to 0, with a
    // reward scale of 1 for every difficulty. Tests that need something else overwrite these
    // fields afterwards.
    void SetUp() override {
        RegisterGameTypes();
        mmr_ = platform::Resources::Load<ResourceModel>("Resources/Mmr");
        gold_ = platform::Resources::Load<ResourceModel>("Resources/Gold");
        ASSERT_NE(mmr_, nullptr);
        std::vector<ResourceAmountTuple> resources{{mmr_, 0}, {gold_, 0}};
        player_ = Player::Create(nullptr, resources, nullptr);
        Player* p = player_.get();
        GameState::SetPlayerProvider([p] { return p; });
        gen_ = platform::GameObject::Create("Bots")->AddComponent<BotGeneration>();
        gen_->MMR = mmr_;
        gen_->ProgressionSettings = {Setting(0, Difficulty::Hard)};
        for (int d = 1; d <= 6; ++d) {
            gen_->DifficultyScales.push_back({static_cast<Difficulty>(d), 0.5f});
            gen_->RewardScales.push_back({static_cast<Difficulty>(d), 1.0f});
        }
        gen_->ProgressionToRewards = {{0, {100, 100}, AnimationCurve::Constant(0, 1, 1)}};
        gen_->RewardFluctuation = 0;
    }
    // The provider captured a raw pointer to the player that player_ owns, so it is cleared here,
    // before the fixture's members are destroyed.
    void TearDown() override { GameState::SetPlayerProvider(nullptr); }

    // Equal minimum and maximum leave the draw one possible difficulty, `only`, and an occupation
    // range of 0..0 asks for no barracks, which suits the empty slot lists passed below.
    static ProgressionSetting Setting(float minMmr, Difficulty only) {
        ProgressionSetting s;
        s.MinMMR = minMmr;
        s.BarrackOccupationMinMax = {0, 0};
        s.BarrackOccupationChance = AnimationCurve::Constant(0, 1, 1);
        s.DifficultyMin = only;
        s.DiffcultyMax = only;
        s.DifficultyChance = AnimationCurve::Constant(0, 1, 1);
        return s;
    }
    // Adds the difference to the amount held now, so the result is `amount` whatever came before:
    // from 0, HoldMmr(250) adds 250.
    void HoldMmr(float amount) { player_->Economy().AddResource(mmr_, amount - player_->Economy().Amount(mmr_)); }

    ResourceModel* mmr_ = nullptr;
    ResourceModel* gold_ = nullptr;
    std::unique_ptr<Player> player_;
    BotGeneration* gen_ = nullptr;
};

TEST_F(BotGenerationTest, TheNearestSettingBelowTheMmrApplies) {
    gen_->ProgressionSettings = {Setting(0, Difficulty::Easy), Setting(100, Difficulty::Medium), Setting(300, Difficulty::Hard)};
    EXPECT_EQ(gen_->GetProgSettings(250)->MinMMR, 100);
    EXPECT_EQ(gen_->GetProgSettings(301)->MinMMR, 300);
    EXPECT_EQ(gen_->GetProgSettings(300)->MinMMR, 100);  // strictly below
    EXPECT_EQ(gen_->GetProgSettings(0), nullptr);
}

TEST_F(BotGenerationTest, StreaksOnlyRaiseTheDifficulty) {
    WinStreakSetting streaks;
    streaks.MinMMR = 0;
    streaks.PositiveStreakSteps = {1, 1, 1};  // 1, 2, 4, ...
    streaks.NegativeStreakSteps = {1, 1, 1};
    gen_->WinStreakSettings = {streaks};
    EXPECT_EQ(gen_->GetStreakOffset(0, 50), 0);
    EXPECT_EQ(gen_->GetStreakOffset(3, 50), 2);   // 1 and 2 lie below 3
    EXPECT_EQ(gen_->GetStreakOffset(-3, 50), 0);  // nothing lies below a negative streak here
    WinStreakSetting high = streaks;
    high.MinMMR = 1000;
    gen_->WinStreakSettings = {high};
    EXPECT_EQ(gen_->GetStreakOffset(3, 50), 0);  // no setting applies below its MMR
}

TEST_F(BotGenerationTest, AHardDrawWithAStreakOfThreeStepsIsClampedToImpossible) {
    WinStreakSetting streaks;
    streaks.PositiveStreakSteps = {1, 1, 0};  // 1, 2, 3, 4: three below 4
    gen_->WinStreakSettings = {streaks};
    PlayerPrefs::SetInt("OutcomeStreak", 4);
    // A setting applies strictly above its MinMMR. At the starting MMR of 0 the fixture's setting,
    // with MinMMR 0, would not be found and no bot would be made.
    HoldMmr(50);
    auto bot = gen_->GenerateBot(Difficulty::VeryEasy, {}, false, false);
    ASSERT_TRUE(bot.has_value());
    // Hard is 5, and three steps would make it 8, past Impossible at 6. The VeryEasy passed in
    // does not decide the result; the setting's draw does.
    EXPECT_EQ(bot->CalculatedDifficulty, Difficulty::Impossible);
}

TEST_F(BotGenerationTest, LevelsAndRewards) {
    for (int r : {-100, 0, 99}) {
        const int level = BotGeneration::BotLevel(0, Difficulty::Medium, r);
        EXPECT_GE(level, 0);
        EXPECT_LE(level, 99);
    }
    // Both results fit a band reaching 100 either side of the MMR, here 400 to 600, with the last
    // argument added on top. Impossible sits at 6/6, so 600 + 10 = 610; VeryEasy gives 400 + 200/6
    // = 433.3, cut to 433.
    EXPECT_EQ(BotGeneration::BotLevel(500, Difficulty::Impossible, 10), 610);
    EXPECT_EQ(BotGeneration::BotLevel(500, Difficulty::VeryEasy, 0), 433);  // 1/6 of the way
    // A draw of 0.5 lands halfway between 100 and 300, hence the 200 below. The flat 50 is added
    // after scaling, so a reward scale of 2 does not double it.
    ProgressionStep step{0, {100, 300}, AnimationCurve::Constant(0, 1, 1)};
    EXPECT_EQ(gen_->RewardGold(step, 0.5f, 0.1f, 2), 490);  // 1.1 x 200 x 2 + 50
    EXPECT_EQ(gen_->RewardGold(step, -0.1f, 0, 1), 150);    // a failed draw counts as the bottom of the range
}

TEST_F(BotGenerationTest, ANormalBotHasGoldAndNameAndASelfBotHasNoGoldAndThePlayersMmr) {
    HoldMmr(250);
    auto bot = gen_->GenerateBot(Difficulty::Medium, {}, false, false);
    ASSERT_TRUE(bot.has_value());
    ASSERT_EQ(bot->AvailableResources.size(), 1u);
    EXPECT_EQ(bot->AvailableResources[0].Resource, gold_);
    EXPECT_FLOAT_EQ(bot->AvailableResources[0].Amount, 150);
    EXPECT_FALSE(bot->Name.empty());

    PlayerPrefs::SetString("PlayerName", "Mira");
    const std::string asked = "anything";
    // For a self raid the gold entry stays in the list with amount 0, and the level is the MMR
    // itself, without the band or random part of BotLevel.
    auto self = gen_->GenerateBot(Difficulty::Medium, {}, true, true, &asked);
    ASSERT_TRUE(self.has_value());
    EXPECT_FLOAT_EQ(self->AvailableResources[0].Amount, 0);
    EXPECT_EQ(self->Level, 250);
    EXPECT_EQ(self->Name, "Mira");  // a passed name stands for the stored player name
}

TEST_F(BotGenerationTest, MissingSettingsGiveNoBotAndSayWhy) {
    gen_->DifficultyScales.clear();
    HoldMmr(50);
    EXPECT_FALSE(gen_->GenerateBot(Difficulty::Medium, {}, false, false).has_value());
    // The message names Hard although Medium was asked for, because the scale is looked up for the
    // drawn difficulty.
    EXPECT_TRUE(Logs().Contains("did not set difficulty scale for Hard"));
    gen_->ProgressionSettings.clear();
    EXPECT_FALSE(gen_->GenerateBot(Difficulty::Medium, {}, false, false).has_value());
    EXPECT_TRUE(Logs().Contains("no progression setting has a MinMMR below the player's MMR"));
}

TEST_F(BotGenerationTest, PlayerProgressionLeavesOutUnlimitedUpgradesAndIsZeroWithoutLimits) {
    {
        ScopedRaidsFixture fixture("progression");
        // Limited: 4 of 10 taken. Unlimited (limit -1): 7 taken, no share to measure.
        auto* limited = platform::Resources::Load<Upgrade>("Upgrades/Player/Limited");
        auto* unlimited = platform::Resources::Load<Upgrade>("Upgrades/Player/Unlimited");
        ASSERT_NE(limited, nullptr);
        ASSERT_NE(unlimited, nullptr);
        for (int i = 0; i < 4; ++i) limited->PickUpgrade();
        for (int i = 0; i < 7; ++i) unlimited->PickUpgrade();
        // Counting the unlimited upgrade would spoil both sums: (4 + 7) / (10 - 1) is about 1.22
        // instead of 4 / 10.
        EXPECT_FLOAT_EQ(gen_->PlayerNormalizedProgression(), 0.4f);
        limited->SetLimitedAmount(0);
        EXPECT_FLOAT_EQ(gen_->PlayerNormalizedProgression(), 0.0f);  // no limit left to divide by
    }
}

}  // namespace
}  // namespace quillon::testing
