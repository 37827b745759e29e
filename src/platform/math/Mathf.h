#pragma once

// Engine-style float helpers. Angles are in degrees unless a name says otherwise.

#include <cmath>
#include <limits>
#include <numbers>

namespace quillon::platform {

class Mathf {
public:
    Mathf() = delete;

    static constexpr float PI = std::numbers::pi_v<float>;
    static constexpr float DEG2RAD = PI / 180.0f;
    static constexpr float RAD2DEG = 180.0f / PI;
    // The smallest positive float (a denormal, about 1.4e-45).
    static constexpr float EPSILON = std::numeric_limits<float>::denorm_min();
    static constexpr float POSITIVE_INFINITY = std::numeric_limits<float>::infinity();
    static constexpr float NEGATIVE_INFINITY = -std::numeric_limits<float>::infinity();

    // True when a and b differ by less than a millionth of the larger magnitude (or 8 x EPSILON).
    static bool Approximately(float a, float b);

    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    static float Clamp01(float value);

    static float Lerp(float a, float b, float t);           // t clamped to [0, 1]
    static float LerpUnclamped(float a, float b, float t);
    // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    static float MoveTowards(float current, float target, float maxDelta);
    static float SmoothStep(float from, float to, float t);
    // Critically damped spring towards target; updates currentVelocity.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);

    // t wrapped into [0, length).
    static float Repeat(float t, float length);
    // t bounced between 0 and length.
    static float PingPong(float t, float length);
    // The shortest difference from current to target, in (-180, 180].
    static float DeltaAngle(float current, float target);
    static float LerpAngle(float a, float b, float t);
    static float MoveTowardsAngle(float current, float target, float maxDelta);

    // Nearest integer value; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
    static float Round(float value);
    // Round, Floor and Ceil as int. NaN gives INT_MIN; values beyond the int range are clamped to it.
    static int RoundToInt(float value);
    static int FloorToInt(float value);
    static int CeilToInt(float value);

    // 1 for zero and positive values, -1 for negative ones.
    static float Sign(float value);

    static float Abs(float value) { return std::fabs(value); }
    static int Abs(int value) { return value < 0 ? -value : value; }
    static float Min(float a, float b) { return a < b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    static float Floor(float value) { return std::floor(value); }
    static float Ceil(float value) { return std::ceil(value); }
    static float Sqrt(float value) { return std::sqrt(value); }
    static float Pow(float value, float power) { return std::pow(value, power); }
    static float Exp(float value) { return std::exp(value); }
    static float Log(float value) { return std::log(value); }
    static float Log10(float value) { return std::log10(value); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float value) { return std::asin(value); }
    static float Acos(float value) { return std::acos(value); }
    static float Atan(float value) { return std::atan(value); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
};

}  // namespace quillon::platform
