#pragma once

// Engine-style helpers over the GLM vectors.
//
// Conventions (shared by every math helper here): left-handed, Y up. +X is right, +Y is up and
// +Z is forward; a positive rotation about +Y turns +Z towards +X (clockwise seen from above).
// Angles are in degrees. Vector3Const::FORWARD is (0, 0, 1), BACK (0, 0, -1), RIGHT (1, 0, 0).

#include <limits>
#include <string>

#include "platform/math/MathTypes.h"

namespace quillon::platform {

struct Vector2Const {
    static constexpr Vector2 ZERO{0.0f, 0.0f};
    static constexpr Vector2 ONE{1.0f, 1.0f};
    static constexpr Vector2 UP{0.0f, 1.0f};
    static constexpr Vector2 DOWN{0.0f, -1.0f};
    static constexpr Vector2 LEFT{-1.0f, 0.0f};
    static constexpr Vector2 RIGHT{1.0f, 0.0f};
    static constexpr Vector2 POSITIVE_INFINITY{std::numeric_limits<float>::infinity()};
    static constexpr Vector2 NEGATIVE_INFINITY{-std::numeric_limits<float>::infinity()};
};

struct Vector3Const {
    static constexpr Vector3 ZERO{0.0f, 0.0f, 0.0f};
    static constexpr Vector3 ONE{1.0f, 1.0f, 1.0f};
    static constexpr Vector3 UP{0.0f, 1.0f, 0.0f};
    static constexpr Vector3 DOWN{0.0f, -1.0f, 0.0f};
    static constexpr Vector3 LEFT{-1.0f, 0.0f, 0.0f};
    static constexpr Vector3 RIGHT{1.0f, 0.0f, 0.0f};
    static constexpr Vector3 FORWARD{0.0f, 0.0f, 1.0f};
    static constexpr Vector3 BACK{0.0f, 0.0f, -1.0f};
    // (inf, inf, inf) and (-inf, -inf, -inf): "no position" markers that compare equal to themselves.
    static constexpr Vector3 POSITIVE_INFINITY{std::numeric_limits<float>::infinity()};
    static constexpr Vector3 NEGATIVE_INFINITY{-std::numeric_limits<float>::infinity()};
};

struct Vector3IntConst {
    static constexpr Vector3Int ZERO{0, 0, 0};
    static constexpr Vector3Int ONE{1, 1, 1};
    static constexpr Vector3Int UP{0, 1, 0};
    static constexpr Vector3Int DOWN{0, -1, 0};
    static constexpr Vector3Int LEFT{-1, 0, 0};
    static constexpr Vector3Int RIGHT{1, 0, 0};
    static constexpr Vector3Int FORWARD{0, 0, 1};
    static constexpr Vector3Int BACK{0, 0, -1};
};

class VectorMath {
public:
    VectorMath() = delete;

    // Below this length a vector counts as zero for Normalized.
    static constexpr float NORMALIZE_EPSILON = 1e-5f;

    static float Magnitude(Vector2 v);
    static float Magnitude(Vector3 v);
    static float SqrMagnitude(Vector2 v);
    static float SqrMagnitude(Vector3 v);
    static float Distance(Vector2 a, Vector2 b);
    static float Distance(Vector3 a, Vector3 b);
    // Unit vector in the same direction; the zero vector when the length is below NORMALIZE_EPSILON.
    static Vector2 Normalized(Vector2 v);
    static Vector3 Normalized(Vector3 v);
    static float Dot(Vector2 a, Vector2 b);
    static float Dot(Vector3 a, Vector3 b);
    static Vector3 Cross(Vector3 a, Vector3 b);

    // Unsigned angle in degrees, [0, 180]; 0 when either vector is (nearly) zero.
    static float Angle(Vector2 from, Vector2 to);
    static float Angle(Vector3 from, Vector3 to);
    // Angle in degrees: in 2D positive counter-clockwise; in 3D positive for a clockwise turn seen from
    // the tip of `axis` (left-handed: about UP, FORWARD to RIGHT is +90).
    static float SignedAngle(Vector2 from, Vector2 to);
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);

    static Vector2 Lerp(Vector2 a, Vector2 b, float t);  // t clamped to [0, 1]
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t);
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
    // Turns the direction of `a` towards that of `b` along the great circle while the length goes
    // linearly from |a| to |b| (t clamped to [0, 1]). Opposite directions turn about an axis
    // square to `a`; a (nearly) zero vector on either side gives the straight Lerp.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);
    static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t);
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);

    static Vector3 Project(Vector3 v, Vector3 onNormal);
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    static Vector3 Reflect(Vector3 direction, Vector3 normal);
    static Vector2 Reflect(Vector2 direction, Vector2 normal);
    static Vector2 Perpendicular(Vector2 v);  // rotated 90 degrees counter-clockwise

    static Vector2 Scale(Vector2 a, Vector2 b);
    static Vector3 Scale(Vector3 a, Vector3 b);
    static Vector2 Min(Vector2 a, Vector2 b);
    static Vector3 Min(Vector3 a, Vector3 b);
    static Vector2 Max(Vector2 a, Vector2 b);
    static Vector3 Max(Vector3 a, Vector3 b);

    // "(x, y, z)" with two decimals each, for logs.
    static std::string ToString(Vector2 v);
    static std::string ToString(Vector3 v);
};

}  // namespace quillon::platform
