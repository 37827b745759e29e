/*
 * Implements the vector helpers as stateless functions over GLM, with small templates shared by
 * the Vector2 and Vector3 overloads. The clamped blends limit t and hand over to their unclamped
 * forms. SmoothDamp is the one function that writes to an argument: the caller's velocity carries
 * its motion from one call to the next.
 */
#include "platform/math/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math/Mathf.h"
#include "platform/text/TextFormat.h"

namespace quillon::platform {
namespace {

template <typename V>
float AngleImpl(V from, V to) {
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1 or -1, where acos would return NaN.
    const float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::RAD2DEG;
}

template <typename V>
V NormalizedImpl(V v) {
    const float length = std::sqrt(glm::dot(v, v));
    // Written as "greater than" so that a NaN length also ends in the zero vector.
    if (length > VectorMath::NORMALIZE_EPSILON) return v / length;
    return V(0.0f);
}

template <typename V>
V MoveTowardsImpl(V current, V target, float maxDistanceDelta) {
    const V toTarget = target - current;
    const float sqrDistance = glm::dot(toTarget, toTarget);
    // The zero test prevents 0 / 0 below. A negative delta skips the snap and moves away: from (0,
    // 0) towards (10, 0), a delta of 3 gives (3, 0), 12 gives (10, 0) and -3 gives (-3, 0).
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

template <typename V>
V ClampMagnitudeImpl(V v, float maxLength) {
    const float sqrLength = glm::dot(v, v);
    // Comparing squares leaves the root to vectors that need shortening: (3, 4) limited to 2.5
    // becomes (1.5, 2). maxLength is expected to be zero or more, since squaring hides its sign.
    if (sqrLength > maxLength * maxLength) return v / std::sqrt(sqrLength) * maxLength;
    return v;
}

}  // namespace

float VectorMath::Magnitude(Vector2 v) { return std::sqrt(glm::dot(v, v)); }
float VectorMath::Magnitude(Vector3 v) { return std::sqrt(glm::dot(v, v)); }
float VectorMath::SqrMagnitude(Vector2 v) { return glm::dot(v, v); }
float VectorMath::SqrMagnitude(Vector3 v) { return glm::dot(v, v); }
float VectorMath::Distance(Vector2 a, Vector2 b) { return Magnitude(a - b); }
float VectorMath::Distance(Vector3 a, Vector3 b) { return Magnitude(a - b); }
Vector2 VectorMath::Normalized(Vector2 v) { return NormalizedImpl(v); }
Vector3 VectorMath::Normalized(Vector3 v) { return NormalizedImpl(v); }
float VectorMath::Dot(Vector2 a, Vector2 b) { return glm::dot(a, b); }
float VectorMath::Dot(Vector3 a, Vector3 b) { return glm::dot(a, b); }
Vector3 VectorMath::Cross(Vector3 a, Vector3 b) { return glm::cross(a, b); }

float VectorMath::Angle(Vector2 from, Vector2 to) { return AngleImpl(from, to); }
float VectorMath::Angle(Vector3 from, Vector3 to) { return AngleImpl(from, to); }

float VectorMath::SignedAngle(Vector2 from, Vector2 to) {
    const float angle = Angle(from, to);
    // The 2D cross product supplies the sign: (1, 0) to (0, 1) gives 1, so +90. Opposite vectors
    // give zero, which counts as positive, so the result is +180.
    return from.x * to.y - from.y * to.x >= 0.0f ? angle : -angle;
}

float VectorMath::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    const float angle = Angle(from, to);
    // Only the side of the axis matters here, not its length. The size is the full angle between
    // the vectors, not the angle between their projections on the plane square to the axis.
    return Dot(axis, Cross(from, to)) >= 0.0f ? angle : -angle;
}

Vector2 VectorMath::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector3 VectorMath::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector2 VectorMath::LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
Vector3 VectorMath::LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

Vector3 VectorMath::Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }

Vector3 VectorMath::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    const float la = glm::length(a);
    const float lb = glm::length(b);
    // A zero vector has no direction to turn. The negated tests also send NaN lengths this way.
    if (!(la > NORMALIZE_EPSILON) || !(lb > NORMALIZE_EPSILON)) return LerpUnclamped(a, b, t);
    const Vector3 from = a / la;
    const Vector3 to = b / lb;
    const float length = la + (lb - la) * t;
    const float cosine = std::clamp(glm::dot(from, to), -1.0f, 1.0f);
    if (cosine > 0.9999f) {
        // Nearly the same direction: the chord is as good as the arc.
        const Vector3 dir = from + (to - from) * t;
        // The chord dips inside the unit sphere, so it is divided by its own length before the
        // blended length is applied.
        return dir * (length / glm::length(dir));
    }
    Vector3 side;
    if (cosine < -0.9999f) {
        // Opposite: any axis square to `from` will do; take the one nearest the world's up.
        side = glm::cross(glm::cross(from, Vector3(0, 1, 0)), from);
        // A vertical `from` leaves nothing of the up axis, so the X axis takes its place.
        if (glm::length(side) < 1e-3f) side = glm::cross(glm::cross(from, Vector3(1, 0, 0)), from);
        side = glm::normalize(side);
    } else {
        // Removing the part along `from` leaves the direction of the turn, square to `from` and in
        // the plane of both vectors.
        side = glm::normalize(to - from * cosine);
    }
    const float angle = std::acos(cosine) * t;
    // From (1, 0, 0) to (0, 2, 0) at t = 0.5, the angle is 45 degrees and the length 1.5, giving
    // about (1.06, 1.06, 0).
    return (from * std::cos(angle) + side * std::sin(angle)) * length;
}

Vector2 VectorMath::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}
Vector3 VectorMath::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}

// Steps a critically damped spring towards the target. Keep one velocity variable per smoothed
// value and pass it back unchanged, or the motion will jerk.
Vector3 VectorMath::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                               float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 originalTarget = target;
    // Limiting the remaining distance limits the speed. The working target is then moved to match,
    // so the step eases towards a nearer point when the real one is far off.
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 result = target + (change + temp) * decay;
    // Tests against the real target, not the moved one. A positive dot means the result lies
    // beyond it, so both position and velocity are settled there; leftover velocity would carry
    // the next call past it.
    if (Dot(originalTarget - current, result - originalTarget) > 0.0f) {  // overshot
        result = originalTarget;
        currentVelocity = Vector3(0.0f);
    }
    return result;
}

Vector2 VectorMath::ClampMagnitude(Vector2 v, float maxLength) { return ClampMagnitudeImpl(v, maxLength); }
Vector3 VectorMath::ClampMagnitude(Vector3 v, float maxLength) { return ClampMagnitudeImpl(v, maxLength); }

Vector3 VectorMath::Project(Vector3 v, Vector3 onNormal) {
    const float sqrLength = Dot(onNormal, onNormal);
    if (sqrLength < Mathf::EPSILON) return Vector3(0.0f);
    // Dividing by the squared length lets onNormal have another length than 1: (3, 4, 0) onto (2,
    // 0, 0) is 6 / 4 = 1.5 times it, or (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

// When the normal is too short for Project, nothing is subtracted and v comes back unchanged.
Vector3 VectorMath::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

// Expects a unit normal, as nothing here divides by its length; which way it points makes no
// difference. (1, -1, 0) off (0, 1, 0) gives (1, 1, 0).
Vector3 VectorMath::Reflect(Vector3 direction, Vector3 normal) {
    return direction - 2.0f * Dot(normal, direction) * normal;
}

Vector2 VectorMath::Reflect(Vector2 direction, Vector2 normal) {
    return direction - 2.0f * Dot(normal, direction) * normal;
}

Vector2 VectorMath::Perpendicular(Vector2 v) { return Vector2(-v.y, v.x); }

// GLM multiplies vectors component by component, so this is not a dot product.
Vector2 VectorMath::Scale(Vector2 a, Vector2 b) { return a * b; }
Vector3 VectorMath::Scale(Vector3 a, Vector3 b) { return a * b; }
Vector2 VectorMath::Min(Vector2 a, Vector2 b) { return glm::min(a, b); }
Vector3 VectorMath::Min(Vector3 a, Vector3 b) { return glm::min(a, b); }
Vector2 VectorMath::Max(Vector2 a, Vector2 b) { return glm::max(a, b); }
Vector3 VectorMath::Max(Vector3 a, Vector3 b) { return glm::max(a, b); }

std::string VectorMath::ToString(Vector2 v) { return Format("({0:F2}, {1:F2})", v.x, v.y); }
std::string VectorMath::ToString(Vector3 v) { return Format("({0:F2}, {1:F2}, {2:F2})", v.x, v.y, v.z); }

}  // namespace quillon::platform
