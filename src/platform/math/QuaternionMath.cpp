/*
 * Builds, interpolates and takes apart rotations held as quaternions. Euler, LookRotation and
 * FromToRotation lead to unit quaternions, and the interpolations normalise their result so
 * rounding does not build up. A quaternion and its negation are the same rotation, so the
 * interpolations and Angle allow for the sign. Degenerate directions give IDENTITY or a substitute
 * axis rather than a division by zero.
 */
#include "platform/math/QuaternionMath.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/VectorMath.h"

namespace quillon::platform {
namespace {

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // Adding 360 to a tiny negative angle can round to exactly 360, which must become 0.
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}

// Rotation from an orthonormal basis given as its right, up and forward columns.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    return glm::normalize(glm::quat_cast(glm::mat3(right, up, forward)));
}

}  // namespace

Quaternion QuaternionMath::Euler(float x, float y, float z) {
    // The rightmost factor applies first: z, then x, then y. EulerAngles is derived for this
    // order, so the two must change together.
    return AngleAxis(y, Vector3(0, 1, 0)) * AngleAxis(x, Vector3(1, 0, 0)) * AngleAxis(z, Vector3(0, 0, 1));
}

Quaternion QuaternionMath::Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vector3 QuaternionMath::EulerAngles(Quaternion q) {
    // The matrix terms below hold only for a unit quaternion.
    q = glm::normalize(q);
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    // Rows and columns of the rotation matrix R = Ry * Rx * Rz.
    const float m00 = 1 - 2 * (y * y + z * z);
    const float m01 = 2 * (x * y - w * z);
    const float m02 = 2 * (x * z + w * y);
    const float m10 = 2 * (x * y + w * z);
    const float m11 = 1 - 2 * (x * x + z * z);
    const float m12 = 2 * (y * z - w * x);
    const float m22 = 1 - 2 * (x * x + y * y);
    // Rounding can push the sine just past 1, where asin would give NaN.
    const float sinPitch = std::clamp(-m12, -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    if (std::fabs(sinPitch) < 0.9999995f) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; put it all in yaw.
        pitch = sinPitch > 0 ? Mathf::PI / 2 : -Mathf::PI / 2;
        // Only the difference or sum of yaw and roll can be recovered here: Euler(90, 50, 20)
        // comes back as (90, 30, 0).
        yaw = sinPitch > 0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
    }
    return Vector3(WrapDegrees(pitch * Mathf::RAD2DEG), WrapDegrees(yaw * Mathf::RAD2DEG),
                   WrapDegrees(roll * Mathf::RAD2DEG));
}

Quaternion QuaternionMath::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 unit = VectorMath::Normalized(axis);
    if (unit == Vector3(0.0f)) return IDENTITY;
    // A quaternion stores the half angle: 90 degrees about y gives w and y of 0.7071.
    const float half = degrees * Mathf::DEG2RAD * 0.5f;
    const float s = std::sin(half);
    return Quaternion(std::cos(half), unit.x * s, unit.y * s, unit.z * s);
}

Quaternion QuaternionMath::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = VectorMath::Normalized(forward);
    if (f == Vector3(0.0f)) return IDENTITY;
    // The operand order matters: up +Y and forward +Z give right +X. Reversing it would negate
    // both right and trueUp, rolling the result half a turn.
    Vector3 right = glm::cross(up, f);
    if (VectorMath::SqrMagnitude(right) < 1e-12f) {
        // Up is parallel to forward (or zero): take the world axis least aligned with forward.
        const Vector3 fallback = std::fabs(f.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(0, 0, f.y > 0 ? -1.0f : 1.0f);
        // The sign chosen for the fallback keeps right at +X whether forward points straight up or
        // straight down.
        right = glm::cross(fallback, f);
    }
    right = glm::normalize(right);
    const Vector3 trueUp = glm::cross(f, right);
    return FromBasis(right, trueUp, f);
}

Quaternion QuaternionMath::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = VectorMath::Normalized(from);
    const Vector3 b = VectorMath::Normalized(to);
    if (a == Vector3(0.0f) || b == Vector3(0.0f)) return IDENTITY;
    const float cosine = glm::dot(a, b);
    // Near a half turn both 1 + cosine and the cross product vanish, so the formula below would
    // have nothing to normalise.
    if (cosine < -0.999999f) {
        // Opposite directions: half a turn about any axis perpendicular to `from`.
        Vector3 axis = glm::cross(Vector3(1, 0, 0), a);
        // When `from` lies along X the first cross product is about zero, so Y is used instead.
        if (VectorMath::SqrMagnitude(axis) < 1e-6f) axis = glm::cross(Vector3(0, 1, 0), a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 axis = glm::cross(a, b);
    // Normalising (1 + cosine, cross) yields the half angle without trigonometry. From X to Y it
    // is (1, 0, 0, 1) before scaling, a 90 degree turn about Z.
    return glm::normalize(Quaternion(1.0f + cosine, axis.x, axis.y, axis.z));
}

Quaternion QuaternionMath::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion QuaternionMath::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosine = Dot(a, b);
    if (cosine < 0.0f) {
        // Negating b keeps its rotation but takes the shorter arc.
        b = -b;
        cosine = -cosine;
    }
    // For nearly equal rotations the sine below approaches 0, so a normalised straight blend
    // replaces the division.
    if (cosine > 0.9995f) return glm::normalize(a + (b - a) * t);
    const float angle = std::acos(std::min(cosine, 1.0f));
    const float sine = std::sin(angle);
    const float wa = std::sin((1.0f - t) * angle) / sine;
    const float wb = std::sin(t * angle) / sine;
    return glm::normalize(a * wa + b * wb);
}

Quaternion QuaternionMath::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0.0f) b = -b;
    // Follows the same arc as Slerp, but the turning speed varies with t.
    return glm::normalize(a * (1.0f - t) + b * t);
}

Quaternion QuaternionMath::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Avoids dividing by zero. Angle reports differences below about 0.16 degrees as 0, so the
    // last small step lands exactly on `to`.
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit gives a negative t and
    // turns away from `to`.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

float QuaternionMath::Angle(Quaternion a, Quaternion b) {
    const float dot = std::min(std::fabs(Dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return dot > 1.0f - 1e-6f ? 0.0f : std::acos(dot) * 2.0f * Mathf::RAD2DEG;
}

float QuaternionMath::Dot(Quaternion a, Quaternion b) { return glm::dot(a, b); }

Quaternion QuaternionMath::Inverse(Quaternion q) { return glm::inverse(q); }

Quaternion QuaternionMath::Normalize(Quaternion q) {
    const float length = std::sqrt(Dot(q, q));
    // A zero quaternion has no direction to keep, so it becomes IDENTITY.
    if (length < Mathf::EPSILON * 8.0f) return IDENTITY;
    return q / length;
}

Vector3 QuaternionMath::Rotate(Quaternion q, Vector3 v) { return q * v; }

// Matches the basis LookRotation builds: +Z is carried onto its forward direction.
Vector3 QuaternionMath::Forward(Quaternion q) { return q * Vector3(0, 0, 1); }
Vector3 QuaternionMath::Up(Quaternion q) { return q * Vector3(0, 1, 0); }
Vector3 QuaternionMath::Right(Quaternion q) { return q * Vector3(1, 0, 0); }

}  // namespace quillon::platform
