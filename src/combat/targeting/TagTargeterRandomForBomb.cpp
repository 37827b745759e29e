/*
 * Gives a bomb a point to aim at even without a target, by scattering around its own position.
 */
#include "combat/targeting/TagTargeterRandomForBomb.h"

#include "platform/content/Reflection.h"
#include "platform/math/Random.h"

namespace quillon {

// Returning its own transform stands for "no target"; Position tests for exactly that.
platform::Transform* TagTargeterRandomForBomb::ForceGetTarget() {
    platform::Transform* chosen = GetTarget();
    return chosen ? chosen : GetTransform();
}

platform::Vector3 TagTargeterRandomForBomb::Position() {
    platform::Transform* target = ForceGetTarget();
    if (target != GetTransform()) return target->Position();
    // The circle's y runs along world forward, keeping the height. With radius 4, (0.5, 0) lands 2
    // units to the right.
    const platform::Vector2 uv = platform::Random::InsideUnitCircle();
    return GetTransform()->Position() + platform::Vector3Const::RIGHT * (uv.x * searchRadius) +
           platform::Vector3Const::FORWARD * (uv.y * searchRadius);
}

void TagTargeterRandomForBomb::Reflect(platform::Reflection<TagTargeterRandomForBomb>& r) { r.Base<TagTargeterRandom>(); }

}  // namespace quillon
