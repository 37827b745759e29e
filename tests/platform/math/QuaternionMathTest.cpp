/*
 * Checks the rotation helpers against the engine's axes: Euler angles in degrees, look rotations,
 * interpolation and rotations between vectors. Results are mostly judged by turning a known axis
 * or by the angle between two rotations, because different numbers can describe the same rotation.
 * Degenerate input, such as a zero axis, a zero direction or a direction parallel to up, must
 * still give a usable rotation.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/math/MathTestSupport.h"
#include "platform/math/QuaternionMath.h"
#include "platform/math/VectorMath.h"

using namespace quillon::platform;
using quillon::platform::test::Near;

TEST(QuaternionMathTest, EulerTurnsTheEngineWay) {
    EXPECT_TRUE(Near(QuaternionMath::Euler(0, 90, 0) * Vector3Const::FORWARD, Vector3Const::RIGHT));
    // A positive pitch tips forward down: y is -sin 30 = -0.5 and z is cos 30 = 0.866.
    EXPECT_TRUE(Near(QuaternionMath::Euler(30, 0, 0) * Vector3Const::FORWARD, Vector3(0, -0.5f, 0.8660254f)));
    EXPECT_TRUE(Near(QuaternionMath::Euler(0, 0, 90) * Vector3Const::RIGHT, Vector3Const::UP));
    // Z, then X, then Y about the world axes.
    const Quaternion composed = QuaternionMath::AngleAxis(40, Vector3Const::UP) *
                                QuaternionMath::AngleAxis(20, Vector3Const::RIGHT) *
                                QuaternionMath::AngleAxis(70, Vector3Const::FORWARD);
    // The rightmost factor acts first, so the product turns 70 about Z, 20 about X, then 40 about
    // Y, which Euler takes in the order (20, 40, 70).
    EXPECT_LT(QuaternionMath::Angle(QuaternionMath::Euler(20, 40, 70), composed), 0.01f);
}

TEST(QuaternionMathTest, EulerAnglesRoundTrip) {
    const std::vector<Vector3> angles = {
        {0, 0, 0}, {10, 20, 30}, {-10, 200, 5}, {45, -45, 90}, {80, 350, 270}, {0, 720 + 15, 0}, {-89, 1, 179},
    };
    // The angles read back need not equal the input, since 735 comes back as 15 and -10 as 350.
    // The loop therefore checks the range [0, 360) and rebuilds the rotation to compare that.
    for (const Vector3& a : angles) {
        const Quaternion q = QuaternionMath::Euler(a);
        const Vector3 back = QuaternionMath::EulerAngles(q);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(back[axis], 0.0f);
            EXPECT_LT(back[axis], 360.0f);
        }
        EXPECT_LT(QuaternionMath::Angle(QuaternionMath::Euler(back), q), 0.05f) << a.x << " " << a.y << " " << a.z;
    }
    const Vector3 read = QuaternionMath::EulerAngles(QuaternionMath::Euler(-10, 200, 5));
    EXPECT_TRUE(Near(read, Vector3(350, 200, 5), 1e-2f));
    // Straight down: the rotation still survives the round trip.
    const Quaternion down = QuaternionMath::Euler(90, 30, 10);
    // At a pitch of 90 degrees yaw and roll turn about the same line, so the separate angles are
    // not unique and only the rebuilt rotation can be compared.
    EXPECT_LT(QuaternionMath::Angle(QuaternionMath::Euler(QuaternionMath::EulerAngles(down)), down), 0.05f);
}

TEST(QuaternionMathTest, LookRotationPointsForwardAndKeepsUp) {
    const std::vector<Vector3> directions = {
        {1, 0, 0}, {0, 0, -1}, {1, 0, 1}, {-3, 2, 0.5f}, {0, -1, 0.001f},
    };
    // The last direction is almost straight down, where the sideways axis comes from a very short
    // cross product and is most sensitive to rounding.
    for (const Vector3& d : directions) {
        const Quaternion q = QuaternionMath::LookRotation(d);
        EXPECT_TRUE(Near(q * Vector3Const::FORWARD, VectorMath::Normalized(d)));
        // The rotated up stays in the vertical plane through the direction, on the upper side.
        const Vector3 up = q * Vector3Const::UP;
        EXPECT_GE(up.y, 0.0f);
        EXPECT_NEAR(VectorMath::Dot(up, q * Vector3Const::RIGHT), 0.0f, 1e-5f);
        // A level right axis means that looking in a direction adds no roll.
        EXPECT_NEAR((q * Vector3Const::RIGHT).y, 0.0f, 1e-4f);
    }
    EXPECT_NEAR(QuaternionMath::EulerAngles(QuaternionMath::LookRotation(Vector3(1, 0, 1))).y, 45.0f, 1e-3f);
    EXPECT_EQ(QuaternionMath::LookRotation(Vector3(0)), QuaternionMath::IDENTITY);
    // With the direction parallel to up their cross product is zero, so a different sideways axis
    // is needed. Normalising the zero one would give NaN.
    const Quaternion straightUp = QuaternionMath::LookRotation(Vector3Const::UP, Vector3Const::UP);
    EXPECT_TRUE(Near(straightUp * Vector3Const::FORWARD, Vector3Const::UP));
    EXPECT_FALSE(std::isnan(straightUp.w));
}

TEST(QuaternionMathTest, InterpolationAndRelativeRotations) {
    const Quaternion a = QuaternionMath::IDENTITY;
    const Quaternion b = QuaternionMath::Euler(0, 90, 0);
    EXPECT_NEAR(QuaternionMath::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(QuaternionMath::Angle(a, QuaternionMath::Slerp(a, b, 0.5f)), 45.0f, 1e-3f);
    // Halfway, a normalised linear blend matches the arc by symmetry. At other fractions the two
    // can differ, so 0.5 is the point where both must give 45.
    EXPECT_NEAR(QuaternionMath::Angle(a, QuaternionMath::Lerp(a, b, 0.5f)), 45.0f, 1e-3f);
    // The fraction is clamped to 1, so the turn stops at b.
    EXPECT_LT(QuaternionMath::Angle(QuaternionMath::Slerp(a, b, 2.0f), b), 1e-3f);
    // The short way round even when the quaternions have opposite signs.
    EXPECT_NEAR(QuaternionMath::Angle(a, QuaternionMath::Slerp(a, -b, 0.5f)), 45.0f, 1e-3f);
    EXPECT_NEAR(QuaternionMath::Angle(a, QuaternionMath::RotateTowards(a, b, 30.0f)), 30.0f, 1e-3f);
    // A step of 500 degrees exceeds the 90 that remain and stops at the target.
    EXPECT_LT(QuaternionMath::Angle(QuaternionMath::RotateTowards(a, b, 500.0f), b), 1e-3f);
    EXPECT_LT(QuaternionMath::Angle(QuaternionMath::Inverse(b) * b, a), 1e-3f);
    EXPECT_TRUE(Near(QuaternionMath::FromToRotation(Vector3Const::FORWARD, Vector3Const::UP) * Vector3Const::FORWARD,
                     Vector3Const::UP));
    // Opposite vectors leave the turning axis open, as their cross product is zero. Any axis
    // square to them will do, so the check looks at where the vector ends up.
    EXPECT_TRUE(Near(QuaternionMath::FromToRotation(Vector3Const::FORWARD, Vector3Const::BACK) * Vector3Const::FORWARD,
                     Vector3Const::BACK));
    EXPECT_TRUE(Near(QuaternionMath::Rotate(b, Vector3Const::RIGHT), Vector3Const::BACK));
    EXPECT_TRUE(Near(QuaternionMath::Forward(b), Vector3Const::RIGHT));
    // A zero axis gives no direction to turn about and yields no rotation.
    EXPECT_EQ(QuaternionMath::AngleAxis(45, Vector3(0)), QuaternionMath::IDENTITY);
}
