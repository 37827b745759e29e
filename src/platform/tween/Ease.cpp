/*
 * Maps a tween's progress to eased progress, by a formula chosen from the Ease enum or by sampling
 * an authored curve, and converts eases to and from names. The enum overload settles the ends of
 * the range before its switch, so the formulas need only hold between 0 and 1. Each InOut kind
 * passes through 0.5 halfway, which keeps its two halves joined. Nothing here keeps mutable state,
 * so calls may come in any order.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>

#include "platform/math/AnimationCurve.h"

namespace quillon::platform {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float HALF_PI = PI / 2.0f;
constexpr float TWO_PI = PI * 2.0f;

// Four parabolas that join at height 1. 7.5625 is 2.75 squared, so the first arc reaches 1 at t =
// 1/2.75. Later arcs shift t to their own centre and add their lowest height: the second ends
// 0.5/2.75 from its centre, giving 0.25 + 0.75 = 1. Changing one constant alone breaks a join.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// Amplitude below 1 is lifted to 1 (the curve would not reach its end otherwise).
float ElasticShift(float& amplitude, float period) {
    // Without the lift, 1 / amplitude would exceed 1 and asin would give NaN. The reference hands
    // the lifted value back, because the caller scales its wave with it.
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        return period / 4.0f;
    }
    // Chosen so the sine is -1 / amplitude at zero offset, which times the amplitude is exactly
    // -1. Amplitude 1.70158 with period 0.3 gives a shift of about 0.03.
    return period / TWO_PI * std::asin(1.0f / amplitude);
}

// Indexed by the enum's number, so the order must match Ease: OutQuad is 6, and so is its place
// here.
constexpr std::array<std::string_view, 38> NAMES = {
    "Unset",     "Linear",    "InSine",     "OutSine",     "InOutSine",     "InQuad",     "OutQuad",
    "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",       "OutQuart",   "InOutQuart",
    "InQuint",   "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",       "InOutExpo",  "InCirc",
    "OutCirc",   "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic",  "InBack",     "OutBack",
    "InOutBack", "InBounce",  "OutBounce",  "InOutBounce", "Flash",         "InFlash",    "OutFlash",
    "InOutFlash", "INTERNAL_Zero", "INTERNAL_Custom"};

}  // namespace

float EaseValue(Ease ease, float t, float overshoot, float period) {
    // Tested before the range checks so that even t = 0 gives the end value.
    if (ease == Ease::INTERNAL_Zero) return 1.0f;
    // Pins both ends exactly; InExpo's formula alone would give 2^-10, about 0.001, at t = 0.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float s = overshoot;
    switch (ease) {
        case Ease::Unset:
            // The recursion ends only because DEFAULT_EASE is not Unset itself.
            return EaseValue(DEFAULT_EASE, t, overshoot, period);
        case Ease::Linear:
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash:
        case Ease::INTERNAL_Custom:
        case Ease::INTERNAL_Zero:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * HALF_PI);
        case Ease::OutSine:
            return std::sin(t * HALF_PI);
        case Ease::InOutSine:
            return -0.5f * (std::cos(PI * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InOutQuad:
            if (t < 0.5f) return 2.0f * t * t;
            return -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // Runs from -1 to 0 over the second half: t = 0.75 gives u = -0.5 and a result of
            // 0.9375.
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            const float u = t - 1.0f;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            const float u = t - 1.0f;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u * u * u + 1.0f;
        }
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
            return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            const float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
        }
        case Ease::InElastic: {
            const float p = period == 0.0f ? 0.3f : period;
            float a = overshoot;
            const float shift = ElasticShift(a, p);
            const float u = t - 1.0f;
            return -(a * std::pow(2.0f, 10.0f * u) * std::sin((u - shift) * TWO_PI / p));
        }
        case Ease::OutElastic: {
            const float p = period == 0.0f ? 0.3f : period;
            float a = overshoot;
            const float shift = ElasticShift(a, p);
            return a * std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * TWO_PI / p) + 1.0f;
        }
        case Ease::InOutElastic: {
            const float p = period == 0.0f ? 0.45f : period;
            float a = overshoot;
            const float shift = ElasticShift(a, p);
            // Runs from -1 to 1. At u = 0 the wave is -1, so the first branch tends to 0.5 and the
            // second gives -0.5 + 1 = 0.5.
            const float u = 2.0f * t - 1.0f;
            if (u < 0.0f) return -0.5f * (a * std::pow(2.0f, 10.0f * u) * std::sin((u - shift) * TWO_PI / p));
            return a * std::pow(2.0f, -10.0f * u) * std::sin((u - shift) * TWO_PI / p) * 0.5f + 1.0f;
        }
        case Ease::InBack:
            // Dips below 0 first: with s = 1.70158, t = 0.5 gives about -0.088.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            const float k = s * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * (u * u * ((k + 1.0f) * u - k));
            u -= 2.0f;
            return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
            return 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    }
    // Reached by a number that matches no enumerator, which then eases linearly.
    return t;
}

float EaseValue(const AnimationCurve& curve, float t) {
    // Must come before Keys().back(), which needs at least one key. An empty curve returns t
    // unclamped.
    if (curve.Length() == 0) return t;
    const float span = curve.Keys().back().Time;
    if (t <= 0.0f) t = 0.0f;
    if (t >= 1.0f) t = 1.0f;
    // Scales progress to curve time: with the last key at 2, t = 0.25 samples time 0.5. The result
    // is whatever the curve holds, not forced to 0 or 1 at the ends.
    return curve.Evaluate(t * span);
}

std::string_view EaseName(Ease ease) {
    const auto index = static_cast<std::size_t>(ease);
    // A negative number becomes a huge index in the cast, so this one test covers both sides.
    return index < NAMES.size() ? NAMES[index] : std::string_view("Unset");
}

// Needs an exact, case-sensitive match; a number written as text gives nullopt.
std::optional<Ease> ParseEase(std::string_view name) {
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
        if (NAMES[i] == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace quillon::platform
