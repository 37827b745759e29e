#pragma once

#include "platform/math/MathTypes.h"
#include "platform/math/Ray.h"

namespace quillon::platform {

// An infinite plane: the points p with Dot(Normal, p) + Distance == 0. The normal is a unit vector;
// the side it points to is the positive side.
class Plane {
public:
    Plane() = default;
    // Through `point`, facing `normal` (normalised).
    Plane(Vector3 normal, Vector3 point);
    // Facing `normal` (normalised), `distance` from the origin along -normal (Dot(n, p) + d == 0).
    Plane(Vector3 normal, float distance);
    // Through three points, facing Normalized(Cross(b - a, c - a)).
    static Plane FromPoints(Vector3 a, Vector3 b, Vector3 c);

    Vector3 Normal() const { return normal_; }
    float Distance() const { return distance_; }

    // Signed distance of a point (positive on the normal's side).
    float GetDistanceToPoint(Vector3 point) const;
    bool GetSide(Vector3 point) const;  // true on the positive side
    bool SameSide(Vector3 a, Vector3 b) const;
    Vector3 ClosestPointOnPlane(Vector3 point) const;
    // Where the ray meets the plane: true with `enter` the distance along the ray when it meets it
    // ahead of its origin; false when parallel (enter 0) or behind (enter negative).
    bool Raycast(const Ray& ray, float& enter) const;
    Plane Flipped() const;

private:
    Vector3 normal_{0.0f, 1.0f, 0.0f};
    float distance_ = 0.0f;
};

}  // namespace quillon::platform
