#pragma once

#include "platform/math/MathTypes.h"
#include "platform/math/VectorMath.h"

namespace quillon::platform {

// A half line: a start point and a unit direction (normalised on construction; a zero direction
// stays zero).
class Ray {
public:
    Ray() = default;
    Ray(Vector3 origin, Vector3 direction) : origin_(origin), direction_(VectorMath::Normalized(direction)) {}

    Vector3 Origin() const { return origin_; }
    Vector3 Direction() const { return direction_; }
    void SetOrigin(Vector3 origin) { origin_ = origin; }
    void SetDirection(Vector3 direction) { direction_ = VectorMath::Normalized(direction); }

    // The point `distance` units along the ray.
    Vector3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

private:
    Vector3 origin_{0.0f};
    Vector3 direction_{0.0f, 0.0f, 1.0f};
};

}  // namespace quillon::platform
