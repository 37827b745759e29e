/*
 * Tests the battle manager's rules without running a raid: raid length, MMR changes, streaks, the
 * clock, stored values, frame-rate reports and content checks. The fixture builds a player holding
 * a single resource, the MMR, and hands it to the game through the player provider. Tests set the
 * held amount with Hold, call the manager and read the result from its return value, the economy,
 * the preferences or the logged output.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/analytics/Analytics.h"
#include "core/model/GameState.h"
#include "core/model/Player.h"
#include "core/model/PlayerEconomy.h"
#include "platform/storage/PlayerPrefs.h"
#include "raids/battle/BattleManager.h"
#include "support/EngineFixture.h"

namespace quillon::testing {
namespace {

using platform::GameObject;
using platform::PlayerPrefs;

class BattleManagerRulesTest : public EngineFixture {
protected:
    void SetUp() override {
        ResourceAmountTuple start;
        start.Resource = &mmr_;
        start.Amount = 0;
        std::vector<ResourceAmountTuple> resources{start};
        player_ = Player::Create(nullptr, resources, nullptr);
        Player* p = player_.get();
        // The provider keeps a bare pointer to the player that player_ owns, so it must be removed
        // before the fixture is destroyed.
        GameState::SetPlayerProvider([p] { return p; });
        manager_ = GameObject::Create("Battle")->AddComponent<BattleManager>();
        manager_->MMR = &mmr_;
    }
    void TearDown() override {
        // Runs while player_ still exists, so nobody can ask the provider for a destroyed player.
        GameState::SetPlayerProvider(nullptr);
        Analytics::ResetState();
    }

    // The economy is changed by differences, so this adds what is lacking: going from 50 to 20
    // adds -30. Listeners to resource changes see it like any other change.
    void Hold(float amount) {
        PlayerEconomy& economy = player_->Economy();
        economy.AddResource(&mmr_, amount - economy.Amount(&mmr_));
    }
    float Held() const { return player_->Economy().Amount(&mmr_); }

    ResourceModel mmr_;
    std::unique_ptr<Player> player_;
    BattleManager* manager_ = nullptr;
};

TEST_F(BattleManagerRulesTest, RaidLengthFollowsTheDefaultTableByMmr) {
    struct Case {
        float held;
        float seconds;
    };
    // A row begins just above its limit: 100 still gives 90 s and 101 gives 120 s, 120 still gives
    // 120 s and 121 gives 180 s. An MMR of 0 has a longer raid than 1.
    for (const Case c : std::vector<Case>{{0, 180}, {1, 90}, {99.9f, 90}, {100, 90}, {101, 120}, {120, 120}, {121, 180}}) {
        Hold(c.held);
        EXPECT_FLOAT_EQ(manager_->CalcualteBattleTime(), c.seconds) << "MMR " << c.held;
    }
    manager_->GameDurations().clear();
    Hold(500);
    // With no rows left to choose from, the length falls back to a constant, whatever the MMR.
    EXPECT_FLOAT_EQ(manager_->CalcualteBattleTime(), BattleManager::FALLBACK_BATTLE_TIME);
}

TEST_F(BattleManagerRulesTest, AnUnsortedTableIsSortedBeforeItIsRead) {
    manager_->GameDurations() = {{120, 30}, {0, 10}, {100, 20}};
    Hold(110);
    // 110 lies between the rows at 100 and 120, so the row at 100 applies and gives 20 s. The sort
    // changes the stored table itself, which is why its first row starts at 0 afterwards.
    EXPECT_FLOAT_EQ(manager_->CalcualteBattleTime(), 20);
    EXPECT_EQ(manager_->GameDurations().front().FromMMR, 0);
}

TEST_F(BattleManagerRulesTest, TutorialGamesAreBelowOneHundredTruncated) {
    EXPECT_TRUE(BattleManager::IsInTutorialGame(99));
    EXPECT_FALSE(BattleManager::IsInTutorialGame(100));
    // 99.9 becomes 99 and still counts as a tutorial game; rounding would give 100 and end the
    // tutorial early.
    Hold(99.9f);
    EXPECT_EQ(manager_->GetPlayerMMR(), 99);
}

TEST_F(BattleManagerRulesTest, MmrLossesNeverGoBelowZero) {
    struct Case {
        float held;
        int change;
        float after;
    };
    // A loss takes at most what is held: 20 - 30 stops at 0, while 50 - 30 leaves 20.
    for (const Case c : std::vector<Case>{{20, -30, 0}, {30, -30, 0}, {50, -30, 20}, {10, 15, 25}, {10, 0, 10}}) {
        Hold(c.held);
        manager_->AddMMR(c.change);
        EXPECT_FLOAT_EQ(Held(), c.after) << c.held << " + " << c.change;
    }
    int notified = 0;
    player_->Economy().ResourcesChanged.Add([&](ResourceModel*, float) { ++notified; });
    manager_->AddMMR(0);
    EXPECT_EQ(notified, 1);  // a zero change still notifies
}

TEST_F(BattleManagerRulesTest, StreakCountsRunsOfWinsAndLossesAndIsStored) {
    std::vector<int> seen;
    for (bool victory : {true, true, false, false, true}) {
        BattleManager::CalculateStreak(victory);
        seen.push_back(PlayerPrefs::GetInt("OutcomeStreak", 0));
    }
    // The sign tells wins from losses and the size is the length of the run. A changed outcome
    // starts again at 1 or -1, so a loss after 2 wins gives -1, not 1.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, -1, -2, 1}));
}

TEST_F(BattleManagerRulesTest, TheRaidClockRunsOnScaledTimeAndIsNotClamped) {
    manager_->SetBattleTime(2);
    manager_->StartBattleClock();
    StepSeconds(1);
    EXPECT_NEAR(manager_->CurrentBattleProgress(), 0.5f, 0.02f);
    EXPECT_FALSE(manager_->TimeOver());
    StepSeconds(2);
    // Three of two seconds have passed, so progress is 1.5 and the time left is negative. Code
    // that reads either must expect values beyond the end.
    EXPECT_NEAR(manager_->CurrentBattleProgress(), 1.5f, 0.02f);
    EXPECT_TRUE(manager_->TimeOver());
    EXPECT_LT(manager_->BattleTimeLeft(), 0);
}

TEST_F(BattleManagerRulesTest, ADuplicateManagerLeavesTheFirstInCharge) {
    auto* second = GameObject::Create("Battle 2")->AddComponent<BattleManager>();
    (void)second;
    // The first manager was made in SetUp, and creating another must not take over the instance.
    EXPECT_EQ(&BattleManager::Instance(), manager_);
    // The stored values are open, the quality level written with its default at once.
    EXPECT_TRUE(PlayerPrefs::HasKey("last_game_quality_settings"));
    EXPECT_EQ(manager_->LastGameQualitySettings().Value(), 1);
    EXPECT_TRUE(manager_->GamesSinceSpecialEncounter().Value().empty());
}

TEST_F(BattleManagerRulesTest, ProcessorArchitectureFollowsTheTypeAndTheProcess) {
    struct Case {
        const char* type;
        bool is64;
        const char* architecture;
    };
    // A type containing "arm" in these rows gives an ARM name, the others an x86 one, and the flag
    // chooses between the 64-bit and 32-bit form.
    for (const Case c : std::vector<Case>{{"armv8 Cortex", true, "ARM64"},
                                          {"arm", false, "ARM"},
                                          {"Intel Core i7", true, "x86_64"},
                                          {"AMD Athlon", false, "x86"}}) {
        EXPECT_EQ(BattleManager::ProcessorArchitecture(c.type, c.is64), c.architecture) << c.type;
    }
}

TEST_F(BattleManagerRulesTest, FrameRateReportsGoToTheServiceBackendOnce) {
    std::vector<Analytics::EventData> sent;
    Analytics::ThirdPartyEventRegistered().Add([&](const Analytics::EventData& e) { sent.push_back(e); });
    FpsRecording recording(300);
    // The same recording is passed on for 420 frames, yet a single event may be sent.
    for (int i = 0; i < 60 * 7; ++i) {
        StepFrames();
        manager_->SnapFPS(recording, "Arena");
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Name, "FPS_Game_Start");
    EXPECT_EQ(sent[0].Platforms, Analytics::Platforms::ServiceAnalytics);
    EXPECT_EQ(sent[0].Parameters->count("arena"), 0u);

    sent.clear();
    // The report is a routine, so it needs stepped time to finish. Frames of 1/60 s make the
    // measured rate exactly 60.
    manager_->StartRoutine(manager_->ReportFPS(1, 2, "battle_start"));
    StepSeconds(3.5);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Name, "FPS");
    EXPECT_EQ(std::get<int>(sent[0].Parameters->at("fps")), 60);
    EXPECT_EQ(std::get<std::string>(sent[0].Parameters->at("stage")), "battle_start");
}

TEST_F(BattleManagerRulesTest, AShortStarTableIsAContentError) {
    // The table needs a value for each result from 0 to 3 stars; two values fail, and the log
    // names the field and the remedy.
    manager_->MMRPerStars = {-5, 5};
    EXPECT_FALSE(manager_->ValidateStarTable());
    EXPECT_TRUE(Logs().Contains("field 'MMRPerStars'"));
    EXPECT_TRUE(Logs().Contains("List four values"));
}

}  // namespace
}  // namespace quillon::testing
