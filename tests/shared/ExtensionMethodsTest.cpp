/*
 * Checks random picks, shuffles, closest-element searches and weight tables. Two kinds of
 * randomness need two kinds of test. Unweighted ChooseRandom, GenerateRandomSequence and
 * WeightTable follow the global generator, so their tests seed it, note the result, seed it again
 * with the same number and compare. Weighted ChooseRandom does not follow that seed, so its rules
 * are checked by drawing hundreds of times and comparing the set of results with the set allowed.
 * Tests built on the fixture restore the global state when they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>
#include <memory>
#include <numeric>
#include <optional>
#include <ranges>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/math/AnimationCurve.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "shared/ExtensionMethods.h"
#include "shared/WeightTable.h"

using namespace quillon;
using namespace quillon::platform;

namespace {

// count must not be negative: the cast to size_t would turn it into a huge length.
std::vector<int> Iota(int count) {
    std::vector<int> values(static_cast<std::size_t>(count));
    std::iota(values.begin(), values.end(), 0);
    return values;
}

// Leaves the global generator as it found it, since seeding it is shared with every other test.
struct GlobalRandomFixture : ::testing::Test {
    // Captured while the fixture is constructed, so before the test body can seed anything. The
    // destructor restores it even when an ASSERT leaves the body early.
    RandomState saved = Random::State();
    ~GlobalRandomFixture() override { Random::SetState(saved); }
};

using UniformPickTest = GlobalRandomFixture;
using ShuffleTest = GlobalRandomFixture;
using WeightTableTest = GlobalRandomFixture;

}  // namespace

// Ties an unweighted pick to exactly the index that Random::Range(0, 5) gives for the same seed.
// An extra draw before the pick, or another way of mapping the draw to an element, would break the
// match for some of the 50 seeds.
TEST_F(UniformPickTest, PicksTheElementAtTheGlobalDraw) {
    const std::vector<std::string> names = {"a", "b", "c", "d", "e"};
    const std::list<std::string> linked(names.begin(), names.end());
    for (int seed = 0; seed < 50; ++seed) {
        Random::InitState(seed);
        const auto index = static_cast<std::size_t>(Random::Range(0, 5));
        // Rewinds the generator, so that the pick consumes the same draw that produced index.
        // Without this it would use the next one.
        Random::InitState(seed);
        EXPECT_EQ(ExtensionMethods::ChooseRandom(names), names[index]);
        Random::InitState(seed);
        EXPECT_EQ(ExtensionMethods::ChooseRandom(linked), names[index]);  // any sequence, not only arrays
    }
    EXPECT_THROW((void)ExtensionMethods::ChooseRandom(std::vector<int>{}), std::out_of_range);
}

// Comparing whole sets checks both directions: an index outside allowed fails, and so does an
// allowed index that never comes out. With 300 draws, missing an element that has a third or a
// half of the weight is practically impossible.
TEST(WeightedPickTest, WeightRules) {
    struct Case {
        std::string name;
        std::vector<float> weights;
        std::set<int> allowed;  // indices that may come out; all of them must within the draws
    };
    // MixedSigns tells magnitudes from plain sums: -1, 0 and 1 add up to 0, which could pass for
    // the all-zero case and let index 1 out. As magnitudes they are 1, 0 and 1, so only 0 and 2
    // may appear.
    const std::vector<Case> cases = {
        {"AllZeroIsUniform", {0, 0, 0}, {0, 1, 2}},
        {"OnlyTheMiddleHasWeight", {0, 5, 0}, {1}},
        {"NegativeWeightsCountByMagnitude", {-5, 0, 0}, {0}},
        {"MixedSigns", {-1, 0, 1}, {0, 2}},
        {"NotANumberWeightGoesToTheLastWeightedElement", {0, 2, std::numeric_limits<float>::quiet_NaN()}, {1}},
    };
    const std::vector<int> elements = {0, 1, 2};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<int> seen;
        for (int draw = 0; draw < 300; ++draw) {
            // Each element equals its own position, so the selector can use it to look up its
            // weight and the result can be read as an index.
            seen.insert(ExtensionMethods::ChooseRandom(elements, [&](int e) { return c.weights[static_cast<std::size_t>(e)]; }));
        }
        EXPECT_EQ(seen, c.allowed);
    }
    EXPECT_THROW((void)ExtensionMethods::ChooseRandom(std::vector<int>{}, [](int) { return 1.0f; }), std::out_of_range);
}

// Seeding with 3 before both runs would make them equal if weighted picks used the global
// generator. Two independent runs of ten picks out of 1000 agree with a chance of about 1 in
// 10^30, so the inequality is a dependable check.
TEST(WeightedPickTest, PicksInARowDifferAndIgnoreTheGlobalSeed) {
    const std::vector<int> elements = Iota(1000);
    const auto one = [](int) { return 1.0f; };
    std::vector<int> first;
    std::vector<int> second;
    Random::InitState(3);
    for (int i = 0; i < 10; ++i) first.push_back(ExtensionMethods::ChooseRandom(elements, one));
    Random::InitState(3);
    for (int i = 0; i < 10; ++i) second.push_back(ExtensionMethods::ChooseRandom(elements, one));
    EXPECT_NE(first, second);
    // Guards against a generator that is seeded afresh for each call and so repeats itself within
    // a quick loop: ten picks must not all be the same element.
    EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 1u);

    const std::vector<float> weights(1000, 1.0f);
    std::set<int> indices;
    for (int i = 0; i < 10; ++i) indices.insert(ExtensionMethods::GetRandomIndexByWeight(weights));
    EXPECT_GT(indices.size(), 1u);

    const auto many = ExtensionMethods::ChooseRandoms(elements, 10);
    EXPECT_GT(std::set<int>(many.begin(), many.end()).size(), 1u);
}

// The result has one slot per requested pick, even when the elements run out. Asking for 3 of 2
// elements gives both of them in some order and then an empty optional.
TEST(WeightedPickTest, ChooseRandomsWithWeightsFillsAmountSlotsWithoutReplacement) {
    const std::vector<std::string> two = {"x", "y"};
    const auto picks = ExtensionMethods::ChooseRandoms(two, 3, [](const std::string&) { return 1.0f; });
    ASSERT_EQ(picks.size(), 3u);
    ASSERT_TRUE(picks[0] && picks[1]);
    EXPECT_NE(*picks[0], *picks[1]);
    EXPECT_FALSE(picks[2].has_value());

    // Only weighted elements come out while there are any; then the zero-weight ones, uniformly.
    const std::vector<int> elements = {0, 1, 2, 3};
    // Only 3 has weight, so it must come first. Once it is taken the remaining weights are all 0,
    // and the second slot falls back to one of 0, 1 and 2 instead of staying empty.
    const auto chosen = ExtensionMethods::ChooseRandoms(elements, 2, [](int e) { return e == 3 ? 1.0f : 0.0f; });
    EXPECT_EQ(chosen[0], std::optional<int>(3));
    EXPECT_TRUE(chosen[1].has_value() && *chosen[1] != 3);

    // An amount of 0 is a valid request with an empty result, while a negative amount is rejected.
    EXPECT_TRUE(ExtensionMethods::ChooseRandoms(two, 0, [](const std::string&) { return 1.0f; }).empty());
    EXPECT_THROW((void)ExtensionMethods::ChooseRandoms(two, -1, [](const std::string&) { return 1.0f; }),
                 std::invalid_argument);
}

// Without a weight selector the picks are made with replacement: 300 picks from 3 elements fill
// all 300 slots with plain values, not optionals.
TEST(WeightedPickTest, ChooseRandomsWithoutWeightsCanReturnEveryElement) {
    const std::vector<int> elements = {0, 1, 2};
    const auto picks = ExtensionMethods::ChooseRandoms(elements, 300);
    ASSERT_EQ(picks.size(), 300u);
    EXPECT_EQ(std::set<int>(picks.begin(), picks.end()), (std::set<int>{0, 1, 2}));
    // An empty source is an error only when something has to be drawn from it, so 0 picks succeed
    // and 1 pick throws.
    EXPECT_TRUE(ExtensionMethods::ChooseRandoms(std::vector<int>{}, 0).empty());
    EXPECT_THROW((void)ExtensionMethods::ChooseRandoms(std::vector<int>{}, 1), std::out_of_range);
}

// The key selector defines the distance and the smallest key wins. Rows b and c share the key 1,
// so b, the earlier one, is expected.
TEST(ClosestTest, SmallestKeyEarliestOnTies) {
    struct Row {
        std::string name;
        float key;
    };
    const std::vector<Row> rows = {{"a", 3}, {"b", 1}, {"c", 1}, {"d", 2}};
    EXPECT_EQ(ExtensionMethods::GetClosest(rows, [](const Row& r) { return r.key; }).name, "b");
    // Distances to 2.4 are 0.6, 1.4, 1.4 and 0.4, so d wins although it comes last.
    EXPECT_EQ(ExtensionMethods::GetClosest(rows, [](const Row& r) { return std::fabs(r.key - 2.4f); }).name, "d");
    EXPECT_THROW((void)ExtensionMethods::GetClosest(std::vector<Row>{}, [](const Row& r) { return r.key; }), std::out_of_range);

    const std::vector<float> numbers = {1, 5, 3};
    EXPECT_EQ(ExtensionMethods::GetClosestNumber(numbers, 4.0f), 5.0f);  // 5 and 3 tie: the earlier
    EXPECT_EQ(ExtensionMethods::GetClosestNumber(numbers, -10.0f), 1.0f);
    EXPECT_THROW((void)ExtensionMethods::GetClosestNumber({}, 1.0f), std::out_of_range);
}

TEST_F(ShuffleTest, IsAPermutationAndTheSeededFormIsReproducibleForLaterDrawsToo) {
    // The repeated 1 matters: the permutation check also fails if a duplicate is lost or another
    // value is doubled.
    const std::vector<int> values = {1, 1, 2, 3, 5, 8, 13, 21};
    auto shuffled = ExtensionMethods::Shuffle(values);
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), values.begin(), values.end()));

    const auto first = ExtensionMethods::Shuffle(values, 20240101);
    // Drawn straight after the seeded shuffle, to show that the seed also determines the state the
    // shuffle leaves behind. Saving and restoring the global state inside Shuffle would break the
    // comparison with afterSecond.
    const float afterFirst = Random::Value();
    const auto second = ExtensionMethods::Shuffle(values, 20240101);
    const float afterSecond = Random::Value();
    EXPECT_EQ(first, second);
    EXPECT_EQ(afterFirst, afterSecond);  // the global generator stays seeded for everyone

    std::set<std::vector<int>> orders;
    for (int seed = 0; seed < 20; ++seed) orders.insert(ExtensionMethods::Shuffle(values, seed));
    EXPECT_GT(orders.size(), 1u);
    EXPECT_TRUE(ExtensionMethods::Shuffle(std::vector<int>{}, 1).empty());
}

TEST_F(ShuffleTest, GenerateRandomSequenceFillsFromTheGlobalGenerator) {
    // -1 lies outside the range checked below, so a slot that was never filled is noticed.
    std::vector<float> a(16, -1.0f);
    std::vector<float> b(16, -1.0f);
    Random::InitState(9);
    ExtensionMethods::GenerateRandomSequence(a);
    Random::InitState(9);
    ExtensionMethods::GenerateRandomSequence(b);
    EXPECT_EQ(a, b);
    for (float v : a) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
}

// Here the signs count, unlike in weighted ChooseRandom: 1 and -1 add up to 0 and no index is
// chosen. That case must log a warning, while all-zero and empty weights give the same -1
// silently.
TEST(RandomIndexByWeightTest, IndexRules) {
    struct Case {
        std::string name;
        std::vector<float> weights;
        std::set<int> allowed;
        bool warns;
    };
    const std::vector<Case> cases = {
        {"AllZeroChoosesNone", {0, 0, 0}, {-1}, false},
        {"Empty", {}, {-1}, false},
        {"OnlyOneWeighted", {0, 1, 0}, {1}, false},
        {"Both", {1, 1}, {0, 1}, false},
        {"WeightsThatCancelOutChooseNone", {1, -1}, {-1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each case, so that a warning is counted only for the case that caused
        // it.
        LogCapture log;
        std::set<int> seen;
        for (int draw = 0; draw < 200; ++draw) seen.insert(ExtensionMethods::GetRandomIndexByWeight(c.weights));
        EXPECT_EQ(seen, c.allowed);
        EXPECT_EQ(log.Count(LogLevel::Warning) > 0, c.warns);
    }
    // The value returned is the chosen weight itself, here 3. Where no index can be chosen there
    // is no value to return, so two zeros throw.
    EXPECT_EQ(ExtensionMethods::GetRandomValueByWeights(std::vector<float>{0, 3, 0}), 3.0f);
    EXPECT_THROW((void)ExtensionMethods::GetRandomValueByWeights(std::vector<float>{0, 0}), std::out_of_range);
}

TEST(RandomIndexByWeightTest, CurveSlices) {
    // 0 up to 0.5, 1 from 0.55 on: of 10 slices (positions i / 9) only 5 to 9 have weight.
    const AnimationCurve curve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f, 0.0f}, {0.55f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    std::set<int> indices;
    // Slice 4 sits at 4 / 9 = 0.444, where the curve is still 0, and slice 5 at 5 / 9 = 0.556,
    // just past the step at 0.55.
    for (int draw = 0; draw < 500; ++draw) indices.insert(ExtensionMethods::GetIndexByRandomWeight(curve, 10));
    EXPECT_EQ(indices, (std::set<int>{5, 6, 7, 8, 9}));

    for (int draw = 0; draw < 100; ++draw) {
        const float value = ExtensionMethods::GetValueByRandomWeight(curve, 10);
        // The value is the position i / 9 of the chosen slice, so multiplying by 9 must give a
        // whole number again, apart from rounding.
        const float index = value * 9.0f;
        EXPECT_NEAR(index, std::round(index), 1e-4f);
        EXPECT_GE(std::round(index), 5.0f);
    }
    // The default linear curve weighs slice 0 with 0: never chosen.
    for (int draw = 0; draw < 100; ++draw) EXPECT_NE(ExtensionMethods::GetIndexByRandomWeight(AnimationCurve(), 10), 0);
    // With no weight anywhere the index is -1, and the value form divides it like any other index:
    // -1 / 9.
    EXPECT_FLOAT_EQ(ExtensionMethods::GetValueByRandomWeight(AnimationCurve::Constant(0, 1, 0), 10), -1.0f / 9.0f);
    EXPECT_THROW((void)ExtensionMethods::GetIndexByRandomWeight(curve, 1), std::invalid_argument);
}

// Two weights of 1 split the range of Random::Value() in half, and the boundary 0.5 still belongs
// to the first entry. Seeding again before ChooseRandom makes it use the same v that the
// expectation is computed from.
TEST_F(WeightTableTest, SharesOfTheGlobalValue) {
    const WeightTable<int> table{{{10, 1}, {20, 1}}};
    EXPECT_EQ(table.SumValue(), 2);
    bool sawFirst = false;
    bool sawSecond = false;
    for (int seed = 0; seed < 200; ++seed) {
        Random::InitState(seed);
        const float v = Random::Value();
        Random::InitState(seed);
        const int chosen = table.ChooseRandom();
        EXPECT_EQ(chosen, v <= 0.5f ? 10 : 20) << v;
        // Both flags must end up true, otherwise the seeds would have tested only one side of the
        // boundary.
        sawFirst = sawFirst || chosen == 10;
        sawSecond = sawSecond || chosen == 20;
    }
    EXPECT_TRUE(sawFirst && sawSecond);

    EXPECT_EQ(WeightTable<float>{}.SumValue(), 0);
    // With no entries, or with only zero weights as on the next line, the result is a default
    // value of the element type and not an exception.
    EXPECT_EQ(WeightTable<float>{}.ChooseRandom(), 0.0f);
    EXPECT_EQ((WeightTable<int>{{{5, 0}, {6, 0}}}.ChooseRandom()), 0);
    const WeightTable<std::shared_ptr<int>> references{{{std::make_shared<int>(1), 3}}};
    EXPECT_EQ(*references.ChooseRandom(), 1);
}
