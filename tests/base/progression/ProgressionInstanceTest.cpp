/*
 * Checks the level arithmetic behind progressions: values summed over the levels reached, costs,
 * affordability and the two ways to level up. ForceLevelUp only raises the level, while TryLevelUp
 * raises it, runs the hook and then raises the event. No engine frames are needed, since the hooks
 * here return tasks that have already ended and results can be read at once. One model with three
 * levels serves all tests, and its instance starts at level 1.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "base/BaseTestSupport.h"
#include "base/buildings/SlotOccupierModel.h"
#include "base/progression/ProgressionInstance.h"
#include "platform/log/Log.h"

namespace quillon::testing {
namespace {

using platform::LogCapture;
using platform::LogLevel;
using platform::Task;

constexpr int TIME = 0;   // "ConstructionTime"
constexpr int COST = 1;   // "LevelUpCost"
constexpr int ORB = 5;    // "OrbReward"

class ProgressionInstanceTest : public ::testing::Test {
protected:
    ProgressionInstanceTest() {
        gold.SetName("Gold");
        gems.SetName("Gems");
        // The owner is set before OnBeforeSerialize, which fills in the level names and value
        // identifiers that the first test reads.
        model.Module = &owner;
        model.Progression = {Level(&gold, 0, {{TIME, 10}, {TIME, 99}, {ORB, 1}}),  // a repeated key counts once
                             Level(&gold, 50, {{TIME, 20}}),                       // no orb reward at this level
                             Level(&gold, 120, {{TIME, 30}, {COST, 7}})};
        model.OnBeforeSerialize();
        levels = model.Create();
    }

    // Declared first, so the capture is already active while the models are set up and is
    // destroyed after them.
    LogCapture logs;
    ResourceModel gold, gems;
    SlotOccupierModel owner;
    ProgressionModel model;
    std::shared_ptr<ProgressionInstance> levels;
};

TEST_F(ProgressionInstanceTest, ValuesSumTheFirstEntryOfEachReachedLevel) {
    EXPECT_EQ(model.Progression[1].Level, "Level 2");
    EXPECT_EQ(model.Progression[0].Upgrades[0].Identifier(), "ConstructionTime");
    EXPECT_EQ(levels->MaxLevel(), 3);
    // Rows are levels 1 to 3. Time is 10, then 10 + 20 = 30, then 30 + 30 = 60, with the repeated
    // 99 ignored. The orb reward stays at 1 because later levels add nothing, and the cost of 7
    // appears at level 3.
    const float expected[][3] = {{10, 1, 0}, {30, 1, 0}, {60, 1, 7}};
    for (int level = 1; level <= 3; ++level) {
        // Sets the level directly, so neither hook nor event plays a part in the sums.
        levels->CurrentLevel = level;
        EXPECT_FLOAT_EQ(levels->GetProgressionValue("ConstructionTime"), expected[level - 1][0]) << level;
        EXPECT_FLOAT_EQ(levels->GetProgressionValue("OrbReward"), expected[level - 1][1]) << level;
        EXPECT_FLOAT_EQ(levels->GetProgressionValue("LevelUpCost"), expected[level - 1][2]) << level;
        EXPECT_FLOAT_EQ(levels->GetProgressionValue("constructiontime"), 0) << "keys are case-sensitive";
    }
}

TEST_F(ProgressionInstanceTest, CostsAndAffordability) {
    EXPECT_EQ(levels->CostCurrentLevel(), (ResourceAmountTuple{&gold, 0}));
    // The next cost is optional and is checked before it is dereferenced; at the last level it is
    // empty.
    ASSERT_TRUE(levels->CostNextLevel());
    EXPECT_EQ(*levels->CostNextLevel(), (ResourceAmountTuple{&gold, 50}));

    struct Case {
        std::vector<ResourceAmountTuple> holdings;
        bool affordable;
    };
    // The next level costs 50 gold: 49 is too little and exactly 50 is enough. An empty list is
    // refused, unlike a list that merely lacks gold.
    const Case cases[] = {
        {{}, false},
        {{{&gold, 49}}, false},
        {{{&gems, 0}, {&gold, 50}}, true},
        {{{&gems, 500}}, true},  // without the cost's resource the holdings count as enough
    };
    for (const Case& c : cases) EXPECT_EQ(levels->CanAdvanceToNextLevel(c.holdings), c.affordable);

    levels->CurrentLevel = 3;
    EXPECT_FALSE(levels->CostNextLevel());
    // Even a million gold does not help where there is no next level.
    EXPECT_FALSE(levels->CanAdvanceToNextLevel(std::vector<ResourceAmountTuple>{{&gold, 1e6f}}));
    EXPECT_EQ(levels->CostCurrentLevel(), (ResourceAmountTuple{&gold, 120}));
}

TEST_F(ProgressionInstanceTest, ForceLevelUpStopsAtTheLastLevelWithoutHookOrEvent) {
    int hooks = 0, events = 0;
    levels->OnTryLevelUp = [&hooks] { ++hooks; return Task<void>::CompletedTask(); };
    levels->OnLevelUp.Add([&events] { ++events; });
    // Five calls from level 1 raise the level twice; the other three must change nothing.
    for (int i = 0; i < 5; ++i) levels->ForceLevelUp();
    EXPECT_EQ(levels->CurrentLevel, 3);
    // Neither counter goes below 0, so a sum of 0 proves that both stayed at 0.
    EXPECT_EQ(hooks + events, 0);
}

TEST_F(ProgressionInstanceTest, TryLevelUpRaisesTheLevelBeforeTheHookAndRefusesAtTheLastLevel) {
    int seenByHook = 0, events = 0;
    levels->OnTryLevelUp = [this, &seenByHook] {
        seenByHook = levels->CurrentLevel;
        return Task<void>::CompletedTask();
    };
    levels->OnLevelUp.Add([&events] { ++events; });
    EXPECT_TRUE(levels->TryLevelUp().Result());
    // Read before the second call, whose hook run would overwrite the value with 3.
    EXPECT_EQ(seenByHook, 2);
    EXPECT_TRUE(levels->TryLevelUp().Result());
    EXPECT_EQ(events, 2);

    // At the last level the level list is not read past its end.
    Task<bool> refused = levels->TryLevelUp();
    // A refusal is an ordinary false result, not a faulted task, and it raises no event.
    EXPECT_FALSE(refused.Result());
    EXPECT_EQ(levels->CurrentLevel, 3);
    EXPECT_EQ(events, 2);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "at the last level"));
}

TEST_F(ProgressionInstanceTest, ACancelledHookCompletesTheLevelUpAndAFailureEndsItWithoutTheEvent) {
    int events = 0;
    levels->OnLevelUp.Add([&events] { ++events; });
    // Cancellation counts as a normal end of the hook, so the level-up succeeds and the event
    // fires.
    levels->OnTryLevelUp = [] { return Task<void>::FromCanceled(); };
    Task<bool> cancelled = levels->TryLevelUp();
    EXPECT_TRUE(cancelled.IsCompletedSuccessfully());
    EXPECT_EQ(events, 1);

    levels->OnTryLevelUp = [] { return Task<void>::FromException(std::make_exception_ptr(std::runtime_error("broken"))); };
    Task<bool> failed = levels->TryLevelUp();
    // The hook's exception is carried by the returned task and is not thrown from TryLevelUp.
    EXPECT_TRUE(failed.IsFaulted());
    (void)failed.Exception();
    EXPECT_EQ(levels->CurrentLevel, 3) << "the level was raised before the hook failed";
    // Still 1 from the cancelled case: the failed level-up keeps its new level but is not
    // announced.
    EXPECT_EQ(events, 1);
}

}  // namespace
}  // namespace quillon::testing
