/*
 * Builds a random point from a compass direction and a distance. Two calls give two different
 * draws, so a caller that needs one stable point must keep it.
 */
#include "combat/targeting/RandomPointTargeter.h"

#include "platform/content/Reflection.h"
#include "platform/math/QuaternionMath.h"
#include "platform/math/Random.h"

namespace quillon {

platform::Vector3 RandomPointTargeter::GetRandomPoint() {
    const float u = platform::Random::Value();
    const float v = platform::Random::Value();
    const platform::Vector3 direction = platform::QuaternionMath::Rotate(
        platform::QuaternionMath::AngleAxis(u * 360.0f, platform::Vector3Const::UP), platform::Vector3Const::FORWARD);
    // Minimum 2, radius 10 and v 0.5 give 6. Distances are spread evenly, so points lie denser
    // near the inner edge.
    const float distance = minimumDistance + v * (radius - minimumDistance);
    return GetTransform()->Position() + direction * distance;
}

void RandomPointTargeter::Reflect(platform::Reflection<RandomPointTargeter>& r) {
    r.Base<Targeter>()
        .Field("minimumDistance", &RandomPointTargeter::minimumDistance).Field("radius", &RandomPointTargeter::radius);
}

}  // namespace quillon
