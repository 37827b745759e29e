/*
 * Checks a miner building that turns elapsed wall-clock time into a resource, up to a capacity.
 * Build places a miner and finishes its construction, which starts production; tests then move the
 * clock and read the amount from the work status. Collecting pays the amount to the current
 * player's economy, which the fixture supplies through the game state, and restarts production
 * from zero. Upgrades, offline restore, level-ups and the collect indicator are tested on top of
 * that cycle.
 */
#include <gtest/gtest.h>

#include "base/BaseTestSupport.h"
#include "base/buildings/MinerOccupierInstance.h"
#include "base/buildings/MinerOccupierModel.h"
#include "base/buildings/MinerOccupierView.h"
#include "core/model/GameState.h"
#include "core/model/Player.h"
#include "platform/content/Resources.h"
#include "platform/content/Template.h"
#include "platform/time/Clock.h"
#include "support/EngineFixture.h"

namespace quillon::testing {
namespace {

using platform::TimeSpan;

constexpr int TIME = 0;

// A miner of speed 2, amount 5 and capacity 100 on a fake wall clock, with a current player.
class MinerTest : public EngineFixture {
protected:
    MinerTest() {
        gold.SetName("Gold");
        // The player starts with no gold, so Gold() later equals exactly what was collected.
        const ResourceAmountTuple start[] = {{&gold, 0}};
        player = Player::Create(nullptr, start, &block);
        // The provider captures the fixture, so it must not outlive it; the destructor clears it.
        GameState::SetPlayerProvider([this] { return player.get(); });
        model = std::make_unique<MinerOccupierModel>();
        model->SetName("GoldMine");
        // Speed times amount gives 2 * 5 = 10 per second, so the capacity of 100 is reached after
        // 10 s.
        model->MiningSpeed = 2;
        model->MiningAmount = 5;
        model->Capacity = 100;
        model->MinableResource = &gold;
        model->Progression.Progression = {Level(&gold, 50, {{TIME, 30}}), Level(&gold, 80, {{TIME, 30}})};
        model->OnEnable();
    }
    // Runs before the members are destroyed, so the game state no longer calls into the fixture
    // when the player goes away.
    ~MinerTest() override { GameState::SetPlayerProvider(nullptr); }

    // Finishing at once starts production without moving the clock, so elapsed time begins at 0.
    // The returned reference is valid as long as the building member holds the instance.
    MinerOccupierInstance& Build() {
        slot = Slot::Create(nullptr, nullptr, SlotStatus::AvailableEmpty);
        building = model->CreateInstance(slot.get());
        building->Construct();
        building->ForceFinishConstruction();
        return static_cast<MinerOccupierInstance&>(*building);
    }
    // Steps no frames: the amount is computed from the clock on request. Tests that wait for
    // construction or for the view step frames themselves.
    void Pass(double seconds) { clock->Advance(TimeSpan::FromSeconds(seconds)); }
    float Gold() const { return player->Economy().Amount(&gold); }

    // Reverse destruction releases the building before the slot and the model it was made from.
    platform::ScopedManualClock clock;
    ResourceModel gold;
    DungeonBlockModel block;
    std::unique_ptr<Player> player;
    std::unique_ptr<MinerOccupierModel> model;
    std::unique_ptr<Slot> slot;
    std::shared_ptr<SlotOccupierInstance> building;
};

TEST_F(MinerTest, ProductionGrowsLinearlyUpToTheCapacity) {
    MinerOccupierInstance& miner = Build();
    ASSERT_TRUE(miner.WorkStatus());
    struct Case {
        double at;
        float amount;
        bool ready;
    };
    // The amount is 10 times the seconds, capped at 100. Readiness needs more than 10 % of the
    // capacity, so exactly 10 at 1 s is not ready and 11 at 1.1 s is.
    const Case cases[] = {{0, 0, false}, {1, 10, false}, {1.1, 11, true}, {4, 40, true}, {10, 100, true}, {3600, 100, true}};
    double now = 0;
    for (const Case& c : cases) {
        // Case times are absolute, so the clock moves by the difference from the previous case.
        Pass(c.at - now);
        now = c.at;
        EXPECT_NEAR(miner.WorkStatus()->AmountToCollect(), c.amount, 1e-3) << c.at;
        EXPECT_EQ(miner.WorkStatus()->IsReadyForCollection(), c.ready) << c.at;
    }
}

TEST_F(MinerTest, CollectingPaysOutAndRestartsFromZero) {
    MinerOccupierInstance& miner = Build();
    Pass(4);
    miner.Collect();
    EXPECT_FLOAT_EQ(Gold(), 40);
    EXPECT_FLOAT_EQ(miner.WorkStatus()->AmountToCollect(), 0);
}

TEST_F(MinerTest, UpgradeKeysAreNormalisedAndKeepTheElapsedTime) {
    MinerOccupierInstance& miner = Build();
    Pass(30);
    miner.Upgrade(" Mining Speed ", 1);  // speed 3: 30 s give 450, capped at 100
    EXPECT_FLOAT_EQ(miner.EffectiveMiningSpeed(), 3);
    EXPECT_NEAR(miner.WorkStatus()->Elapsed().TotalSeconds(), 30, 1e-6);
    // Capacity becomes 100 + 400 = 500. The full 450 appears because the cap is applied when the
    // amount is read, and the elapsed time was never cut.
    miner.Upgrade("CAPACITY", 400);
    EXPECT_FLOAT_EQ(miner.WorkStatus()->AmountToCollect(), 450);
    miner.Upgrade("spawntime", 9);  // another kind's key
    EXPECT_FLOAT_EQ(miner.WorkStatus()->AmountToCollect(), 450);
    // The original values stay as authored while the effective speed is 3, which gives Reset
    // something to return to.
    EXPECT_FLOAT_EQ(miner.OriginalValues().at("miningspeed"), 2);
    miner.Reset();
    EXPECT_FLOAT_EQ(miner.EffectiveMiningCapacity(), 100);
}

TEST_F(MinerTest, ARestoredMinerKeepsItsOfflineProduction) {
    // The restore finishes the built miner at once and then back-dates production by the saved
    // 100 s plus 1 h away; the finish step must not start production from zero afterwards.
    slot = Slot::Create(nullptr, nullptr, SlotStatus::AvailableEmpty);
    building = model->CreateInstance(slot.get());
    auto& miner = static_cast<MinerOccupierInstance&>(*building);
    miner.RefreshUpgrades();
    miner.Construct();
    miner.ForceFinishConstruction();
    // Sets the elapsed time directly: 100 s + 3600 s = 3700 s, hence the back-dated start checked
    // below.
    miner.NewWorkStatus(TimeSpan::FromSeconds(100) + TimeSpan::FromHours(1));
    // Gives a finish step left over from the construction the chance to run, so that a restart
    // from zero would show up here.
    StepFrames(3);
    ASSERT_TRUE(miner.WorkStatus());
    EXPECT_EQ(miner.WorkStatus()->Start, platform::DateTime::Now() - TimeSpan::FromSeconds(3700));
    EXPECT_FLOAT_EQ(miner.WorkStatus()->AmountToCollect(), 100) << "limited to the capacity";
}

TEST_F(MinerTest, ALevelUpPaysOutStopsProductionAndRestartsItWhenBuilt) {
    MinerOccupierInstance& miner = Build();
    Pass(5);
    // The 5 s * 10 = 50 gold are paid within this call, before any frame runs.
    auto levelUp = miner.ProgressionInstance->TryLevelUp();
    EXPECT_FLOAT_EQ(Gold(), 50);
    EXPECT_FALSE(miner.WorkStatus()) << "no production while under construction";
    // Level 2 adds its 30 s to the 30 s of level 1.
    EXPECT_EQ(miner.CurrentConstructionTime(), 60);
    Pass(61);
    StepFrames(3);
    EXPECT_TRUE(levelUp.IsCompletedSuccessfully());
    ASSERT_TRUE(miner.WorkStatus());
    EXPECT_FLOAT_EQ(miner.WorkStatus()->AmountToCollect(), 0);
}

TEST_F(MinerTest, TheViewShowsTheIndicatorAtAChecksAndTappingItCollects) {
    ScopedBaseFixture content("views");
    model->ViewPrefab = platform::Resources::Load<platform::Template>("Views/MineView");
    ASSERT_NE(model->ViewPrefab, nullptr);

    MinerOccupierInstance& miner = Build();
    auto* shown = dynamic_cast<MinerOccupierView*>(miner.View());
    ASSERT_NE(shown, nullptr);
    Pass(0.5);  // 5 made: not above the 10 % threshold
    // Stepping seconds runs frames for the view's periodic check but leaves the manual clock
    // alone, so the amount stays at 5.
    StepSeconds(1.1);
    EXPECT_EQ(shown->Indicator(), nullptr);
    // 1.5 s in total give 15, which is above the threshold of 10.
    Pass(1);  // 15 made
    StepSeconds(1.1);
    ASSERT_NE(shown->Indicator(), nullptr);
    EXPECT_TRUE(shown->Indicator()->ActiveSelf());
    shown->RunCollectAction();
    EXPECT_NEAR(Gold(), 15, 1e-3);
    // After collecting, the indicator object is kept and merely switched off.
    EXPECT_FALSE(shown->Indicator()->ActiveSelf());
}

TEST_F(MinerTest, AMinerThatCannotProduceIsReported) {
    MinerOccupierModel broken;
    broken.SetName("DeadMine");
    broken.MiningSpeed = 0;
    broken.Progression.Progression = {Level(&gold, 1, {})};
    broken.OnEnable();
    EXPECT_TRUE(Logs().Contains(platform::LogLevel::Error, "Miner definition 'DeadMine'"));
    // 1.0f / 0.0f is positive infinity in IEEE arithmetic. With that as the first argument, 100 s
    // must still yield 0 and not NaN.
    const WorkStatus none(1.0f / 0.0f, 5, 0.1f, 100, &gold);
    Pass(100);
    EXPECT_FLOAT_EQ(none.AmountToCollect(), 0);
}

}  // namespace
}  // namespace quillon::testing
