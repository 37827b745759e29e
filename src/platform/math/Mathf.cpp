/*
 * Implements scalar helpers for clamping, interpolation, wrapping, stepwise motion and rounding.
 * The angle functions rest on Repeat through DeltaAngle, so they take the short way round. Integer
 * conversions end in ToIntClamped, which keeps the cast within the int range.
 */
#include "platform/math/Mathf.h"

#include <algorithm>
#include <climits>

namespace quillon::platform {
namespace {

// Works in double because it holds both int limits exactly; a float would round INT_MAX up.
// Casting an out-of-range value would be undefined.
int ToIntClamped(double value) {
    if (std::isnan(value)) return INT_MIN;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(value);
}

double RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5) return floor + 1.0;
    if (fraction < 0.5) return floor;
    // A tie goes to whichever neighbour is even: -2.5 has floor -3, which is odd, so the result is
    // -2.
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

}  // namespace

bool Mathf::Approximately(float a, float b) {
    // The absolute term lets two zeros match, as the relative term is then 0 and the comparison is
    // strict. Equal infinities subtract to NaN and do not match.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), EPSILON * 8.0f);
}

float Mathf::Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Mathf::Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Mathf::Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Mathf::Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float Mathf::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float Mathf::InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself prevents overshoot: from 0 to 10 in steps of 3 gives 3, 6, 9,
    // 10. A negative maxDelta moves away from the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A rational approximation of exp(-x), with no call to exp. At x = 1 the divisor is 2.715,
    // close to e.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the gap limits the speed. The target is then moved to match, so the spring works on
    // the shortened gap; the real one is kept for the overshoot test.
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Do not overshoot the target.
    if ((originalTarget - current > 0.0f) == (result > originalTarget)) {
        result = originalTarget;
        currentVelocity = deltaTime > 0.0f ? (result - originalTarget) / deltaTime : 0.0f;
    }
    return result;
}

// Floor makes negative input wrap upwards: -1 with length 3 gives 2. The clamp absorbs rounding at
// the ends.
float Mathf::Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // The result is not wrapped: from 350 towards 10 by 15 gives 365.
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::Round(float value) {
    if (!std::isfinite(value)) return value;
    return static_cast<float>(RoundHalfEven(static_cast<double>(value)));
}

int Mathf::RoundToInt(float value) {
    if (!std::isfinite(value)) return ToIntClamped(value);
    return ToIntClamped(RoundHalfEven(static_cast<double>(value)));
}

int Mathf::FloorToInt(float value) { return ToIntClamped(std::floor(static_cast<double>(value))); }

int Mathf::CeilToInt(float value) { return ToIntClamped(std::ceil(static_cast<double>(value))); }

float Mathf::Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

}  // namespace quillon::platform
