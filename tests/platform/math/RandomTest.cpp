/*
 * Checks two sources of random numbers: the global generator shared by the whole process, and
 * separate seeded generator objects. The global tests run in a fixture that saves the shared
 * state, seeds it, and restores it afterwards. Ranges are tested by drawing many times and looking
 * at the bounds or the set of values seen; repeatability is tested by replaying a seed or a saved
 * state and comparing sequences.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/math/Random.h"
#include "platform/math/SeededRandom.h"
#include "platform/math/VectorMath.h"

using namespace quillon::platform;

namespace {

// Large enough for the statistical checks to settle: about 200 of 20000 uniform draws should fall
// below 0.01.
constexpr int DRAWS = 20000;

// Leaves the global generator as it found it, so tests do not leak seeded state into each other.
class GlobalRandomTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saving has to come before seeding, or TearDown would put back the seeded state instead
        // of the earlier one. The fixed seed makes the draws repeat from run to run.
        saved_ = Random::State();
        Random::InitState(1234);
    }
    void TearDown() override { Random::SetState(saved_); }

private:
    RandomState saved_;
};

// Advances the global generator, so what a later draw returns depends on the count.
std::vector<float> DrawValues(int count) {
    std::vector<float> values;
    for (int i = 0; i < count; ++i) values.push_back(Random::Value());
    return values;
}

}  // namespace

TEST_F(GlobalRandomTest, ValueStaysInTheClosedUnitInterval) {
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < DRAWS; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
}

TEST_F(GlobalRandomTest, IntegerRangeExcludesTheUpperEnd) {
    struct Case {
        int a, b;
        std::set<int> expected;
    };
    // Integer ranges leave out the second bound, but equal bounds return that value instead of
    // failing.
    const std::vector<Case> cases = {
        {0, 3, {0, 1, 2}},
        {-2, 1, {-2, -1, 0}},
        {5, 5, {5}},
        {5, 2, {3, 4, 5}},  // reversed: (b, a]
        {0, 1, {0}},
    };
    for (const auto& c : cases) {
        std::set<int> seen;
        // With at most three possible values, 2000 draws miss one with negligible chance, so
        // comparing sets shows both stray and absent values.
        for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(c.a, c.b));
        EXPECT_EQ(seen, c.expected) << "Range(" << c.a << ", " << c.b << ")";
    }
    for (int i = 0; i < 1000; ++i) {
        // The width of this range does not fit in an int, so it catches a signed overflow in
        // computing b - a.
        const int wide = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
    }
}

TEST_F(GlobalRandomTest, FloatRangeIncludesBothEnds) {
    for (int i = 0; i < DRAWS; ++i) {
        const float v = Random::Range(0.6f, 1.0f);
        ASSERT_GE(v, 0.6f);
        ASSERT_LE(v, 1.0f);
        // Float bounds may be given in reverse order.
        const float r = Random::Range(3.0f, -3.0f);
        ASSERT_GE(r, -3.0f);
        ASSERT_LE(r, 3.0f);
    }
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST_F(GlobalRandomTest, PointsStayInTheirShapes) {
    for (int i = 0; i < DRAWS; ++i) {
        ASSERT_LE(VectorMath::Magnitude(Random::InsideUnitCircle()), 1.0f + 1e-6f);
        ASSERT_LE(VectorMath::Magnitude(Random::InsideUnitSphere()), 1.0f + 1e-6f);
        ASSERT_NEAR(VectorMath::Magnitude(Random::OnUnitSphere()), 1.0f, 1e-5f);
        const Quaternion q = Random::Rotation();
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
    }
    // Uniform over the disc: about a quarter of the points fall inside radius 0.5.
    int inner = 0;
    // Radius 0.5 covers 0.5 * 0.5 = 0.25 of the disc's area. Picking the radius itself evenly
    // would put about half the points there.
    for (int i = 0; i < DRAWS; ++i) inner += VectorMath::Magnitude(Random::InsideUnitCircle()) < 0.5f ? 1 : 0;
    EXPECT_NEAR(static_cast<double>(inner) / DRAWS, 0.25, 0.02);
}

TEST_F(GlobalRandomTest, SeedingReproducesTheDraws) {
    Random::InitState(42);
    const std::vector<float> first = DrawValues(50);
    // The int is drawn after the 50 floats in both runs, so it also shows that the two kinds of
    // draw advance the same sequence.
    const int firstInt = Random::Range(0, 1000);
    Random::InitState(42);
    EXPECT_EQ(DrawValues(50), first);
    EXPECT_EQ(Random::Range(0, 1000), firstInt);
    Random::InitState(43);
    EXPECT_NE(DrawValues(50), first);
}

TEST_F(GlobalRandomTest, StateSaveAndRestoreReplaysTheDraws) {
    // Moves on from the fresh seed, so the saved state is one from mid-sequence.
    DrawValues(7);
    const RandomState saved = Random::State();
    const std::vector<float> after = DrawValues(20);
    EXPECT_NE(Random::State(), saved);
    Random::SetState(saved);
    EXPECT_EQ(Random::State(), saved);
    EXPECT_EQ(DrawValues(20), after);
}

TEST_F(GlobalRandomTest, AllZeroStateDoesNotStickAtZero) {
    // In some generators based on shifts and xors an all-zero state only ever produces zeros. More
    // than five distinct values in ten draws rules that out.
    Random::SetState(RandomState{});
    std::set<uint32_t> draws;
    for (int i = 0; i < 10; ++i) draws.insert(Random::NextUInt());
    EXPECT_GT(draws.size(), 5u);
}

TEST(SeededRandomTest, SameSeedSameSequenceAndRangesHold) {
    SeededRandom a(7), b(7), c(8);
    std::vector<int> fromA, fromB, fromC;
    for (int i = 0; i < 20; ++i) {
        fromA.push_back(a.Next());
        fromB.push_back(b.Next());
        fromC.push_back(c.Next());
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);

    SeededRandom r(99);
    std::set<int> seen;
    // One generator serves the overloads in turn, so their ranges are checked with calls
    // interleaved.
    for (int i = 0; i < DRAWS; ++i) {
        const int n = r.Next(3);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3);
        seen.insert(n);
        const int m = r.Next(-5, 5);
        ASSERT_GE(m, -5);
        ASSERT_LT(m, 5);
        const double d = r.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        const float f = r.NextFloat();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        ASSERT_GE(r.Next(), 0);
        // The call without arguments can return 0 but never INT_MAX.
        ASSERT_LT(r.Next(), INT_MAX);
        ASSERT_LT(r.Next(INT_MIN, INT_MAX), INT_MAX);
    }
    EXPECT_EQ(seen.size(), 3u);
    // An empty range returns its lower bound. A negative limit or reversed bounds throw, unlike
    // the global Range, which accepts reversed bounds.
    EXPECT_EQ(r.Next(0), 0);
    EXPECT_EQ(r.Next(4, 4), 4);
    EXPECT_THROW(r.Next(-1), std::out_of_range);
    EXPECT_THROW(r.Next(3, 2), std::out_of_range);
}

TEST(SeededRandomTest, ClockSeededGeneratorsMadeTogetherDiffer) {
    // Made back to back, the two may read the same clock value, so the time alone would not be
    // enough to keep their sequences apart.
    SeededRandom first, second;
    std::vector<int> a, b;
    for (int i = 0; i < 8; ++i) {
        a.push_back(first.Next());
        b.push_back(second.Next());
    }
    EXPECT_NE(a, b);
}
