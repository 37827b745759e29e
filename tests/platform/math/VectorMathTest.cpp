/*
 * Checks the vector helpers in two and three dimensions: axis conventions, lengths and angles,
 * clamped movement, projection, smoothing and turning along an arc. Exact comparison is used where
 * the result should be a given value untouched, and a distance tolerance where rounding can enter.
 * Several cases feed in vectors without a direction, which must give zero or a plain blend instead
 * of NaN.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/MathTestSupport.h"
#include "platform/math/VectorMath.h"

using namespace quillon::platform;
using quillon::platform::test::Near;

TEST(VectorMathTest, AxesFollowTheLeftHandedYUpConvention) {
    // Up is (0, 1, 0) and forward (0, 0, 1), so the x component is 1 * 1 - 0 * 0 = 1, which is
    // right. Swapping the operands flips the sign.
    EXPECT_EQ(VectorMath::Cross(Vector3Const::UP, Vector3Const::FORWARD), Vector3Const::RIGHT);
    EXPECT_EQ(VectorMath::Cross(Vector3Const::FORWARD, Vector3Const::RIGHT), Vector3Const::UP);
    // Seen about up, turning from forward to right is positive. In 2D the positive turn runs from
    // right to up.
    EXPECT_FLOAT_EQ(VectorMath::SignedAngle(Vector3Const::FORWARD, Vector3Const::RIGHT, Vector3Const::UP), 90.0f);
    EXPECT_FLOAT_EQ(VectorMath::SignedAngle(Vector3Const::FORWARD, Vector3Const::LEFT, Vector3Const::UP), -90.0f);
    EXPECT_FLOAT_EQ(VectorMath::SignedAngle(Vector2Const::RIGHT, Vector2Const::UP), 90.0f);
    EXPECT_EQ(VectorMath::Perpendicular(Vector2Const::RIGHT), Vector2Const::UP);
}

TEST(VectorMathTest, LengthsAnglesAndDegenerateVectors) {
    EXPECT_FLOAT_EQ(VectorMath::Magnitude(Vector3(3, 4, 0)), 5.0f);
    EXPECT_FLOAT_EQ(VectorMath::SqrMagnitude(Vector2(3, 4)), 25.0f);
    EXPECT_FLOAT_EQ(VectorMath::Distance(Vector3(1, 1, 1), Vector3(1, 1, 4)), 3.0f);
    EXPECT_TRUE(Near(VectorMath::Normalized(Vector3(0, 0, 5)), Vector3Const::FORWARD));
    // A length of 1e-6 already counts as zero, so rounding noise is not blown up into a unit
    // direction.
    EXPECT_EQ(VectorMath::Normalized(Vector3(1e-6f, 0, 0)), Vector3Const::ZERO);
    EXPECT_EQ(VectorMath::Normalized(Vector2(0, 0)), Vector2Const::ZERO);
    EXPECT_FLOAT_EQ(VectorMath::Angle(Vector3Const::RIGHT, Vector3Const::UP), 90.0f);
    EXPECT_FLOAT_EQ(VectorMath::Angle(Vector3Const::RIGHT, Vector3Const::LEFT), 180.0f);
    EXPECT_EQ(VectorMath::Angle(Vector3Const::ZERO, Vector3Const::UP), 0.0f);
    // Rounding can push the cosine of equal vectors just above 1, where acos returns NaN, so the
    // result must be exactly 0.
    EXPECT_EQ(VectorMath::Angle(Vector3(1, 1, 0), Vector3(1, 1, 0)), 0.0f);
}

TEST(VectorMathTest, MovementClampingAndProjection) {
    EXPECT_TRUE(Near(VectorMath::MoveTowards(Vector3(0), Vector3(10, 0, 0), 3.0f), Vector3(3, 0, 0)));
    // The remaining distance 1 is under the step of 3, so the target itself is returned, with no
    // rounding error.
    EXPECT_EQ(VectorMath::MoveTowards(Vector3(9, 0, 0), Vector3(10, 0, 0), 3.0f), Vector3(10, 0, 0));
    EXPECT_TRUE(Near(VectorMath::ClampMagnitude(Vector3(0, 10, 0), 2.0f), Vector3(0, 2, 0)));
    EXPECT_EQ(VectorMath::ClampMagnitude(Vector3(0, 1, 0), 2.0f), Vector3(0, 1, 0));
    EXPECT_TRUE(Near(VectorMath::Lerp(Vector3(0), Vector3(10), 1.5f), Vector3(10)));
    EXPECT_TRUE(Near(VectorMath::LerpUnclamped(Vector3(0), Vector3(10), 1.5f), Vector3(15)));
    // The axis need not have length 1: the dot product 8 over the squared length 4 gives 2, and 2
    // * (0, 2, 0) = (0, 4, 0).
    EXPECT_TRUE(Near(VectorMath::Project(Vector3(3, 4, 5), Vector3(0, 2, 0)), Vector3(0, 4, 0)));
    EXPECT_EQ(VectorMath::Project(Vector3(3, 4, 5), Vector3(0)), Vector3(0));
    EXPECT_TRUE(Near(VectorMath::ProjectOnPlane(Vector3(3, 4, 5), Vector3Const::UP), Vector3(3, 0, 5)));
    // v - 2 * dot(v, n) * n with a dot product of -1 adds (0, 2, 0), turning y from -1 to 1.
    EXPECT_TRUE(Near(VectorMath::Reflect(Vector3(1, -1, 0), Vector3Const::UP), Vector3(1, 1, 0)));
    EXPECT_EQ(VectorMath::Scale(Vector3(1, 2, 3), Vector3(2, 2, 2)), Vector3(2, 4, 6));
    EXPECT_EQ(VectorMath::Min(Vector3(1, 5, 3), Vector3(2, 2, 2)), Vector3(1, 2, 2));
    EXPECT_EQ(VectorMath::Max(Vector3(1, 5, 3), Vector3(2, 2, 2)), Vector3(2, 5, 3));
}

TEST(VectorMathTest, SmoothDampSettlesOnTheTarget) {
    Vector3 position(0), velocity(0);
    const Vector3 target(4, 0, -3);
    // Ten simulated seconds against a smoothing time of 0.25. Position and velocity both carry
    // over from frame to frame.
    for (int frame = 0; frame < 600; ++frame) {
        position = VectorMath::SmoothDamp(position, target, velocity, 0.25f, 1000.0f, 1.0f / 60.0f);
    }
    EXPECT_TRUE(Near(position, target, 1e-3f));
}

TEST(VectorMathTest, InfinityMarkersCompareEqualToThemselves) {
    // These need exact comparison: infinity minus infinity is NaN, so a check by distance would
    // fail even for equal markers.
    const Vector3 none = Vector3Const::NEGATIVE_INFINITY;
    EXPECT_EQ(none, Vector3Const::NEGATIVE_INFINITY);
    EXPECT_NE(none, Vector3Const::ZERO);
    EXPECT_TRUE(std::isinf(none.x) && none.y < 0);
    // 0.125 is exact in binary and therefore a true tie at two decimals; it must go up to 0.13.
    EXPECT_EQ(VectorMath::ToString(Vector3(1, -2.5f, 0.125f)), "(1.00, -2.50, 0.13)");
}

TEST(VectorMathTest, SlerpTurnsAlongTheArcAndBlendsTheLength) {
    struct Case {
        const char* name;
        Vector3 a, b;
        float t;
        Vector3 expected;
    };
    // Sine and cosine of 45 degrees, the coordinates of a unit vector halfway through a quarter
    // turn.
    const float h = std::sqrt(0.5f);
    // Direction and length blend separately: lengths 2 and 4 meet at 3 along the halfway
    // direction. Opposite vectors have no single arc between them, so that case fixes which one is
    // taken. A zero vector has no direction, so 0.25 of the way to length 2 is simply 0.5.
    const Case cases[] = {
        {"quarter turn, halfway", {1, 0, 0}, {0, 0, 1}, 0.5f, {h, 0, h}},
        {"lengths blend linearly", {2, 0, 0}, {0, 0, 4}, 0.5f, Vector3(h, 0, h) * 3.0f},
        {"t clamped below", {1, 0, 0}, {0, 1, 0}, -1.0f, {1, 0, 0}},
        {"t clamped above", {1, 0, 0}, {0, 1, 0}, 2.0f, {0, 1, 0}},
        {"same direction", {0, 0, 1}, {0, 0, 3}, 0.5f, {0, 0, 2}},
        {"opposite turns about an axis square to a", {1, 0, 0}, {-1, 0, 0}, 0.5f, {0, 1, 0}},
        {"zero vector lerps", {0, 0, 0}, {0, 0, 2}, 0.25f, {0, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(VectorMath::Slerp(c.a, c.b, c.t), c.expected)) << c.name;
    }
    // Unclamped goes on past the target along the same circle.
    EXPECT_TRUE(Near(VectorMath::SlerpUnclamped({1, 0, 0}, {0, 0, 1}, 2.0f), {-1, 0, 0}));
}
