/*
 * Drives buildings through construction: placed in a slot, started, waited out on a wall clock or
 * finished at once, resumed after time offline, levelled up and disposed of. The fixture makes a
 * block with four slots and two definitions, one with build times and rarity weights and one with
 * no values. A typical test places a definition, calls Construct, then moves the clock and steps
 * frames, because a finished wait takes effect in a frame and not when the clock moves. The
 * remaining tests cover rarity tables and the errors logged for badly authored definitions.
 */
#include <gtest/gtest.h>

#include "base/BaseTestSupport.h"
#include "base/buildings/SlotOccupierInstance.h"
#include "base/buildings/UpgradeOccupierModel.h"
#include "base/slots/DungeonBlockInstance.h"
#include "platform/time/Clock.h"
#include "support/EngineFixture.h"

namespace quillon::testing {
namespace {

using platform::LogLevel;
using platform::TimeSpan;

// The first number of each pair given to Level selects the value it sets. Index 0 feeds the
// construction time, in seconds.
constexpr int TIME = 0;
// Tower's three weights, 70, 25 and 5, add up to 100, so each weight also reads as a percentage in
// the rarity test.
constexpr int RARITY0 = 2, RARITY1 = 3, RARITY2 = 4;

// Buildings on a fake wall clock: the clock moves only when a test moves it, frames run the waits.
class ConstructionTest : public EngineFixture {
protected:
    // The slot count is set before Create receives the block, and the slots are opened before a
    // test places anything in them.
    ConstructionTest() {
        block.NumberOfSlots = 4;
        slots = DungeonBlockInstance::Create(&block);
        for (const auto& slot : slots->Slots()) slot->Open();
        // Build times add up over the levels reached: 60 s at level 1, 60 + 40 = 100 s at level 2
        // and 100 + 100 = 200 s at level 3. Changing one entry therefore shifts the expected times
        // of the later levels too.
        tower = MakeDefinition<UpgradeOccupierModel>(
            "Tower", {Level(&gold, 100, {{TIME, 60}, {RARITY0, 70}, {RARITY1, 25}, {RARITY2, 5}}),
                      Level(&gold, 200, {{TIME, 40}}), Level(&gold, 400, {{TIME, 100}})});
        // With no values at all, Shed has a build time of 0 and rarity weights that sum to 0,
        // which are the two edge cases it is used for.
        instant = MakeDefinition<UpgradeOccupierModel>("Shed", {Level(&gold, 10, {})});
    }

    // Hands the model a raw slot pointer while the block instance keeps ownership of the slot. The
    // index is not checked and must be 0 to 3.
    std::shared_ptr<SlotOccupierInstance> Place(SlotOccupierModel& model, int slot = 0) {
        return model.CreateInstance(slots->Slots()[static_cast<std::size_t>(slot)].get());
    }
    // The clock moves before the frame runs, so that frame already sees the new time. Tests step
    // further frames where the finish needs more than one to come through.
    void Pass(double seconds) {
        clock->Advance(TimeSpan::FromSeconds(seconds));
        StepFrames(1);
    }

    // Members are destroyed in reverse order, so the slots go before the block they were created
    // from, and the manual clock goes last.
    platform::ScopedManualClock clock;
    ResourceModel gold;
    DungeonBlockModel block;
    std::unique_ptr<DungeonBlockInstance> slots;
    std::unique_ptr<UpgradeOccupierModel> tower, instant;
};

TEST_F(ConstructionTest, ANewBuildingIsFirstCreatedAtLevelOneInItsSlot) {
    auto building = Place(*tower);
    EXPECT_EQ(building->Status(), SlotOccupierStatus::FirstCreated);
    EXPECT_EQ(building->ProgressionInstance->CurrentLevel, 1);
    EXPECT_TRUE(building->IsBuilt());
    EXPECT_EQ(building->ObjectName(), "Tower_" + std::to_string(building->Identifier));
    EXPECT_EQ(slots->Slots()[0]->Occupier(), building);
    EXPECT_EQ(tower->ResourceCost(), (ResourceAmountTuple{&gold, 100}));

    // Asks for an identifier that the first building already holds. The duplicate is logged and
    // the new instance is left with identifier 0 instead of sharing the number.
    auto again = SlotOccupierInstance::Create(tower.get(), slots->Slots()[1].get(), building->Identifier);
    EXPECT_EQ(again->Identifier, 0u);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "You are trying to create an occupoer with an identity that already exists."));

    SlotOccupierModel plain;
    // The base model has no matching instance type, so creation both logs the error and throws.
    EXPECT_THROW(plain.CreateInstance(slots->Slots()[2].get()), std::logic_error);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Could not discern the type of the model passed into the creation protocol."));
}

TEST_F(ConstructionTest, AConstructionEndsWhenItsWallClockTimeIsOver) {
    auto building = Place(*tower);
    int finished = 0;
    // The counter is attached before Construct, so it would also catch a finish raised too early.
    building->FinishedConstrucion.Add([&finished] { ++finished; });
    building->Construct();
    EXPECT_EQ(building->Status(), SlotOccupierStatus::UnderConstrcution);
    EXPECT_EQ(building->CurrentConstructionTime(), 60);
    EXPECT_FALSE(slots->Slots()[0]->IsOccupiedByBuiltOccupier());

    // Half a second is left of the 60. The whole-second display already reads 0, which is why the
    // remaining time must not be used to decide whether a building is done.
    Pass(59.5);
    EXPECT_EQ(building->CurrentConstructionTime(), 0) << "the last second truncates to 0";
    EXPECT_FALSE(building->IsBuilt());
    EXPECT_FALSE(building->TimeToBuild()->Ready());
    Pass(0.5);
    EXPECT_FALSE(building->TimeToBuild()->Ready()) << "elapsed equal to the build time is not ready";
    // The clock stays at exactly 60 s here. Ready needs more than the build time, but the wait
    // accepts reaching it, so frames alone complete the building.
    StepFrames(2);
    EXPECT_TRUE(building->IsBuilt()) << "the wait ends once the end is reached";
    EXPECT_EQ(building->Status(), SlotOccupierStatus::Placed);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(slots->Slots()[0]->IsOccupiedByBuiltOccupier());
    // Extra frames would expose a finish step that runs again after the building is placed.
    StepFrames(3);
    EXPECT_EQ(finished, 1);
}

TEST_F(ConstructionTest, AZeroConstructionTimeFinishesInTheFirstFrame) {
    auto building = Place(*instant);
    building->Construct();
    // The clock is not moved: one frame is enough for a wait of 0 s.
    StepFrames(1);
    EXPECT_TRUE(building->IsBuilt());
    EXPECT_EQ(building->Status(), SlotOccupierStatus::Placed);
}

TEST_F(ConstructionTest, FinishingAtOnceRunsTheFinishStepInsideTheCall) {
    auto building = Place(*tower);
    int finished = 0;
    building->FinishedConstrucion.Add([&finished] { ++finished; });
    // Called before Construct, when there is no wait to cut short, so the event must stay silent.
    building->ForceFinishConstruction();
    EXPECT_EQ(finished, 0) << "nothing pending, nothing happens";
    building->Construct();
    // No frame is stepped before the checks that follow, so they pass only if the whole finish
    // step runs within this call.
    building->ForceFinishConstruction();
    EXPECT_TRUE(building->IsBuilt());
    EXPECT_EQ(building->Status(), SlotOccupierStatus::Placed);
    EXPECT_EQ(finished, 1);
    StepFrames(3);
    EXPECT_EQ(finished, 1) << "the cancelled wait does not finish a second time";
}

TEST_F(ConstructionTest, ResumingAfterOfflineCapsTheProgressAtTheBuildTime) {
    struct Case {
        double saved, offline;
        int remaining;
    };
    // The time left is 60 minus saved plus offline seconds, with that sum capped at 60: 30 + 50 =
    // 80 is capped and leaves 0, 0 + 0 leaves 60, and 10 + 20 leaves 30.
    const Case cases[] = {{30, 50, 0}, {0, 0, 60}, {10, 20, 30}};
    for (const Case& c : cases) {
        auto building = Place(*tower);
        // The manual clock stands still during the loop, so times derived from Now can be compared
        // for exact equality.
        const auto lastLogin = platform::DateTime::Now() - TimeSpan::FromSeconds(c.offline);
        building->ConstructAfterOffline(TimeSpan::FromSeconds(c.saved), lastLogin);
        EXPECT_EQ(building->CurrentConstructionTime(), c.remaining) << c.saved << "+" << c.offline;
        // Progress is kept by back-dating the start: with 30 s left it lies 30 s in the past. The
        // capped case gives 60 s, not 80.
        EXPECT_EQ(building->TimeToBuild()->Start, platform::DateTime::Now() - TimeSpan::FromSeconds(60 - c.remaining));
        // Empties slot 0 again so that the next case can place its building there.
        building->Dispose();
    }
    // At a restored level 2 the build time is the sum of levels 1 and 2 (100 s): 20 s are left.
    auto levelTwo = Place(*tower);
    // Raises the level without running the level-up hook, so no construction is started before the
    // restore. The progress is then 30 + 50 = 80 s.
    levelTwo->ProgressionInstance->ForceLevelUp();
    levelTwo->ConstructAfterOffline(TimeSpan::FromSeconds(30), platform::DateTime::Now() - TimeSpan::FromSeconds(50));
    EXPECT_EQ(levelTwo->CurrentConstructionTime(), 20);
}

TEST_F(ConstructionTest, ALevelUpConstructsAgainForTheNewLevelAndEndsWithIt) {
    auto building = Place(*tower);
    building->Construct();
    building->ForceFinishConstruction();
    // The level rises within the call, but the returned task stays pending until the construction
    // for the new level has ended.
    auto levelUp = building->ProgressionInstance->TryLevelUp();
    EXPECT_EQ(building->ProgressionInstance->CurrentLevel, 2);
    EXPECT_EQ(building->CurrentConstructionTime(), 100);
    EXPECT_FALSE(levelUp.IsCompleted());
    // One second more than the 100 s needed at level 2. The two frames after it let the wait
    // finish and the task complete.
    Pass(101);
    StepFrames(2);
    EXPECT_TRUE(building->IsBuilt());
    EXPECT_TRUE(levelUp.IsCompletedSuccessfully());

    // Level 3 would take 200 s. Finishing at once must release the pending task as well, or the
    // level-up would never complete.
    auto rushed = building->ProgressionInstance->TryLevelUp();
    building->ForceFinishConstruction();
    StepFrames(2);
    EXPECT_TRUE(rushed.IsCompletedSuccessfully()) << "finishing at once ends the level-up too";
    EXPECT_EQ(building->ProgressionInstance->CurrentLevel, 3);
}

TEST_F(ConstructionTest, AnEarlierWaitDoesNotFinishALaterConstruction) {
    auto building = Place(*tower);
    building->Construct();               // 60 s from now
    building->ForceFinishConstruction();
    building->ProgressionInstance->ForceLevelUp();
    building->Construct();               // 100 s, a new wait
    // Counting starts after the forced finish, so the expected value covers the second
    // construction alone.
    int finished = 0;
    building->FinishedConstrucion.Add([&finished] { ++finished; });
    // Passes the 60 s end of the cancelled wait while the second construction still has 39 s to
    // go.
    Pass(61);
    StepFrames(2);
    EXPECT_FALSE(building->IsBuilt()) << "only the construction that started a wait is finished by it";
    EXPECT_EQ(finished, 0);
    // Brings the total to 101 s, just past the second construction's 100 s.
    Pass(40);
    StepFrames(2);
    EXPECT_TRUE(building->IsBuilt());
    EXPECT_EQ(finished, 1);
}

TEST_F(ConstructionTest, DisposingCancelsThePendingConstructionAndEmptiesTheSlot) {
    auto building = Place(*tower);
    int removed = 0, finished = 0;
    building->Removed.Add([&removed] { ++removed; });
    building->FinishedConstrucion.Add([&finished] { ++finished; });
    building->Construct();
    building->Dispose();
    // Disposing twice is allowed: the second call must not raise Removed again.
    building->Dispose();
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(slots->Slots()[0]->Status(), SlotStatus::AvailableEmpty);
    EXPECT_EQ(slots->Slots()[0]->Occupier(), nullptr);
    // After the reset no strong reference may remain. The cancelled wait would fail this check if
    // it still kept the building alive.
    std::weak_ptr<SlotOccupierInstance> gone = building;
    building.reset();
    EXPECT_TRUE(gone.expired());
    // Goes well past the original 60 s end to show that nothing fires for a disposed building.
    Pass(120);
    StepFrames(2);
    EXPECT_EQ(finished, 0);
}

TEST_F(ConstructionTest, DisposingOfABlockDisposesOfItsBuildings) {
    auto building = Place(*tower, 1);
    building->Construct();
    int removed = 0;
    building->Removed.Add([&removed] { ++removed; });
    // Disposal of the block returns a task, which one frame is enough to complete.
    auto done = slots->Dispose();
    StepFrames(1);
    EXPECT_TRUE(done.IsCompletedSuccessfully());
    EXPECT_TRUE(slots->Slots().empty());
    EXPECT_EQ(removed, 1);
    // The test's own shared pointer keeps the building alive, so its state can still be read after
    // the slots are gone.
    EXPECT_TRUE(building->IsDisposed());
    EXPECT_EQ(building->CurrentSlot(), nullptr) << "no building keeps a slot that is gone";
}

TEST_F(ConstructionTest, EffectiveValuesAndRarities) {
    auto building = Place(*tower);
    EXPECT_EQ(building->EffectiveConstructionTime(), 60);
    EXPECT_FLOAT_EQ(building->AllWeight(), 100);
    const auto table = building->RarityTable();
    ASSERT_EQ(table.size(), 3u);
    // Each entry is a weight divided by the sum of all weights: 70 / 100 = 0.7 and 5 / 100 = 0.05.
    EXPECT_FLOAT_EQ(table[0], 0.7f);
    EXPECT_FLOAT_EQ(table[2], 0.05f);
    EXPECT_FLOAT_EQ(building->CurrentProgressionToNextLevel(), 0);

    // Weights that sum to 0 are an authoring mistake: logged, and an even split instead of NaN.
    auto shed = Place(*instant, 1);
    const auto even = shed->RarityTable();
    EXPECT_FLOAT_EQ(even[0] + even[1] + even[2], 1.0f);
    // The entry carries the asset name and the model type, so the faulty definition can be found
    // from the log.
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Shed (UpgradeOccupierModel)"));

    // Puts a zero in the divisor of the progression towards the next level; the result must then
    // be 0.
    instant->UpgradeIntervals = 0;
    EXPECT_FLOAT_EQ(shed->CurrentProgressionToNextLevel(), 0) << "no division by zero";
}

TEST_F(ConstructionTest, DefinitionMistakesNameTheAsset) {
    auto empty = MakeDefinition<UpgradeOccupierModel>("Hut", {});
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Building definition 'Hut' has no levels"));
    auto badKey = MakeDefinition<UpgradeOccupierModel>("Well", {Level(&gold, 1, {{9, 1}})});
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Building definition 'Well' level 1 has a value with IdentifierIndex 9"));
    // Built by hand because UpgradeIntervals has to be 0 before OnEnable, the call that checks the
    // definition.
    auto noIntervals = std::make_unique<UpgradeOccupierModel>();
    noIntervals->SetName("Mill");
    noIntervals->UpgradeIntervals = 0;
    noIntervals->Progression.Progression = {Level(&gold, 1, {})};
    noIntervals->OnEnable();
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Building definition 'Mill' has UpgradeIntervals 0"));
    // Without levels there is no first cost to read, so the default tuple comes back.
    EXPECT_EQ(empty->ResourceCost(), ResourceAmountTuple{});
}

}  // namespace
}  // namespace quillon::testing
