/*
 * Checks the shapes used for picking and overlap tests: rays, planes, boxes and flat rectangles.
 * Rays carry a unit direction, so the distance a plane or box reports is in world units and can be
 * fed back into GetPoint. Edge rules differ between shapes: a box includes its whole surface and
 * counts touching as intersecting, whereas a rectangle leaves out its max edge and does not count
 * touching as overlap.
 */
#include <gtest/gtest.h>

#include "platform/math/MathTestSupport.h"
#include "platform/math/Bounds.h"
#include "platform/math/Plane.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"

using namespace quillon::platform;
using quillon::platform::test::Near;

TEST(GeometryTest, RayNormalisesItsDirection) {
    const Ray ray(Vector3(1, 2, 3), Vector3(0, 0, 10));
    EXPECT_EQ(ray.Direction(), Vector3(0, 0, 1));
    EXPECT_EQ(ray.GetPoint(2.0f), Vector3(1, 2, 5));
    // A zero direction cannot be normalised and stays zero instead of turning into NaN.
    EXPECT_EQ(Ray(Vector3(0), Vector3(0)).Direction(), Vector3(0));
}

TEST(GeometryTest, PlaneRaycastAheadBehindAndParallel) {
    const Plane ground(Vector3(0, 1, 0), Vector3(0, 0, 0));
    float enter = -1;
    // A camera ray down onto the ground.
    const Ray down(Vector3(2, 10, 2), Vector3(0, -1, 1));
    // The unit direction falls 1/sqrt(2) per unit, so the hit is at 10 * sqrt(2), about 14.14,
    // having moved 10 along z from 2 to 12.
    ASSERT_TRUE(ground.Raycast(down, enter));
    EXPECT_TRUE(Near(down.GetPoint(enter), Vector3(2, 0, 12)));
    // Pointing away: no hit, negative distance.
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 10, 0), Vector3(0, 1, 0)), enter));
    // The distance is written even when the call returns false, so callers must test the result
    // and not the number.
    EXPECT_FLOAT_EQ(enter, -10.0f);
    // Parallel: no hit, distance 0.
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 10, 0), Vector3(1, 0, 0)), enter));
    EXPECT_EQ(enter, 0.0f);

    // The normal is scaled to length 1 and the distance is minus its dot product with the point:
    // -(1 * 3) = -3. The plane therefore lies at height 3.
    const Plane raised(Vector3(0, 2, 0), Vector3(5, 3, 5));
    EXPECT_FLOAT_EQ(raised.Distance(), -3.0f);
    EXPECT_TRUE(raised.GetSide(Vector3(0, 4, 0)));
    EXPECT_FALSE(raised.GetSide(Vector3(0, 2, 0)));
    EXPECT_TRUE(raised.SameSide(Vector3(0, 1, 0), Vector3(9, -5, 9)));
    // Signed distance: height 1 minus 3 is -2, negative on the side away from the normal.
    EXPECT_FLOAT_EQ(raised.GetDistanceToPoint(Vector3(7, 1, 7)), -2.0f);
    EXPECT_TRUE(Near(raised.ClosestPointOnPlane(Vector3(7, 9, -1)), Vector3(7, 3, -1)));
    EXPECT_TRUE(raised.Flipped().GetSide(Vector3(0, 2, 0)));
    // Winding decides the facing: (0, 0, 1) cross (1, 0, 0) is (0, 1, 0). Swapping the last two
    // points would turn the normal down.
    const Plane through = Plane::FromPoints(Vector3(0, 1, 0), Vector3(0, 1, 1), Vector3(1, 1, 0));
    EXPECT_TRUE(Near(through.Normal(), Vector3(0, 1, 0)));
    EXPECT_FLOAT_EQ(through.Distance(), -1.0f);
}

TEST(GeometryTest, BoundsContainmentGrowthAndRays) {
    // The second argument is the full size, so the extents are half of it.
    Bounds box(Vector3(0, 0, 0), Vector3(2, 4, 6));
    EXPECT_EQ(box.Extents(), Vector3(1, 2, 3));
    EXPECT_EQ(box.Min(), Vector3(-1, -2, -3));
    EXPECT_EQ(box.Max(), Vector3(1, 2, 3));
    EXPECT_TRUE(box.Contains(Vector3(1, 2, 3)));  // edges are inside
    EXPECT_FALSE(box.Contains(Vector3(1.01f, 0, 0)));
    EXPECT_EQ(box.ClosestPoint(Vector3(5, 0, -9)), Vector3(1, 0, -3));
    EXPECT_EQ(box.ClosestPoint(Vector3(0.5f, 0, 0)), Vector3(0.5f, 0, 0));
    // The nearest point is x = 1, so the gap is 3 and its square 9.
    EXPECT_FLOAT_EQ(box.SqrDistance(Vector3(4, 0, 0)), 9.0f);
    EXPECT_TRUE(box.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2))));  // touching
    // This box starts at x = 2.5, clear of the edge at 1.
    EXPECT_FALSE(box.Intersects(Bounds(Vector3(3.5f, 0, 0), Vector3(2, 2, 2))));

    // From here the box is changed in place, and the expected corners build on the earlier calls.
    box.Encapsulate(Vector3(5, 0, 0));
    EXPECT_EQ(box.Min(), Vector3(-1, -2, -3));
    EXPECT_EQ(box.Max(), Vector3(5, 2, 3));
    box.Encapsulate(Bounds::FromMinMax(Vector3(-4, 0, 0), Vector3(0, 9, 0)));
    EXPECT_EQ(box.Min(), Vector3(-4, -2, -3));
    EXPECT_EQ(box.Max(), Vector3(5, 9, 3));
    // Expand adds to the full size, so each side moves by half: -4 becomes -5.
    box.Expand(2.0f);
    EXPECT_EQ(box.Min(), Vector3(-5, -3, -4));

    const Bounds unit(Vector3(0), Vector3(2));
    float distance = -1;
    EXPECT_TRUE(unit.IntersectRay(Ray(Vector3(-5, 0, 0), Vector3(1, 0, 0)), distance));
    EXPECT_FLOAT_EQ(distance, 4.0f);
    // A ray that starts inside counts as a hit at distance 0.
    EXPECT_TRUE(unit.IntersectRay(Ray(Vector3(0), Vector3(0, 1, 0)), distance));
    EXPECT_EQ(distance, 0.0f);
    EXPECT_FALSE(unit.IntersectRay(Ray(Vector3(-5, 0, 0), Vector3(-1, 0, 0)), distance));
    // The ray passes at y = 3, above the top at 1.
    EXPECT_FALSE(unit.IntersectRay(Ray(Vector3(-5, 3, 0), Vector3(1, 0, 0)), distance));
}

TEST(GeometryTest, RectEdgesAndOverlap) {
    const Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.Center(), Vector2(25, 40));
    EXPECT_EQ(r.Min(), Vector2(10, 20));
    EXPECT_EQ(r.Max(), Vector2(40, 60));
    EXPECT_TRUE(r.Contains(Vector2(10, 20)));   // min edge inside
    EXPECT_FALSE(r.Contains(Vector2(40, 30)));  // max edge outside
    EXPECT_TRUE(r.Overlaps(Rect(39, 59, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(40, 20, 5, 5)));  // touching only
    // With a negative size the given position is the far corner: 40 - 30 = 10 and 60 - 40 = 20 are
    // the min.
    const Rect flipped(40, 60, -30, -40);
    EXPECT_EQ(flipped.Min(), Vector2(10, 20));
    EXPECT_TRUE(flipped.Contains(Vector2(15, 25)));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
    Rect moved = r;
    // Moving the centre keeps the size, so the corner is half of 30 x 40 below zero.
    moved.SetCenter(Vector2(0, 0));
    EXPECT_EQ(moved.Position(), Vector2(-15, -20));
}
