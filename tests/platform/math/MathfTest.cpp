/*
 * Pins the scalar maths helpers at the points where reasonable implementations differ: ties in
 * rounding, conversions that do not fit an int, empty ranges, wrapping of angles, and comparison
 * near zero. Most checks are single calls with exact answers. The smoothing test is different: it
 * feeds value and velocity from one call into the next, since the velocity is state that the
 * caller keeps.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/math/Mathf.h"

using namespace quillon::platform;

TEST(MathfTest, RoundGoesHalfToEven) {
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. At 16777215 adding 0.5 is no
    // longer exact in a float and would round up to 16777216, so adding a half and flooring fails
    // that case. A result of -0 still compares equal to 0.
    const std::vector<std::pair<float, float>> cases = {
        {0.5f, 0.0f},  {1.5f, 2.0f},   {2.5f, 2.0f},   {3.5f, 4.0f},         {-0.5f, 0.0f},
        {-1.5f, -2.0f}, {-2.5f, -2.0f}, {2.4999f, 2.0f}, {2.5001f, 3.0f},      {16777215.0f, 16777215.0f},
        {0.0f, 0.0f},  {-3.7f, -4.0f},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(Mathf::Round(value), expected) << value;
        EXPECT_EQ(Mathf::RoundToInt(value), static_cast<int>(expected)) << value;
    }
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(0.0001f), 1);
    // Out of range and NaN do not reach undefined conversions.
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), INT_MIN);
    // Values beyond the int range stop at the nearest limit, while NaN maps to INT_MIN.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), INT_MIN);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::POSITIVE_INFINITY), INT_MAX);
}

TEST(MathfTest, EpsilonIsTheSmallestPositiveFloat) {
    EXPECT_GT(Mathf::EPSILON, 0.0f);
    // Half of 2^-149 lies midway between it and zero, and the tie rounds to zero.
    EXPECT_EQ(Mathf::EPSILON / 2.0f, 0.0f);
    EXPECT_DOUBLE_EQ(static_cast<double>(Mathf::EPSILON), 0x1p-149);
    EXPECT_TRUE(std::isinf(Mathf::POSITIVE_INFINITY));
    EXPECT_LT(Mathf::NEGATIVE_INFINITY, -std::numeric_limits<float>::max());
    EXPECT_FLOAT_EQ(180.0f * Mathf::DEG2RAD, Mathf::PI);
}

TEST(MathfTest, ApproximatelyIsRelative) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    // The two floats differ by about 1.2e-4, yet that is about 1.2e-7 of their size. Near zero
    // there is no size to scale by, so 1e-6 is not close to 0.
    EXPECT_TRUE(Mathf::Approximately(1000.0f, 1000.0001f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::EPSILON));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

TEST(MathfTest, InterpolationAndWrapping) {
    EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
    // An empty range gives 0 instead of dividing by zero.
    EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 7.0f), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(0.0f, 10.0f, 5.0f), 0.5f);
    // A reversed range works too: (12 - 10) / (0 - 10) = -0.2, clamped to 0.
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 0.0f, 12.0f), 0.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    // The step of 3 is larger than the 1 that remains, so it lands on the target.
    EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(7.0f, 3.0f), 1.0f);
    // Past the length 3 the value runs back: 3 - (4 - 3) = 2.
    EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(1.0f, 3.0f), 1.0f);
    // 10 - 350 = -340, which wraps to the short way round, 20. A half turn comes out as +180,
    // never -180, in the cases below.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 540.0f), 180.0f);
    // 350 + 0.5 * 20 = 360; the result is not wrapped back to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp01(-2.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.5f), 0.5f);
}

TEST(MathfTest, SmoothDampReachesTheTargetWithoutOvershooting) {
    float value = 0.0f;
    float velocity = 0.0f;
    // 600 frames of 1/60 s make 10 seconds, many times the smoothing time of 0.3. The velocity
    // must survive between calls, and the check inside the loop catches an overshoot that later
    // settles.
    for (int frame = 0; frame < 600; ++frame) {
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::POSITIVE_INFINITY, 1.0f / 60.0f);
        ASSERT_LE(value, 10.0f);
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    // A speed limit caps the step.
    velocity = 0.0f;
    // At speed 1 for 0.1 s the value can move 0.1 at most, however far the target is.
    const float limited = Mathf::SmoothDamp(0.0f, 100.0f, velocity, 0.1f, 1.0f, 0.1f);
    EXPECT_LE(limited, 0.1f + 1e-5f);
    // A zero frame time changes nothing and yields no NaN.
    velocity = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 3.0f, velocity, 0.2f, 10.0f, 0.0f), 3.0f);
    EXPECT_FALSE(std::isnan(velocity));
}
