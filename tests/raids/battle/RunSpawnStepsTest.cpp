/*
 * Checks how a barracks' spawn times become a schedule and how a raid uses it up. The fixture
 * builds a model with fixed spawn steps, and Build makes a barracks from it on a fresh slot. A
 * test gets schedules from RunSpawnSteps and hands the list to Frame, where SpawnDue changes it in
 * place, so frames within a test build on each other and their order matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/BaseTestSupport.h"
#include "base/buildings/BarracksOccupierInstance.h"
#include "base/buildings/BarracksOccupierModel.h"
#include "base/slots/Slot.h"
#include "raids/battle/RunSpawnSteps.h"
#include "support/EngineFixture.h"

namespace quillon::testing {
namespace {

using Barracks = std::shared_ptr<BarracksOccupierInstance>;

class RunSpawnStepsTest : public EngineFixture {
protected:
    RunSpawnStepsTest() {
        model_ = MakeDefinition<BarracksOccupierModel>("Camp", {Level(&gold_, 10, {})});
        // Spawn times 2, 12, 22, ... 82 in a 90 s raid.
        model_->SpawnSteps.Initial = 2;
        model_->SpawnSteps.InitialStepSize = 10;
        model_->SpawnSteps.FinalStepSize = 10;
    }
    Barracks Build() {
        // The slots are held by pointer, so the raw pointer given to the instance stays valid when
        // a later Build grows the vector.
        slots_.push_back(Slot::Create(nullptr, nullptr, SlotStatus::AvailableEmpty));
        return std::dynamic_pointer_cast<BarracksOccupierInstance>(model_->CreateInstance(slots_.back().get()));
    }
    // One spawning frame; the barracks that spawned, in order.
    std::vector<BarracksOccupierInstance*> Frame(std::vector<RunSpawnSteps>& schedules, float elapsed) {
        std::vector<BarracksOccupierInstance*> spawned;
        RunSpawnSteps::SpawnDue(schedules, elapsed, [&](BarracksOccupierInstance& b) { spawned.push_back(&b); });
        return spawned;
    }

    // Members are destroyed in reverse order, so gold_, whose address went into the model, goes
    // last.
    ResourceModel gold_;
    std::unique_ptr<BarracksOccupierModel> model_;
    std::vector<std::unique_ptr<Slot>> slots_;
};

TEST_F(RunSpawnStepsTest, AScheduleSpawnsOncePerFrameStrictlyAfterEachTimeUntilItEnds) {
    Barracks camp = Build();
    std::vector<RunSpawnSteps> schedules{*RunSpawnSteps::GetSpawnStep(camp, 90)};
    EXPECT_FLOAT_EQ(schedules[0].Next(), 2);
    struct Step {
        float elapsed;
        std::size_t spawns;
        float next;
    };
    // The rows share one schedule. At 40.0 time 12 is due, one troop spawns and 22 becomes next; a
    // second frame at 40.0 uses up 22 and leaves 32.
    const Step steps[] = {
        {1.0f, 0, 2},    // not yet
        {2.0f, 0, 2},    // strictly after the time only
        {2.5f, 1, 12},   //
        {40.0f, 1, 22},  // 12, 22 and 32 have passed: still one troop this frame
        {40.0f, 1, 32},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(Frame(schedules, s.elapsed).size(), s.spawns) << s.elapsed;
        ASSERT_EQ(schedules.size(), 1u);
        EXPECT_FLOAT_EQ(schedules[0].Next(), s.next) << s.elapsed;
    }
    int rest = 0;
    // The frame limit keeps the test from hanging if the schedule never ended.
    for (int frame = 0; frame < 20 && !schedules.empty(); ++frame) rest += static_cast<int>(Frame(schedules, 100).size());
    EXPECT_EQ(rest, 6);  // 32 ... 82; nine troops in all
    EXPECT_TRUE(schedules.empty());
}

TEST_F(RunSpawnStepsTest, SchedulesAreTheSameOnlyWithTheSameBarracksAndEnumerator) {
    Barracks camp = Build();
    RunSpawnSteps a = *RunSpawnSteps::GetSpawnStep(camp, 90);
    RunSpawnSteps copy = a;
    RunSpawnSteps again = *RunSpawnSteps::GetSpawnStep(camp, 90);  // same barracks, own enumerator
    EXPECT_EQ(a, copy);
    EXPECT_FALSE(a == again);
    RunSpawnSteps::Pair pair = a;
    const RunSpawnSteps back = pair;
    EXPECT_EQ(back, a);
    const auto& [occupier, steps] = back;
    EXPECT_EQ(occupier, camp);
    EXPECT_EQ(steps, a.steps);

    // Of two schedules of one barracks only the one that ended leaves the list.
    RunSpawnSteps shortOne = *RunSpawnSteps::GetSpawnStep(camp, 10);  // only the time 2
    // The list's copy of a shares its enumerator, so it still equals a after Frame has moved it
    // on. At 5 s both spawn for time 2; shortOne then has no time left and goes in that same
    // frame.
    std::vector<RunSpawnSteps> schedules{a, shortOne};
    EXPECT_EQ(Frame(schedules, 5).size(), 2u);
    ASSERT_EQ(schedules.size(), 1u);
    EXPECT_EQ(schedules[0], a);
}

TEST_F(RunSpawnStepsTest, SchedulesForAnOpponentSkipEmptyEntriesAndEntriesPastTheSlots) {
    Barracks first = Build();
    Barracks second = Build();
    Barracks third = Build();
    const std::vector<Barracks> barracks{first, nullptr, second, third};
    // The limit counts entries, not schedules: positions 0 to 2 are first, null and second, so
    // third at position 3 is cut.
    const auto schedules = RunSpawnSteps::GetSpawnSteps(barracks, 3, 90);  // the block has three slots
    ASSERT_EQ(schedules.size(), 2u);
    EXPECT_EQ(schedules[0].occupier, first);
    EXPECT_EQ(schedules[1].occupier, second);
    EXPECT_TRUE(RunSpawnSteps::GetSpawnSteps(barracks, 0, 90).empty());
}

TEST_F(RunSpawnStepsTest, ABarracksWithoutTimesInTheRaidGetsNoSchedule) {
    Barracks camp = Build();
    model_->SpawnSteps.Initial = 95;  // past a 90 s raid
    EXPECT_FALSE(RunSpawnSteps::GetSpawnStep(camp, 90).has_value());
    EXPECT_FALSE(RunSpawnSteps::GetSpawnStep(nullptr, 90).has_value());
}

TEST_F(RunSpawnStepsTest, TimesThatStopGrowingEndTheScheduleInsteadOfSpawningEveryFrame) {
    Barracks camp = Build();
    // Time 2 is due at 3 s and spawns; the following time, 1, is not later, which ends the
    // schedule. Otherwise 1, 0, -1 and so on would all be overdue and bring a troop each frame.
    model_->SpawnSteps.InitialStepSize = -1;
    model_->SpawnSteps.FinalStepSize = -1;  // 2, 1, 0, -1, ...
    std::vector<RunSpawnSteps> schedules{*RunSpawnSteps::GetSpawnStep(camp, 90)};
    EXPECT_EQ(Frame(schedules, 3).size(), 1u);
    EXPECT_TRUE(schedules.empty());
    EXPECT_TRUE(Logs().Contains(platform::LogLevel::Error, "spawns no more troops this raid"));
}

}  // namespace
}  // namespace quillon::testing
