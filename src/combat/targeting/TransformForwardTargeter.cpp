/*
 * Derives an aim point by adding a transform's forward vector to its position, and answers
 * NO_TARGET while TargetForward is unset.
 */
#include "combat/targeting/TransformForwardTargeter.h"

#include "platform/content/Reflection.h"

namespace quillon {

platform::Vector3 TransformForwardTargeter::Position() {
    if (!TargetForward) return NO_TARGET;
    return TargetForward->Position() + TargetForward->Forward();
}

void TransformForwardTargeter::Reflect(platform::Reflection<TransformForwardTargeter>& r) {
    r.Base<Targeter>()
        .Field("TargetForward", &TransformForwardTargeter::TargetForward);
}

}  // namespace quillon
