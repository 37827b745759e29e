/*
 * Builds the offset curves for punch and shake tweens as functions of eased time, which a tween
 * adds to its start value.
 */
#include "platform/tween/TweenShortcuts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/math/Random.h"

namespace quillon::platform {

// With duration 0.5 and vibrato 10 there are 5 half swings: at e = 0.1 the offset is 0.9 of punch,
// and at e = 0.3 with elasticity 0.5 it is -0.35.
std::function<Vector3(float)> PunchPath(Vector3 punch, float duration, int vibrato, float elasticity) {
    const float halfSwings = std::max(1.0f, std::round(static_cast<float>(std::max(vibrato, 1)) * std::max(duration, 0.0f)));
    const float back = std::clamp(elasticity, 0.0f, 1.0f);
    return [punch, halfSwings, back](float e) {
        float s = std::sin(e * std::numbers::pi_v<float> * halfSwings) * (1.0f - e);
        if (s < 0.0f) s *= back;
        return punch * s;
    };
}

std::function<Vector3(float)> ShakePath(Vector3 strength, float duration, int vibrato, float randomness, bool fadeOut) {
    const int n = std::max(2, static_cast<int>(std::round(static_cast<float>(std::max(vibrato, 1)) * std::max(duration, 0.0f))));
    // Shared, so copies of the returned function replay the same random points.
    auto points = std::make_shared<std::vector<Vector3>>();
    points->reserve(static_cast<std::size_t>(n) + 1);
    points->push_back(Vector3(0.0f));
    Vector3 previous = Random::OnUnitSphere();
    // randomness 0 keeps swinging back along one line; 180 allows any direction.
    const float spread = std::clamp(randomness, 0.0f, 180.0f) / 180.0f;
    for (int i = 1; i < n; ++i) {
        // The tiny constant keeps normalize off a zero vector when both parts cancel out.
        Vector3 dir = glm::normalize(-previous * (1.0f - spread) + Random::OnUnitSphere() * spread + Vector3(1e-6f));
        previous = dir;
        const float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n) : 1.0f;
        points->push_back(dir * strength * fade);
    }
    points->push_back(Vector3(0.0f));
    return [points](float e) {
        const float x = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(points->size() - 1);
        // At e = 1, x equals the last index; the cap keeps i + 1 inside the table.
        const auto i = std::min(static_cast<std::size_t>(x), points->size() - 2);
        const float f = x - static_cast<float>(i);
        return (*points)[i] + ((*points)[i + 1] - (*points)[i]) * f;
    };
}

}  // namespace quillon::platform
