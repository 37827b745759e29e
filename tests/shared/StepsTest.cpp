/*
 * Pins down the number sequences of the three progression kinds and the queries that search them.
 * Each progression hands out a sequence that is enumerated lazily, and the count, floor, ceil and
 * round queries walk the same values. The tables cover growth, truncation, the ends of the numeric
 * ranges and progressions that stop growing, where a query must still return or throw and leave a
 * log line. Log captures are scoped to the queries they count, since the expected numbers are
 * exact.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/math/AnimationCurve.h"
#include "platform/log/Log.h"
#include "shared/FloatingPointSteps.h"
#include "shared/LerpedSteps.h"
#include "shared/NumericSteps.h"

using namespace quillon;
using namespace quillon::platform;

namespace {

// Returns fewer than `count` values when the sequence ends first, which is how the tests see an
// end. When it does not end, one value beyond `count` is produced before the loop breaks.
template <class Sequence>
auto Take(const Sequence& sequence, std::size_t count) {
    std::vector<typename Sequence::value_type> values;
    for (auto value : sequence) {
        if (values.size() == count) break;
        values.push_back(value);
    }
    return values;
}

constexpr int INT_MAX_VALUE = std::numeric_limits<int>::max();
constexpr int INT_MIN_VALUE = std::numeric_limits<int>::min();

}  // namespace

TEST(NumericStepsTest, SequenceTable) {
    struct Case {
        std::string name;
        NumericSteps steps;
        std::vector<int> expected;  // the first values (all of them when the sequence is shorter)
    };
    // The fraction is dropped on each addition but kept in the step. For {1, 0.4, 0.5} the steps
    // are 0.4, 0.6, 0.9, 1.35 and 2.025, so 1 repeats three times before 2 and 4 follow.
    const std::vector<Case> cases = {
        {"GrowingSteps", {10, 5.0f, 0.5f}, {10, 15, 22, 33, 49, 74, 111, 167, 252, 380}},
        {"FractionDropped", {0, 1.5f, 0.0f}, {0, 1, 2, 3, 4}},
        {"Defaults", {}, {1, 2, 3, 4}},
        {"ZeroStepGivesNothing", {5, 0.0f, 0.0f}, {}},
        {"SmallStepRepeatsInitial", {7, 0.4f, 0.0f}, {7, 7, 7, 7, 7}},
        {"SmallGrowingStepRepeatsThenGrows", {1, 0.4f, 0.5f}, {1, 1, 1, 1, 2, 4}},
        {"NegativeRatioCountsByMagnitude", {10, 5.0f, -0.5f}, {10, 15, 22, 33}},
        {"EndsBeforeIntOverflow", {INT_MAX_VALUE - 5, 3.0f, 0.0f}, {INT_MAX_VALUE - 5, INT_MAX_VALUE - 2}},
        {"EndsBeforeIntUnderflow", {INT_MIN_VALUE + 1, -1.0f, 0.0f}, {INT_MIN_VALUE + 1, INT_MIN_VALUE}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases whose name starts with "Ends" ask for five values more than expected, which proves
        // that the sequence stops there; the others compare only a prefix. The name prefix is
        // therefore part of the test: renaming such a case weakens it.
        EXPECT_EQ(Take(c.steps.Steps(), c.expected.size() + (c.name.starts_with("Ends") ? 5 : 0)), c.expected);
    }
}

TEST(NumericStepsTest, EveryEnumerationStartsAfresh) {
    NumericSteps steps{10, 5.0f, 0.5f};
    auto sequence = steps.Steps();
    // Both calls walk the same sequence object, so this fails if iterating used it up.
    EXPECT_EQ(Take(sequence, 3), Take(sequence, 3));

    auto enumerator = sequence.GetEnumerator();
    ASSERT_TRUE(enumerator.MoveNext());
    EXPECT_EQ(enumerator.Current(), 10);
    steps.Initial = 99;  // an enumeration in progress keeps the values it started with
    ASSERT_TRUE(enumerator.MoveNext());
    EXPECT_EQ(enumerator.Current(), 15);
}

TEST(NumericStepsTest, QueriesOverOneTwoThree) {
    const NumericSteps steps{1, 1.0f, 0.0f};
    // All queries compare strictly: the count takes elements below the value, floor gives the last
    // one below and ceil the first one above. An element equal to the value is neither, so 3
    // floors to 2 and ceils to 4.
    EXPECT_EQ(steps.GetStepCount(4), 3);
    EXPECT_EQ(steps.GetStepCount(1), 0);
    EXPECT_EQ(steps.FloorToStep(3), 2);
    EXPECT_EQ(steps.CeilToStep(3), 4);
    // Ceil gives 11, at distance 1, and the first value 1 is at distance 9, so 11 wins.
    EXPECT_EQ(steps.RoundToStep(10), 11);
    // Rounding compares with the first value, not the one below: 2 is as near to 1 as to 3.
    EXPECT_EQ(steps.RoundToStep(2), 1);
    // Nothing lies below the first value, so there is no floor to return.
    EXPECT_THROW((void)steps.FloorToStep(1), std::out_of_range);

    const NumericSteps cost{10, 5.0f, 0.5f};
    EXPECT_EQ(cost.GetStepCount(33), 3);
    EXPECT_EQ(cost.FloorToStep(33), 22);
    EXPECT_EQ(cost.CeilToStep(33), 49);
}

TEST(NumericStepsTest, RepeatedValuesWhileTheStepGrowsAreStillCounted) {
    LogCapture log;
    const NumericSteps steps{1, 0.4f, 0.5f};  // 1, 1, 1, 1, 2, 4, ...
    // The four 1s are separate elements below 2 and each one counts. The query must not take a
    // short run of repeats for a stalled progression, hence no error in the log.
    EXPECT_EQ(steps.GetStepCount(2), 4);
    EXPECT_EQ(steps.CeilToStep(1), 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(NumericStepsTest, QueriesOverAProgressionThatStopsGrowingEndWithALogLine) {
    struct Case {
        std::string name;
        NumericSteps steps;
        int value;
        int count;
        int floor;
    };
    // In the first two cases the step can never lift the value again, so the search gives up at
    // once and counts only the initial value. In the third the step does grow, so repeats are
    // counted until the bound: the initial value plus MAX_STALLED_STEPS repeats.
    const std::vector<Case> cases = {
        {"StepBelowOne", {5, 0.4f, 0.0f}, 10, 1, 5},
        {"NegativeStep", {0, -2.0f, 0.0f}, 100, 1, 0},
        // Repeats are counted as authored up to the search's bound on a run of repeats.
        {"StepGrowingTooSlowlyToMatter", {1, 0.4f, 1e-7f}, 5, detail::MAX_STALLED_STEPS + 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(c.steps.GetStepCount(c.value), c.count);
        EXPECT_EQ(c.steps.FloorToStep(c.value), c.floor);
        EXPECT_THROW((void)c.steps.CeilToStep(c.value), std::out_of_range);
        // With no element above the value, rounding falls back to the first value instead of
        // throwing as ceil does.
        EXPECT_EQ(c.steps.RoundToStep(c.value), c.steps.Initial);
        // One line for each of the four queries above; another query inside this scope would
        // change the number.
        EXPECT_EQ(log.Count("NumericSteps stops growing"), 4u);
    }
}

TEST(NumericStepsTest, TrySafeAddTable) {
    struct Case {
        int current;
        int add;
        bool ok;
        int after;
    };
    // Sums that land exactly on a limit are accepted and one past it is refused, leaving the value
    // as it was. Operands of opposite sign cannot overflow, so -5 plus the largest int succeeds.
    const std::vector<Case> cases = {
        {1, 2, true, 3},
        {INT_MAX_VALUE - 1, 1, true, INT_MAX_VALUE},
        {INT_MAX_VALUE - 1, 2, false, INT_MAX_VALUE - 1},
        {INT_MIN_VALUE + 1, -1, true, INT_MIN_VALUE},
        {INT_MIN_VALUE + 1, -2, false, INT_MIN_VALUE + 1},
        {0, INT_MIN_VALUE, true, INT_MIN_VALUE},
        {-5, INT_MAX_VALUE, true, INT_MAX_VALUE - 5},
    };
    for (const auto& c : cases) {
        int current = c.current;
        EXPECT_EQ(NumericSteps::TrySafeAdd(current, c.add), c.ok) << c.current << " + " << c.add;
        EXPECT_EQ(current, c.after);
    }
}

TEST(LerpedStepsTest, SpawnScheduleOverSixtySeconds) {
    const LerpedSteps steps{0.0f, 10.0f, 2.0f, AnimationCurve()};
    // The step goes from 10 to 2 in proportion to value / 60, so 10 is followed by 10 + 8.67 and
    // 18.67 by 18.67 + 7.51. The list ends at 59.46 because the next step of about 2.07 would pass
    // 60.
    const std::vector<float> expected = {0, 10, 18.67f, 26.18f, 32.69f, 38.33f, 43.22f, 47.46f, 51.13f, 54.31f, 57.07f, 59.46f};
    const auto values = Take(steps.GetSteps(60.0f), 100);
    ASSERT_EQ(values.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(values[i], expected[i], 0.01f) << i;

    // The second argument is the range end, which shapes the steps as well as bounding them. Below
    // 30 lie 0, 10, 18.67 and 26.18.
    EXPECT_EQ(steps.GetStepCount(30.0f, 60.0f), 4);
    EXPECT_NEAR(steps.FloorToStep(30.0f, 60.0f), 26.18f, 0.01f);
    EXPECT_NEAR(steps.CeilToStep(30.0f, 60.0f), 32.69f, 0.01f);
    EXPECT_FLOAT_EQ(steps.FloorToStep(10.0f, 60.0f), 0.0f);  // equal to an element: the one before
    EXPECT_THROW((void)steps.FloorToStep(0.0f, 60.0f), std::out_of_range);
    // 59.5 is inside the range but above the last element, 59.46, so there is no ceiling.
    EXPECT_THROW((void)steps.CeilToStep(59.5f, 60.0f), std::out_of_range);
    EXPECT_EQ(steps.GetStepCount(1000.0f, 60.0f), 12);
}

TEST(LerpedStepsTest, ASequenceOutlivesItsProgression) {
    // The progression is a temporary that dies at the end of this statement, so the sequence must
    // carry its own copy of the settings and curve.
    auto sequence = LerpedSteps{0.0f, 10.0f, 2.0f, AnimationCurve()}.GetSteps(60.0f);
    auto enumerator = sequence.GetEnumerator();
    auto copy = enumerator;
    ASSERT_TRUE(copy.MoveNext() && copy.MoveNext() && copy.MoveNext());
    EXPECT_NEAR(copy.Current(), 18.67f, 0.01f);
    EXPECT_EQ(Take(sequence, 3).size(), 3u);
}

TEST(LerpedStepsTest, RangeNotAboveInitialGivesNothing) {
    // The initial value must lie strictly below the range end: ends of 5 and 3 both give an empty
    // sequence, and the count is then 0 whatever value is asked for.
    const LerpedSteps steps{5.0f, 1.0f, 1.0f, AnimationCurve()};
    EXPECT_TRUE(Take(steps.GetSteps(5.0f), 10).empty());
    EXPECT_TRUE(Take(steps.GetSteps(3.0f), 10).empty());
    EXPECT_EQ(steps.GetStepCount(100.0f, 5.0f), 0);
    // A first step of zero gives nothing, even though the final step is 1.
    const LerpedSteps zeroStep{0.0f, 0.0f, 1.0f, AnimationCurve()};
    EXPECT_TRUE(Take(zeroStep.GetSteps(10.0f), 10).empty());
}

TEST(LerpedStepsTest, QueriesOverAProgressionThatStopsGrowingEndWithALogLine) {
    // The step turns negative once the value passes a tenth of the range, so the values swing
    // back and forth below the range end for ever.
    const LerpedSteps swinging{0.0f, 10.0f, -5.0f, AnimationCurve::Linear(0.0f, 0.0f, 0.1f, 1.0f)};
    // A step too small to change the value in single precision.
    const LerpedSteps tooSmall{1e8f, 1.0f, 1.0f, AnimationCurve()};
    {
        LogCapture log;
        // The values begin 0, 10, 5: at 10 the position 10/60 is past the curve's end, so the step
        // is -5. The search stops at the first drop, having counted 0 and 10.
        EXPECT_EQ(swinging.GetStepCount(59.0f, 60.0f), 2);
        EXPECT_FLOAT_EQ(swinging.FloorToStep(59.0f, 60.0f), 10.0f);
        EXPECT_THROW((void)swinging.CeilToStep(59.0f, 60.0f), std::out_of_range);
        EXPECT_EQ(log.Count("LerpedSteps stops growing"), 3u);
    }
    {
        LogCapture log;
        // Floats near 1e8 are 8 apart, so adding 1 rounds back to the same value and only the
        // first element counts.
        EXPECT_EQ(tooSmall.GetStepCount(1.5e8f, 2e8f), 1);
        EXPECT_THROW((void)tooSmall.CeilToStep(1.5e8f, 2e8f), std::out_of_range);
        EXPECT_EQ(log.Count("LerpedSteps stops growing"), 2u);
    }
}

TEST(LerpedStepsTest, TrySafeAddKeepsTheFloatRange) {
    constexpr float MAX = std::numeric_limits<float>::max();
    float current = MAX / 2;
    // A refused addition must leave the value untouched, which the next line checks.
    EXPECT_FALSE(LerpedSteps::TrySafeAdd(current, MAX));
    EXPECT_EQ(current, MAX / 2);
    current = -MAX / 2;
    EXPECT_FALSE(LerpedSteps::TrySafeAdd(current, -MAX));
    // Opposite signs bring the sum back into range: -MAX/2 + MAX is MAX/2.
    EXPECT_TRUE(LerpedSteps::TrySafeAdd(current, MAX));
    current = 1.0f;
    EXPECT_TRUE(LerpedSteps::TrySafeAdd(current, 2.5f));
    EXPECT_EQ(current, 3.5f);
}

TEST(FloatingPointStepsTest, SequenceAndQueries) {
    const FloatingPointSteps steps;  // 1, 2, 4, 7, 11, ...
    EXPECT_EQ(Take(steps.Steps(), 5), (std::vector<float>{1, 2, 4, 7, 11}));
    EXPECT_EQ(steps.GetStepCount(5.0f), 3);
    EXPECT_FLOAT_EQ(steps.FloorToStep(7.0f), 4.0f);
    EXPECT_FLOAT_EQ(steps.CeilToStep(7.0f), 11.0f);
    // As with the integer kind, the rivals are the first value and the ceiling: 8 is 7 away from 1
    // and 3 away from 11.
    EXPECT_FLOAT_EQ(steps.RoundToStep(8.0f), 11.0f);
    EXPECT_FLOAT_EQ(steps.RoundToStep(1.2f), 1.0f);
    // A zero first step ends the sequence before it starts, although the acceleration would make
    // later steps positive.
    EXPECT_TRUE(Take(FloatingPointSteps{1.0f, 0.0f, 1.0f}.Steps(), 3).empty());
}

TEST(FloatingPointStepsTest, ADipThatRecoversIsWalkedAsAuthored) {
    LogCapture log;
    // The step starts at -2.5 and gains 1 each time, so it turns positive after three drops.
    // Falling values alone must not end the search while the acceleration can still recover; nine
    // elements come before 23.5.
    const FloatingPointSteps steps{10.0f, -2.5f, 1.0f};  // 10, 7.5, 6, 5.5, 6, 7.5, 10, 13.5, 18, 23.5
    EXPECT_EQ(steps.GetStepCount(20.0f), 9);
    EXPECT_FLOAT_EQ(steps.CeilToStep(20.0f), 23.5f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(FloatingPointStepsTest, QueriesOverAFallingProgressionEndWithALogLine) {
    LogCapture log;
    const FloatingPointSteps falling{0.0f, -1.0f, 0.0f};
    // Without acceleration the fall never turns, so the search stops after the initial value.
    // Rounding finds no ceiling and returns that same value, and each query logs once.
    EXPECT_EQ(falling.GetStepCount(10.0f), 1);
    EXPECT_FLOAT_EQ(falling.RoundToStep(10.0f), 0.0f);
    EXPECT_EQ(log.Count("FloatingPointSteps stops growing"), 2u);
}
