#pragma once

#include "platform/math/MathTypes.h"

namespace quillon::platform::physics {

enum class ShapeKind { Box, Sphere, Capsule };

// A collider's shape in world space. Spheres and capsules are "round": a segment P0-P1 (a point for a
// sphere) grown by Radius. Boxes are oriented: a centre, three unit axes and half extents.
struct WorldShape {
    ShapeKind Kind = ShapeKind::Sphere;
    Vector3 Center{0.0f};
    Vector3 Axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3 HalfExtents{0.5f};
    Vector3 P0{0.0f};
    Vector3 P1{0.0f};
    float Radius = 0.0f;
    Vector3 Min{0.0f};
    Vector3 Max{0.0f};

    bool IsRound() const { return Kind != ShapeKind::Box; }
    static WorldShape MakeBox(Vector3 center, const Quaternion& rotation, Vector3 halfExtents);
    static WorldShape MakeSphere(Vector3 center, float radius);
    static WorldShape MakeCapsule(Vector3 p0, Vector3 p1, float radius);
    void Translate(Vector3 delta);
    void ComputeBounds();
};

// A contact between two shapes: the gap (negative when they overlap), the unit normal pointing from B
// towards A, and the nearest point on B's surface.
struct ShapeContact {
    float Distance = 0.0f;
    Vector3 Normal{0.0f, 1.0f, 0.0f};
    Vector3 PointOnB{0.0f};
};

// Signed distance from a point to a shape (negative inside) with the outward normal there.
float SignedDistance(const WorldShape& shape, Vector3 point, Vector3* normal = nullptr);
Vector3 ClosestPoint(const WorldShape& shape, Vector3 point);
// Gap between two shapes. Exact unless both are boxes; for two boxes it is the largest separation
// along the separating axes (a lower bound of the gap, exact for overlap tests).
ShapeContact Distance(const WorldShape& a, const WorldShape& b);
bool Overlaps(const WorldShape& a, const WorldShape& b);
bool BoundsOverlap(const WorldShape& a, const WorldShape& b);

// A ray from `origin` along the unit `dir`, up to `maxDistance`. A ray that starts inside the shape
// does not hit it.
bool RayCast(const WorldShape& shape, Vector3 origin, Vector3 dir, float maxDistance, float& distance,
             Vector3& normal);

struct SweepResult {
    bool Hit = false;
    bool StartsInside = false;
    float Distance = 0.0f;
    Vector3 Normal{0.0f};
    Vector3 Point{0.0f};
};
// Moves `moving` along the unit `dir` up to `maxDistance`; the first touch of `target`.
SweepResult Sweep(const WorldShape& moving, Vector3 dir, float maxDistance, const WorldShape& target);

// Closest points of segments p1-q1 and p2-q2: parameters s and t in [0, 1].
void ClosestSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, float& s, float& t);
Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p);

}  // namespace quillon::platform::physics
