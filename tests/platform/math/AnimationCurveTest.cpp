/*
 * Pins how an animation curve turns a time into a value: through its built-in constructors,
 * through hand-made keys and after edits. Times before the first key or after the last take that
 * end's value, and NaN or a curve without keys gives 0. Key order matters throughout, because
 * evaluation and the indices used for editing both work on keys sorted by time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/math/AnimationCurve.h"
#include "platform/log/Log.h"

using namespace quillon::platform;

TEST(AnimationCurveTest, DefaultCurveIsLinearFromZeroToOne) {
    const AnimationCurve curve;
    ASSERT_EQ(curve.Length(), 2);
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.9f, 1.0f}) EXPECT_NEAR(curve.Evaluate(t), t, 1e-6f) << t;
    EXPECT_EQ(curve.Evaluate(-3.0f), 0.0f);
    EXPECT_EQ(curve.Evaluate(7.0f), 1.0f);
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(AnimationCurveTest, LinearAndClampedOutsideTheKeys) {
    const AnimationCurve curve = AnimationCurve::Linear(0, 10, 2, 20);
    EXPECT_NEAR(curve.Evaluate(1.0f), 15.0f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(0.5f), 12.5f, 1e-5f);
    EXPECT_EQ(curve.Evaluate(-1.0f), 10.0f);
    EXPECT_EQ(curve.Evaluate(3.0f), 20.0f);
    // The slope is (20 - 10) / (2 - 0) = 5.
    EXPECT_EQ(curve.Keys()[0].OutTangent, 5.0f);
    EXPECT_EQ(AnimationCurve::Linear(1, 4, 1, 9).Evaluate(0.0f), 4.0f);  // one key
    EXPECT_EQ(AnimationCurve::Empty().Evaluate(0.5f), 0.0f);
    EXPECT_EQ(AnimationCurve::Constant(0, 1, 3).Evaluate(0.7f), 3.0f);
}

TEST(AnimationCurveTest, HermiteSegmentsStepsAndKeyOrder) {
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    // 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);  // 3t^2 - 2t^3
    EXPECT_NEAR(ease.Evaluate(0.25f) + ease.Evaluate(0.75f), 1.0f, 1e-6f);

    // 0 up to 0.5 and 1 after it: a step through an infinite tangent.
    const float inf = std::numeric_limits<float>::infinity();
    // The keys are passed out of order on purpose. The infinite tangent sits on the arriving side
    // of the key at 0.5, so the stretch before it holds 0 instead of blending.
    const AnimationCurve step(std::vector<Keyframe>{{0.5f, 1, inf, 0}, {0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_EQ(step.Keys()[0].Time, 0.0f);  // sorted
    EXPECT_EQ(step.Evaluate(0.25f), 0.0f);
    EXPECT_EQ(step.Evaluate(0.49f), 0.0f);
    EXPECT_EQ(step.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(step.Evaluate(0.8f), 1.0f);

    // Three keys with slopes: passes through every key.
    const AnimationCurve hill(std::vector<Keyframe>{{0, 0, 0, 2}, {1, 1, 0, 0}, {3, 0, -0.5f, 0}});
    EXPECT_EQ(hill.Evaluate(1.0f), 1.0f);
    // Halfway from (1, 1) to (3, 0) the Hermite blend gives 0.5, and the arriving slope of -0.5
    // over 2 units adds 0.125, so about 0.625.
    EXPECT_GT(hill.Evaluate(2.0f), 0.0f);
    EXPECT_LT(hill.Evaluate(2.0f), 1.0f);
}

TEST(AnimationCurveTest, EditingKeys) {
    AnimationCurve curve = AnimationCurve::Empty();
    // AddKey returns the sorted index of the new key, so a key at time 0 also lands at 0. A time
    // already taken returns -1 and keeps the old value 5.
    EXPECT_EQ(curve.AddKey(1.0f, 5.0f), 0);
    EXPECT_EQ(curve.AddKey(0.0f, 1.0f), 0);
    EXPECT_EQ(curve.AddKey(2.0f, 3.0f), 2);
    EXPECT_EQ(curve.AddKey(1.0f, 9.0f), -1);
    EXPECT_EQ(curve.Length(), 3);
    EXPECT_EQ(curve.Evaluate(1.0f), 5.0f);
    curve.RemoveKey(1);
    EXPECT_EQ(curve.Length(), 2);
    // The capture must exist before the bad index is used, so that it sees the logged error.
    LogCapture capture;
    curve.RemoveKey(5);
    EXPECT_EQ(curve.Length(), 2);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}
