/*
 * Answers side, distance and ray queries from a unit normal and a signed offset. The other point
 * queries build on GetDistanceToPoint, whose result is a true distance only while the normal has
 * length 1.
 */
#include "platform/math/Plane.h"

#include "platform/math/Mathf.h"
#include "platform/math/VectorMath.h"

namespace quillon::platform {

// The offset uses the already normalised normal_, which is initialised first because it is
// declared first.
Plane::Plane(Vector3 normal, Vector3 point)
    : normal_(VectorMath::Normalized(normal)), distance_(-VectorMath::Dot(normal_, point)) {}

Plane::Plane(Vector3 normal, float distance) : normal_(VectorMath::Normalized(normal)), distance_(distance) {}

// The order of the points sets the facing: swapping b and c flips the normal.
Plane Plane::FromPoints(Vector3 a, Vector3 b, Vector3 c) {
    return Plane(VectorMath::Cross(b - a, c - a), a);
}

float Plane::GetDistanceToPoint(Vector3 point) const { return VectorMath::Dot(normal_, point) + distance_; }

bool Plane::GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.0f; }

bool Plane::SameSide(Vector3 a, Vector3 b) const {
    const float da = GetDistanceToPoint(a);
    const float db = GetDistanceToPoint(b);
    // Points on the plane count with the negative side, as in GetSide.
    return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
}

Vector3 Plane::ClosestPointOnPlane(Vector3 point) const { return point - normal_ * GetDistanceToPoint(point); }

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = VectorMath::Dot(ray.Direction(), normal_);
    const float toPlane = -VectorMath::Dot(ray.Origin(), normal_) - distance_;
    if (Mathf::Approximately(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    // For the plane y = 2 and a ray from y = 5 straight down, along is -1 and toPlane is -3, so
    // enter is 3.
    enter = toPlane / along;
    return enter > 0.0f;
}

Plane Plane::Flipped() const { return Plane(-normal_, -distance_); }

}  // namespace quillon::platform
