#pragma once

// Engine-style rotation helpers over glm::quat (w, x, y, z).
//
// Conventions: left-handed, Y up, +Z forward, +X right (see VectorMath.h). Euler angles are in
// degrees and applied in the engine's order: Z first, then X, then Y, about the fixed world axes
// (so Euler(x, y, z) = AngleAxis(y, UP) * AngleAxis(x, RIGHT) * AngleAxis(z, FORWARD)). A positive
// yaw turns FORWARD towards RIGHT; a positive pitch turns FORWARD towards DOWN.
// Rotating a vector: Rotate(q, v), or glm's q * v.

#include "platform/math/MathTypes.h"

namespace quillon::platform {

class QuaternionMath {
public:
    QuaternionMath() = delete;

    static constexpr Quaternion IDENTITY{1.0f, 0.0f, 0.0f, 0.0f};

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 degrees);
    // Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles(q)) rotates like q.
    static Vector3 EulerAngles(Quaternion q);

    // Rotation about `axis` (any length but zero) by `degrees`.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // The rotation whose forward is `forward` and whose up lies in the plane of forward and `up`.
    // A zero forward gives the identity; an up parallel to forward picks another up.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3(0.0f, 1.0f, 0.0f));
    // The shortest rotation taking direction `from` to direction `to`.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    static Quaternion Slerp(Quaternion a, Quaternion b, float t);  // t clamped to [0, 1]
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalised linear blend along the shorter way; t clamped to [0, 1].
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    // From `from` towards `to` by at most maxDegreesDelta (never past `to`).
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    // The angle in degrees between two rotations, [0, 180].
    static float Angle(Quaternion a, Quaternion b);
    static float Dot(Quaternion a, Quaternion b);
    static Quaternion Inverse(Quaternion q);
    static Quaternion Normalize(Quaternion q);
    static Vector3 Rotate(Quaternion q, Vector3 v);
    // The rotated FORWARD, UP and RIGHT axes.
    static Vector3 Forward(Quaternion q);
    static Vector3 Up(Quaternion q);
    static Vector3 Right(Quaternion q);
};

}  // namespace quillon::platform
