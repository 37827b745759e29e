/*
 * Turns linear progress into eased progress with one closed formula per curve, keeping no state
 * between calls.
 */
#include "core/pause/TweenEase.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillon {

float Evaluate(TweenEase ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float PI = std::numbers::pi_v<float>;
    switch (ease) {
        case TweenEase::Linear: return t;
        case TweenEase::InSine: return 1.0f - std::cos(t * PI / 2.0f);
        case TweenEase::OutSine: return std::sin(t * PI / 2.0f);
        case TweenEase::InOutSine: return -(std::cos(PI * t) - 1.0f) / 2.0f;
        case TweenEase::InQuad: return t * t;
        case TweenEase::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        // The halves meet at 0.5: t = 0.25 gives 2 * 0.0625 = 0.125, and t = 0.75 gives 1 - 0.5 *
        // 0.5 / 2 = 0.875.
        case TweenEase::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case TweenEase::InCubic: return t * t * t;
        case TweenEase::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
        case TweenEase::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    }
    // Reached only by a value outside the enumerators, which is eased linearly.
    return t;
}

}  // namespace quillon
