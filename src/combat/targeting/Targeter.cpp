/*
 * Supplies the default aim point, read from the current target's transform, and the finiteness
 * test that tells a usable point from NO_TARGET.
 */
#include "combat/targeting/Targeter.h"

#include <cmath>

#include "platform/content/Reflection.h"

namespace quillon {

bool Targeter::IsFinitePoint(const platform::Vector3& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

platform::Vector3 Targeter::Position() {
    // Goes through the virtual Target(), so a subclass that overrides only Target() moves the aim
    // point too.
    platform::Transform* target = Target();
    return target ? target->Position() : NO_TARGET;
}

void Targeter::Reflect(platform::Reflection<Targeter>& r) { r.Field("_target", &Targeter::_target); }

}  // namespace quillon
